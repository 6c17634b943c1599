// The transfer-certificate register window on a generated college of 5,000 students, each with a
// certificate: filling the list of "All" (the query and the 5,000 rows of the list). Aim: under
// 100 ms.

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "platform/db/Database.h"
#include "records/frmTCReg.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCertificates = 5000;

benchdb::BenchCollege* g_tc = nullptr;

void makeTCCollege(benchdb::BenchCollege& c) {
    c.app.gUserRights = 1;
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db::Statement student = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, ext, Name, fName) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    db::Statement certificate = db.prepare(
        QStringLiteral("INSERT INTO regTC (TCNo, StudentID, fld14, fld17, ext) VALUES (?, ?, ?, 'Good', ?)"));
    for (int i = 1; i <= kCertificates; ++i) {
        const int year = 2010 + i % 8;
        student.reset();
        student.bindAll({i, i, QStringLiteral("%1/%2").arg(i).arg(year), QStringLiteral("%1-06-01").arg(year), i % 5 == 0 ? 1 : 0,
                         QStringLiteral("STUDENT %1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("FATHER %1").arg(i)});
        student.run();
        certificate.reset();
        certificate.bindAll({QStringLiteral("%1/%2-%3").arg(i % 700 + 1, 3, 10, QChar(u'0')).arg(year + 2).arg((year + 3) % 100),
                             i, QStringLiteral("%1-04-%2").arg(year + 3).arg(1 + i % 28, 2, 10, QChar(u'0')),
                             i % 5 == 0 ? 1 : 0});
        certificate.run();
    }
    tx.commit();
}

void BM_FillAllCertificates(benchmark::State& state) {
    frmTCReg window(g_tc->app);
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstTCReg"));
    for (auto _ : state) {
        window.lstTCRegYear_Click();
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
    state.counters["rows"] = list->topLevelItemCount();
}

BENCHMARK(BM_FillAllCertificates)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdb::BenchCollege college;
    g_tc = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a college of %d students with transfer certificates...\n", kCertificates);
        makeTCCollege(college);
        std::printf("Aim: the register's list of All under 100 ms.\n");
    });
}

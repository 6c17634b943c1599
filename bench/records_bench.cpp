// The student reports window on a generated register of 5,000 students: a Search-mode name
// search with a "%" pattern that matches every student, the query and the result list filled.
// Aim: under 150 ms.

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "platform/db/Database.h"
#include "records/frmDetail.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The register size, which is also the number of rows the search must list.
constexpr int kRegister = 5000;

// Set in main before the benchmarks run.
benchdb::BenchCollege* g_college = nullptr;

void makeRegister(benchdb::BenchCollege& c) {
    c.app.gPhotoFolder = c.dir.filePath(QStringLiteral("Photo"));
    c.app.gAcademicYear = QStringLiteral("2012-13");
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, ext, Name, fName, Core) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"));
    for (int i = 1; i <= kRegister; ++i) {
        ins.reset();
        // Student 42, for example, gets AdmitNo "42/12", AdmitDate 2010-06-01, ext 0, Name
        // "STUDENT NAME 00042" and fName "FATHER OF 42".
        ins.bindAll({i, i, QStringLiteral("%1/12").arg(i), QStringLiteral("%1-06-01").arg(2008 + i % 5), i % 2,
                     QStringLiteral("STUDENT NAME %1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("FATHER OF %1").arg(i)});
        ins.run();
    }
    tx.commit();
}

void BM_PatternSearchOfTheWholeRegister(benchmark::State& state) {
    // The window and its search fields are set up once, outside the timing loop.
    frmDetail window(g_college->app);
    window.show();
    window.findChild<QRadioButton*>(QStringLiteral("optRegister_2"))->click();
    auto* field = window.findChild<QComboBox*>(QStringLiteral("lstFilter"));
    field->setCurrentIndex(0);
    auto* text = window.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    // The names are stored in capitals, so a match of every student depends on the search ignoring
    // case; the count check below reports it when it does not.
    text->setText(QStringLiteral("student%"));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstSrcKeyList"));
    for (auto _ : state) {
        // Each iteration reruns the query and refills the result list.
        window.runSearch();
        // The list is compared with the whole register on every iteration.
        if (list->topLevelItemCount() != kRegister) state.SkipWithError("not every student listed");
    }
}

}  // namespace

BENCHMARK(BM_PatternSearchOfTheWholeRegister)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Offscreen unless QT_QPA_PLATFORM is already set, so that the window can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdb::BenchCollege college;
    g_college = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a register of %d students...\n", kRegister);
        makeRegister(college);
        std::printf("Aim: the pattern search of the whole register, query and list, under 150 ms.\n");
    });
}

// The key-list browser and its reports on a generated college of 5,000 Science students admitted
// in 2016, 2,000 of them in class 1-A of the key list of 2016-17, each with a photo. Measures:
//   - filling the browser with the 2,000 students of the class (aim: under 100 ms);
//   - exporting all 5,000 students with all eighteen field groups (aim: under 0.5 s);
//   - showing "Keylist.rpt" with photos for the 2,000 (aim: the report engine's own, 20,000
//     records/s laid out, within 1 s for a register opened in its preview).
// Built by scripts/test, run by hand: build/bench/keylist_bench

#include "BenchDatabase.h"
#include "QuietPrompter.h"

#include "classlists/QueryExport.h"
#include "classlists/frmKeyList.h"
#include "classlists/frmRepKeyList.h"
#include "platform/db/Database.h"
#include "reports/ReportPane.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kStudents = 5000;
// Only the first 2,000 students get a key-list row in 1-A and a photo file.
constexpr int kClassStudents = 2000;

benchdb::BenchCollege* g_keylist = nullptr;

void makeKeyListCollege(benchdb::BenchCollege& c) {
    const QString data = c.dir.path();
    c.app.gPhotoFolder = data + QStringLiteral("/Photo");
    c.app.gAcademicYear = QStringLiteral("2016-17");
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegeCode = QStringLiteral("PU0412");
    // A plain logo image in the data folder beside the photos.
    QImage logo(120, 120, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    logo.save(data + QStringLiteral("/LOGO.JPG"));
    // One photo is encoded to JPEG in memory once. The same bytes are then written for every class
    // student.
    QImage photo(413, 531, QImage::Format_RGB32);
    photo.fill(QColor(180, 140, 120));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG", 88);
    // The year folder matches the 2016 admission date of every student.
    QDir().mkpath(c.app.gPhotoFolder + QStringLiteral("/2016"));

    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    // The tables are emptied first, so Science with SCH 3 is the only scheme and all students are
    // Science.
    db.execScript(QStringLiteral("DELETE FROM Schemes; DELETE FROM Students; DELETE FROM KeyList;"
                                 "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293031', 'PCMB');"));
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, AdmitClass, RegNo, ext, Name, Hesaru, Sex, DOB, Core, Comb, "
        "Lang, fName, mName, Tande, Taayi, income, Religion, Caste, Category, pAdd, pDist, pTaluk, pState, pPin, pPhone, "
        "pEmail, cAdd, cDist, cTaluk, cState, cPin, cPhone, cEmail, LastSchool, TCNumber, TCDate, LMOI, CMOI) "
        "VALUES (?, ?, ?, '2016-06-10', '1', ?, 0, ?, ?, ?, ?, 3, '28293031', '0102', 'Father Name', 'Mother Name', ?, ?, "
        "'24000', 'Hindu', 'Caste', 'IIA', 'Main Road', 'Chikmagalur', 'Tarikere', 'Karnataka', '577228', '9480012345', "
        "'a@b.in', 'Main Road', 'Chikmagalur', 'Tarikere', 'Karnataka', '577228', '9480012345', 'a@b.in', "
        "'GHS Tarikere', ?, '2016-05-30', 'Kannada', 'English')"));
    db::Statement key = db.prepare(
        QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2016-17', ?, '1-A', ?, 'Admitted')"));
    // The same Latin-1 bytes are bound to Hesaru, Tande and Taayi.
    const QString kannada = QString::fromLatin1("\xAB\xC9\xB8\xC0g\xC0\xC4");
    for (int i = 1; i <= kStudents; ++i) {
        ins.reset();
        // The name number (i × 7919) % 10007 scrambles name order against ID. For example, student
        // 2 is "STUDENT NUMBER 5831".
        ins.bindAll({i, i, QStringLiteral("%1/2016-17").arg(i, 4, 10, QChar(u'0')), QStringLiteral("R%1").arg(i),
                     QStringLiteral("STUDENT NUMBER %1").arg((i * 7919) % 10007), kannada, i % 2,
                     QStringLiteral("2000-%1-%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     kannada, kannada, QStringLiteral("TC%1").arg(i)});
        ins.run();
        // Students 1–2,000 get roll numbers equal to their IDs, and photos named like
        // Photo/2016/7.JPG.
        if (i <= kClassStudents) {
            key.reset();
            key.bindAll({i, i});
            key.run();
            QFile f(c.app.gPhotoFolder + QStringLiteral("/2016/%1.JPG").arg(i));
            // A file that fails to open is skipped with no photo.
            if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
        }
    }
    tx.commit();
}

void BM_FillTheBrowserWithAClassOf2000(benchmark::State& state) {
    frmKeyList window(g_keylist->app);
    // The controls are found by object name, so renaming them in the form stops this benchmark.
    window.findChild<QComboBox*>(QStringLiteral("lstCourse"))->setCurrentIndex(0);
    window.findChild<QRadioButton*>(QStringLiteral("optRegister_1"))->setChecked(true);
    auto* classes = window.findChild<QComboBox*>(QStringLiteral("lstClass"));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lstSrcKeyList"));
    for (auto _ : state) {
        // Passing through -1 makes the return to index 0 a real change. Setting the same index
        // again would emit no change, so nothing would be refilled.
        classes->setCurrentIndex(-1);
        classes->setCurrentIndex(0);
        // Each pass must list all 2,000 class students.
        if (list->topLevelItemCount() != kClassStudents) state.SkipWithError("the class was not listed");
    }
    // Row count after the last pass.
    state.counters["rows"] = list->topLevelItemCount();
}

void BM_ExportAllGroupsOf5000(benchmark::State& state) {
    classlists::ExportChoice c;
    c.admissionYear = QStringLiteral("2016");
    c.course = 3;
    // Every field group is on, giving the widest export.
    c.fields.fill(true);
    c.order = 0;
    // The query is built once. A new statement is prepared from it on each pass, and that
    // statement's rows feed the workbook.
    const classlists::BoundQuery query = classlists::ExportQuery(c);
    const QString path = g_keylist->dir.path() + QStringLiteral("/export.xlsx");
    for (auto _ : state) {
        db::Statement rows = query.prepare(g_keylist->app.db());
        classlists::ExportToExcel(rows, path, QStringLiteral("Admission Register :2016"), QString());
    }
    // Size of the last written workbook, in bytes.
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

void BM_ShowTheKeyListWithPhotosOf2000(benchmark::State& state) {
    // Messages would wait for a user; the benchmark counts them instead.
    benchdb::QuietPrompter prompts;
    // Kept in scope for the whole benchmark, so every message the window raises goes to the
    // counter.
    benchdb::PrompterInForce inForce(prompts);
    frmRepKeyList window(g_keylist->app);
    window.findChild<QComboBox*>(QStringLiteral("lstRegister"))->setCurrentIndex(0);
    window.findChild<QComboBox*>(QStringLiteral("lstCourse"))->setCurrentIndex(0);
    window.findChild<QCheckBox*>(QStringLiteral("chkAddress"))->setChecked(true);
    window.findChild<QCheckBox*>(QStringLiteral("chkPhoto"))->setChecked(true);
    window.findChild<QCheckBox*>(QStringLiteral("chkAddress"))->setChecked(false);
    int records = 0;
    for (auto _ : state) {
        // Only this first show of each pass is timed. The record count is read from the pane
        // straight after it.
        window.cmdShow_Click();
        records = window.pane()->pages().records;
        state.PauseTiming();
        // The second click runs with timing paused, before the next timed show.
        window.cmdShow_Click();
        state.ResumeTiming();
    }
    // Checked once after the loop: the last show must hold all 2,000 records with no message
    // raised.
    if (records != kClassStudents || prompts.messages != 0) state.SkipWithError("the key list was not laid out whole");
    // A rate over total time: records × iterations ÷ seconds. For example, 2,000 records in 0.1 s
    // per pass gives 20,000 records/s.
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_FillTheBrowserWithAClassOf2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAllGroupsOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowTheKeyListWithPhotosOf2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Unlike the other benchmarks, this forces offscreen. It also sets the program folder before
    // QApplication starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARNEVA_PROGRAM_DIR", TARNEVA_BENCH_PROGRAM_DIR);
    QApplication application(argc, argv);
    benchdb::BenchCollege college;
    // The college is built before benchmark setup, so its generation is never timed.
    makeKeyListCollege(college);
    g_keylist = &college;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared after Shutdown, before the college it points to is destroyed at the end of main.
    g_keylist = nullptr;
    return 0;
}

// The marks-entry workbook of a generated college of 5,000 students in 120 classes (aim: under
// 2 s), and the import of a 1,000-row transfer-certificate sheet with its results written back
// (aim: under 2 s).

#include "BenchDatabase.h"
#include "ImportSheets.h"

#include "platform/db/Database.h"
#include "platform/workbook/WorkbookPatcher.h"
#include "platform/workbook/WorkbookReader.h"
#include "records/TCImport.h"
#include "spreadsheets/MarksEntryWorkbook.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kStudents = 5000;
// Student i is in class i % 120, so each class gets 41 or 42 of the 5,000.
constexpr int kClasses = 120;
constexpr int kCertificates = 1000;

// The folder holds the generated database, the TC sheet and every file the benchmarks write. The
// fixture lives for all of main.
struct ExchangeFixture {
    QTemporaryDir dir;
    QString databasePath;
    QString tcSheetPath;
};

ExchangeFixture* g_exchange = nullptr;

void makeExchangeFixture(ExchangeFixture& f) {
    // This generated database is the master copy. The TC benchmark imports into a new copy of it
    // on each pass.
    f.databasePath = f.dir.filePath(QStringLiteral("pua.template"));
    auto db = benchdb::OpenTemplateCopy(f.databasePath);
    db::Transaction tx(*db);
    auto student = db->prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, RegNo, Name, Lang, Comb, Core, DOB) VALUES (?, ?, ?, ?, ?, '0102', ?, ?, "
        "'2000-05-17')"));
    auto keyList = db->prepare(QStringLiteral(
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2016-17', ?, ?, ?, 'Admitted')"));
    for (int i = 0; i < kStudents; ++i) {
        const int sid = i + 1;
        const int cls = i % kClasses;
        // The core, 1 to 3, follows the class and picks the combination bound below.
        const int core = 1 + cls % 3;
        student.reset();
        // Admission numbers are padded to four digits, so sid 7 gets "0007/2016-17".
        student.bindAll({sid, sid, QStringLiteral("%1/2016-17").arg(sid, 4, 10, QChar(u'0')), QStringLiteral("R%1").arg(sid),
                         QStringLiteral("STUDENT %1").arg(sid),
                         core == 3 ? QStringLiteral("28293032") : core == 2 ? QStringLiteral("06212223") : QStringLiteral("05061112"),
                         core});
        student.run();
        keyList.reset();
        // Class code is (1 + cls / 60)-(cls % 60), so class 75 is "2-15" and class 0 is "1-0".
        // Roll number is i / 120 + 1, so student index 250 has roll 3.
        keyList.bindAll({sid, QStringLiteral("%1-%2").arg(1 + cls / 60).arg(cls % 60), i / kClasses + 1});
        keyList.run();
    }
    tx.commit();

    f.tcSheetPath = f.dir.filePath(QStringLiteral("tc.xlsx"));
    // The lambda turns sheet row i into the admission number of student i × 5 + 1. For example, 2
    // gives "0011/2016-17".
    benchdb::WriteTCSheet(f.tcSheetPath, kCertificates, QStringLiteral("2016-17"),
                          [](int i) { return QStringLiteral("%1/2016-17").arg(i * 5 + 1, 4, 10, QChar(u'0')); });
}

void BM_MarksEntryWorkbook(benchmark::State& state) {
    // Opens the master file itself; this benchmark only reads it to list the classes.
    auto db = db::Database::open(g_exchange->databasePath, TARNEVA_BENCH_DB_KEY);
    const QString target = g_exchange->dir.filePath(QStringLiteral("marks.xlsx"));
    for (auto _ : state) {
        const auto classes = marks_entry::EntryClasses(*db, QStringLiteral("2016-17"));
        // Each pass rewrites the same target from the workbook template in the program folder.
        marks_entry::WriteMarksEntryWorkbook(classes, QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR "/Tools/Marks_Entry.xlt"),
                                             target, QStringLiteral("Lekoid"));
        benchmark::DoNotOptimize(classes.size());
    }
}
BENCHMARK(BM_MarksEntryWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TCImport(benchmark::State& state) {
    const QString sheetCopy = g_exchange->dir.filePath(QStringLiteral("tc-copy.xlsx"));
    const QString dbCopy = g_exchange->dir.filePath(QStringLiteral("pua"));
    for (auto _ : state) {
        state.PauseTiming();
        // New copies of sheet and database, made while timing is paused, so each timed import sees
        // the untouched sheet and database.
        benchdb::ReplaceWithCopy(g_exchange->tcSheetPath, sheetCopy);
        auto db = benchdb::OpenFreshCopy(g_exchange->databasePath, dbCopy);
        state.ResumeTiming();

        const workbook::Workbook book(sheetCopy);
        // The sheet to import is picked by TCSheetIndex.
        const workbook::Sheet sheet = book.sheet(records::TCSheetIndex(book));
        const records::TCImportOutcome outcome = records::ImportTCSheet(*db, sheet);
        // Each row's result goes back into the result column of "Sheet1". Rows flagged arialFont
        // also get Arial at size 9 there.
        workbook::WorkbookPatcher patcher(sheetCopy, QStringLiteral("Sheet1"));
        for (const auto& r : outcome.rows) {
            patcher.setText(r.row, records::kTCResultColumn, r.result);
            if (r.arialFont) patcher.setFont(r.row, records::kTCResultColumn, QStringLiteral("Arial"), 9);
        }
        patcher.save();
        // Fewer than 1,000 added rows marks the run as failed.
        if (outcome.added != kCertificates) state.SkipWithError("not every certificate was added");
    }
}
BENCHMARK(BM_TCImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ExchangeFixture fixture;
    // The college and sheet are generated before benchmark setup, so none of it is timed.
    makeExchangeFixture(fixture);
    g_exchange = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Aims: the marks-entry workbook of 5,000 students in 120 classes under 2000 ms; a 1,000-row TC "
                "sheet imported and written back under 2000 ms.\n");
    return 0;
}

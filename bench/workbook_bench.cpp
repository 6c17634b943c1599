// Reads a 5,000-row admission-register sheet of 29 columns (aim: under 0.5 s), and imports it
// into a generated college and writes its 5,000 statuses back into the workbook (aim: under 5 s),
// on its own and through the import window as the user runs it (aim: within a fifth of the
// import on its own). Run offscreen unless QT_QPA_PLATFORM names another platform.

#include "BenchDatabase.h"
#include "ImportSheets.h"
#include "QuietPrompter.h"

#include "platform/db/Database.h"
#include "platform/workbook/WorkbookPatcher.h"
#include "platform/workbook/WorkbookReader.h"
#include "common/AppState.h"
#include "spreadsheets/AdmissionImport.h"
#include "spreadsheets/frmXLImport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRows = 5000;

struct Fixture {
    QTemporaryDir dir;
    QString sheetPath;
    QString databasePath;
};

Fixture* g_fixture = nullptr;

void makeFixture(Fixture& f) {
    f.sheetPath = f.dir.filePath(QStringLiteral("register.xlsx"));
    benchdb::WriteAdmissionSheet(f.sheetPath, 2013, kRows);

    // The college: the template with half the register already in it.
    f.databasePath = f.dir.filePath(QStringLiteral("pua.template"));
    auto db = benchdb::OpenTemplateCopy(f.databasePath);
    db::Transaction tx(*db);
    auto ins = db->prepare(QStringLiteral("INSERT INTO Students (AdmitNo, AdmitDate, ext, Name, slno) VALUES (?, ?, 0, ?, ?)"));
    for (int serial = 1; serial <= kRows; serial += 2) {
        ins.reset();
        ins.bindAll({QString::number(serial), QStringLiteral("2013-06-01"), QStringLiteral("Old %1").arg(serial), serial});
        ins.run();
    }
    tx.commit();
}

void BM_ReadAdmissionSheet(benchmark::State& state) {
    for (auto _ : state) {
        workbook::Workbook book(g_fixture->sheetPath);
        const workbook::Sheet sheet = book.sheet(0);
        benchmark::DoNotOptimize(sheet.lastRow());
    }
}
BENCHMARK(BM_ReadAdmissionSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ImportAndWriteBack(benchmark::State& state) {
    const QString sheetCopy = g_fixture->dir.filePath(QStringLiteral("copy.xlsx"));
    const QString dbCopy = g_fixture->dir.filePath(QStringLiteral("pua"));
    for (auto _ : state) {
        state.PauseTiming();
        benchdb::ReplaceWithCopy(g_fixture->sheetPath, sheetCopy);
        auto db = benchdb::OpenFreshCopy(g_fixture->databasePath, dbCopy);
        state.ResumeTiming();

        workbook::Workbook book(sheetCopy);
        const workbook::Sheet sheet = book.sheet(0);
        const auto rows = admission_import::RecordRows(sheet, admission_import::kFirstDataRow);
        const auto results = admission_import::ImportRows(*db, sheet, rows, 0);
        workbook::WorkbookPatcher patcher(sheetCopy, QStringLiteral("Admission Register"));
        for (const auto& r : results) patcher.setText(r.row, admission_import::kStatusColumn, r.status);
        patcher.save();
        benchmark::DoNotOptimize(results.size());
    }
}
BENCHMARK(BM_ImportAndWriteBack)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same import run from the window: the workbook opened through Browse, the sheet chosen and
// Import pressed, with the window's progress, log and label of every row.
void BM_ImportThroughTheWindow(benchmark::State& state) {
    const QString sheetCopy = g_fixture->dir.filePath(QStringLiteral("window.xlsx"));
    const QString dbCopy = g_fixture->dir.filePath(QStringLiteral("pua"));
    // The window's file dialog is answered with the workbook, every message with OK.
    benchdb::QuietPrompter prompts;
    prompts.openFile = sheetCopy;
    benchdb::PrompterInForce inForce(prompts);
    QString last;
    for (auto _ : state) {
        state.PauseTiming();
        benchdb::ReplaceWithCopy(g_fixture->sheetPath, sheetCopy);
        AppState app;
        app.gCn = benchdb::OpenFreshCopy(g_fixture->databasePath, dbCopy);
        frmXLImport window(app);
        window.show();
        state.ResumeTiming();

        window.cmdBrowse_Click();
        window.findChild<QComboBox*>(QStringLiteral("lstSheetName"))->setCurrentIndex(0);
        window.lstSheetName_Click(0);
        window.cmdImport_Click();
        last = window.findChild<QLabel*>(QStringLiteral("lblProg"))->text();
    }
    if (last != QStringLiteral("Total %1 student records imported").arg(kRows) || prompts.messages != 0)
        state.SkipWithError("the window did not import the whole sheet quietly");
}
BENCHMARK(BM_ImportThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Fixture fixture;
    makeFixture(fixture);
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("Aims: reading the sheet under 500 ms; import and write-back under 5000 ms, through the window\n"
                "within 20 %% of that.\n");
    return 0;
}

// The class grid on the generated college of bench/AttendanceCollege (2,000 students in classes of
// about 150, a year of 8-period days): the import of one month from the daily attendance for a
// class of 154 and one subject in the year's last month (every lesson of the year counted), the
// grid load of that class (first load adding its rows, and a reload), and, printed at the end,
// the time to import every class, subject and month of the college.
// Aims: one import under 50 ms; each grid load under 50 ms; all imports under 10 s.
// Built by scripts/test, run by hand: build/bench/monthly_bench (TARNEVA_BENCH_JOURNAL=DELETE,
// TRUNCATE or WAL in the environment compares the journal modes).

#include "AttendanceCollege.h"

#include "attendance/MonthlyGrid.h"
#include "attendance/MonthlyImport.h"
#include "attendance/MonthlyItems.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace {

db::Database* g_gridDb = nullptr;

// The subject codes of each course of the generated college: the two languages, then the core.
QStringList courseSubjects(int course) {
    static const char* subjects[4][6] = {{},
                                         {"01", "02", "05", "10", "11", "12"},
                                         {"01", "02", "21", "22", "06", "23"},
                                         {"01", "02", "28", "29", "30", "32"}};
    QStringList codes;
    for (const char* code : subjects[course]) codes << QString::fromLatin1(code);
    return codes;
}

attendance::GridChoice choiceOf(int classIndex, const QString& code, int ma, int item) {
    const benchcollege::ClassOf cls = benchcollege::GeneratedClass(classIndex);
    attendance::GridChoice c;
    c.year = QString::fromLatin1(benchcollege::kYear);
    c.course = cls.course;
    c.cls = cls.cls;
    c.subjectCode = code;
    c.language = code == u"01" || code == u"02";
    c.ma = ma;
    c.item = item;
    c.classSubjectCodes = courseSubjects(cls.course);
    return c;
}

// Counts and stores one month for the rows of a loaded grid.
void importMonth(const attendance::GridChoice& c, const attendance::LoadedGrid& grid) {
    const attendance::MonthAttendance counts = attendance::CountMonthAttendance(
        *g_gridDb, c.year, c.course, c.cls, c.subjectCode, attendance::LastDate(c.item));
    std::vector<attendance::ImportedValue> values;
    values.reserve(grid.rows.size());
    for (const attendance::GridRow& r : grid.rows)
        values.push_back({r.iaoId, r.column, attendance::AttendedText(counts.attended.value(r.sid, 0))});
    attendance::StoreMonthAttendance(*g_gridDb, c.maxKey(), c.practical, counts.held, values);
}

void BM_ImportLastMonth(benchmark::State& state) {
    const attendance::GridChoice c = choiceOf(0, QStringLiteral("28"), 0, 1703);
    const attendance::LoadedGrid grid = attendance::LoadGrid(*g_gridDb, c);
    for (auto _ : state) importMonth(c, grid);
    state.counters["students"] = static_cast<double>(grid.rows.size());
}

void BM_GridFirstLoad(benchmark::State& state) {
    const attendance::GridChoice c = choiceOf(0, QStringLiteral("29"), 1, 3);
    size_t rows = 0;
    for (auto _ : state) {
        rows = attendance::LoadGrid(*g_gridDb, c).rows.size();
        state.PauseTiming();
        g_gridDb->exec(QStringLiteral("DELETE FROM iao WHERE ma=1 AND Item=3"));
        g_gridDb->exec(QStringLiteral("DELETE FROM iam WHERE ma=1 AND Item=3"));
        state.ResumeTiming();
    }
    state.counters["students"] = static_cast<double>(rows);
}

void BM_GridReload(benchmark::State& state) {
    const attendance::GridChoice c = choiceOf(0, QStringLiteral("29"), 1, 4);
    size_t rows = attendance::LoadGrid(*g_gridDb, c).rows.size();
    for (auto _ : state) rows = attendance::LoadGrid(*g_gridDb, c).rows.size();
    state.counters["students"] = static_cast<double>(rows);
}

BENCHMARK(BM_ImportLastMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFirstLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridReload)->Unit(benchmark::kMillisecond);

// The processor time of the process so far, in nanoseconds: on a busy machine the wall time of
// a loop also counts the waits for the disk and for the other processes.
qint64 processorNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every class, subject and month of the year: the grid loads (adding the rows) and the imports
// timed apart.
void importEverything() {
    const auto terms = attendance::ReadTermDates(*g_gridDb, QString::fromLatin1(benchcollege::kYear));
    if (!terms) return;
    const std::vector<attendance::ListItem> months = attendance::MonthItems(*terms);
    QElapsedTimer loading;
    QElapsedTimer importing;
    qint64 loadNs = 0;
    qint64 importNs = 0;
    qint64 importCpuNs = 0;
    int imports = 0;
    for (int c = 0; c < benchcollege::kClasses; ++c) {
        for (const QString& code : courseSubjects(benchcollege::GeneratedClass(c).course)) {
            for (const attendance::ListItem& month : months) {
                const attendance::GridChoice choice = choiceOf(c, code, 0, month.data);
                loading.start();
                const attendance::LoadedGrid grid = attendance::LoadGrid(*g_gridDb, choice);
                loadNs += loading.nsecsElapsed();
                importing.start();
                const qint64 cpu = processorNs();
                importMonth(choice, grid);
                importCpuNs += processorNs() - cpu;
                importNs += importing.nsecsElapsed();
                ++imports;
            }
        }
    }
    std::printf("Every class, subject and month: %d imports in %.2f s (aim under 10 s), %.1f ms each, "
                "%.2f s of processor time; their grid loads %.2f s\n",
                imports, importNs / 1e9, imports ? importNs / 1e6 / imports : 0.0, importCpuNs / 1e9, loadNs / 1e9);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The imports write into a copy, so the cache stays as generated.
    benchcollege::AttendanceCollegeCopy college("an import and each grid load under 50 ms, every import under 10 s.");
    db::Database* cn = college.db.get();
    g_gridDb = cn;
    // TARNEVA_BENCH_JOURNAL=DELETE, TRUNCATE or WAL measures the imports under another journal
    // mode than the program's (WAL), always with every commit synced (synchronous FULL).
    const QString journal = qEnvironmentVariable("TARNEVA_BENCH_JOURNAL").toUpper();
    if (journal == u"DELETE" || journal == u"TRUNCATE" || journal == u"WAL")
        cn->execScript(QStringLiteral("PRAGMA journal_mode=%1; PRAGMA synchronous=FULL;").arg(journal));
    std::printf("Journal mode %s, synchronous %s\n",
                qPrintable(cn->scalar(QStringLiteral("PRAGMA journal_mode")).toString()),
                qPrintable(cn->scalar(QStringLiteral("PRAGMA synchronous")).toString()));
    benchmark::RunSpecifiedBenchmarks();
    importEverything();
    benchmark::Shutdown();
    g_gridDb = nullptr;
    return 0;
}

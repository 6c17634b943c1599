// The monthly attendance reports on the generated college of bench/AttendanceCollege (2,000
// students in classes of about 150, a year of daily attendance), given monthly rows for every
// student and month and the classes held for every class, subject and month: the all-subjects
// feed of a class of 154 and of every class of the science course ("All"), the one-subject feed,
// the attendance book of one class and subject over the year, and the texts of a class queued.
// Aims: class feed under 50 ms, "All" under 300 ms, one subject under 20 ms, the book under
// 200 ms, the texts of a class queued under 100 ms.
// Built by scripts/test, run by hand: build/bench/attendance_report_bench

#include "AttendanceCollege.h"

#include "attendance/AttendanceExports.h"
#include "attendance/AttendanceReport.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

db::Database* g_reportDb = nullptr;
QString g_outFolder;
constexpr int kBenchMonth = 1611;

// Monthly attendance rows (ma 0) for every student of the key list and month June to March, and
// the classes held of every subject of every class.
void addMonthlyRows(db::Database& cn) {
    const QString year = QString::fromLatin1(benchcollege::kYear);
    const int months[] = {1606, 1607, 1608, 1609, 1610, 1611, 1612, 1701, 1702, 1703};
    db::Transaction tx(cn);
    for (int month : months) {
        cn.exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, "
                               "s14, s15, s16) SELECT AcYear, cClass, StudentID, 0, ?, StudentID % 40, 31, 30, "
                               "StudentID % 37, 29, 28, 15, 14, 13, 12 FROM KeyList WHERE AcYear=?"),
                {month, year});
        for (int c = 0; c < benchcollege::kClasses; ++c) {
            const benchcollege::ClassOf cls = benchcollege::GeneratedClass(c);
            for (int p = 1; p <= 6; ++p) {
                const QString code = benchcollege::SubjectOfPeriod(c, 0, p);
                cn.exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) "
                                       "VALUES (?, ?, ?, ?, ?, 0, '40', '20')"),
                        {year, cls.cls, cls.course, code, month});
            }
        }
    }
    tx.commit();
}

attendance::ReportChoice scienceChoice(const QString& cls, int threshold) {
    attendance::ReportChoice c;
    c.year = QString::fromLatin1(benchcollege::kYear);
    c.course = 3;
    c.courseText = QStringLiteral("Science");
    c.classText = cls;
    c.classChosen = cls != u"All";
    for (int i = 0; i < 8; ++i) c.classList << benchcollege::GeneratedClass(i).cls;
    c.month = kBenchMonth;
    c.monthText = attendance::MonthItemText(kBenchMonth);
    c.threshold = threshold;
    c.collegeName = QStringLiteral("GOVT PU COLLEGE");
    c.collegePlace = QStringLiteral("TARNEVA");
    return c;
}

void BM_ClassFeed(benchmark::State& state) {
    const attendance::ReportChoice c = scienceChoice(QStringLiteral("1-A"), 0);
    for (auto _ : state) attendance::BuildClassAttendance(*g_reportDb, c, false);
    state.counters["students"] = g_reportDb->scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp1")).toDouble();
}

void BM_AllClassesFeed(benchmark::State& state) {
    const attendance::ReportChoice c = scienceChoice(QStringLiteral("All"), 75);
    for (auto _ : state) attendance::BuildClassAttendance(*g_reportDb, c, false);
    state.counters["students"] = g_reportDb->scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp1")).toDouble();
}

void BM_SubjectFeed(benchmark::State& state) {
    attendance::ReportChoice c = scienceChoice(QStringLiteral("1-A"), 0);
    c.subjectItem = QStringLiteral("29, Physics");
    for (auto _ : state) attendance::BuildSubjectAttendance(*g_reportDb, c);
    state.counters["students"] = g_reportDb->scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp1")).toDouble();
}

void BM_AttendanceBook(benchmark::State& state) {
    const attendance::BookChoice choice{QString::fromLatin1(benchcollege::kYear), 3, QStringLiteral("1-A"),
                                        QStringLiteral("29, Physics"), false};
    for (auto _ : state) benchmark::DoNotOptimize(attendance::WriteAttendanceBook(*g_reportDb, g_outFolder, choice));
}

void BM_QueueTexts(benchmark::State& state) {
    const attendance::ReportChoice c = scienceChoice(QStringLiteral("1-A"), 0);
    int queued = 0;
    for (auto _ : state) {
        queued = attendance::QueueAttendanceTexts(*g_reportDb, c, QString(), QDateTime::currentDateTime()).value_or(0);
        state.PauseTiming();
        g_reportDb->exec(QStringLiteral("DELETE FROM SMSCenter"));
        state.ResumeTiming();
    }
    state.counters["texts"] = queued;
}

BENCHMARK(BM_ClassFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllClassesFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubjectFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttendanceBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueueTexts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The monthly rows go into a copy, so the cache stays as generated.
    benchcollege::AttendanceCollegeCopy college(
        "class feed under 50 ms, All under 300 ms, one subject under 20 ms, book under 200 ms, texts under "
        "100 ms.");
    g_outFolder = college.dir.path();
    g_reportDb = college.db.get();
    addMonthlyRows(*g_reportDb);
    std::printf("%lld monthly rows.\n", g_reportDb->scalar(QStringLiteral("SELECT COUNT(*) FROM iao")).toLongLong());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_reportDb = nullptr;
    return 0;
}

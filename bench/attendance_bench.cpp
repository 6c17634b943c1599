// Daily attendance on the generated college of bench/AttendanceCollege (2,000 students in
// classes of about 150, a year of 8-period days): the roll load of a class of 154 (period
// check, roll, saved lesson, saved ticks), and the save of one lesson of 154 students, first
// save and re-save, each one transaction.
// Aims: the roll load under 20 ms; each save under 50 ms.
// Built by scripts/test, run by hand: build/bench/attendance_bench

#include "AttendanceCollege.h"

#include "attendance/DailyRoll.h"
#include "attendance/DailySave.h"
#include "platform/db/Database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>


namespace {

db::Database* g_attendDb = nullptr;

attendance::Lesson savedLesson() {
    // Class 0 (science 1-A, 154 students) in the middle of the year.
    constexpr int day = 110;
    constexpr int period = 3;
    const QString code = benchcollege::SubjectOfPeriod(0, day, period);
    const benchcollege::ClassOf cls = benchcollege::GeneratedClass(0);
    return {QString::fromLatin1(benchcollege::kYear), cls.course, cls.cls, benchcollege::SchoolDay(day), period, code,
            code == u"01" || code == u"02"};
}

void BM_RollLoad(benchmark::State& state) {
    const attendance::Lesson lesson = savedLesson();
    size_t rows = 0;
    for (auto _ : state) {
        const attendance::LessonRoll roll = attendance::LoadLessonRoll(*g_attendDb, lesson);
        rows = roll.rows.size();
        benchmark::DoNotOptimize(roll.absent);
    }
    state.counters["students"] = static_cast<double>(rows);
}

std::vector<attendance::RollTick> ticksOf(const attendance::LessonRoll& roll, bool keepIds, int flip) {
    std::vector<attendance::RollTick> ticks;
    for (const attendance::RollRow& r : roll.rows)
        ticks.push_back({r.sid, keepIds ? r.atid : 0, (r.sid + flip) % 7 != 0});
    return ticks;
}

void BM_FirstSave(benchmark::State& state) {
    // A Sunday of the year: a lesson never saved.
    attendance::Lesson lesson = savedLesson();
    lesson.date = QDate(2016, 11, 6);
    const std::vector<attendance::RollTick> ticks = ticksOf(attendance::LoadLessonRoll(*g_attendDb, lesson), false, 0);
    for (auto _ : state) {
        const attendance::SavedTicks saved = attendance::SaveLessonTicks(*g_attendDb, lesson, QStringLiteral("Topic"), 0, ticks);
        state.PauseTiming();
        g_attendDb->exec(QStringLiteral("DELETE FROM attdet WHERE daid=?"), {saved.lessonId});
        g_attendDb->exec(QStringLiteral("DELETE FROM attreg WHERE id=?"), {saved.lessonId});
        state.ResumeTiming();
    }
    state.counters["students"] = static_cast<double>(ticks.size());
}

void BM_Resave(benchmark::State& state) {
    const attendance::Lesson lesson = savedLesson();
    const attendance::LessonRoll roll = attendance::LoadLessonRoll(*g_attendDb, lesson);
    int flip = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            attendance::SaveLessonTicks(*g_attendDb, lesson, QString(), roll.lessonId, ticksOf(roll, true, ++flip)));
    state.counters["students"] = static_cast<double>(roll.rows.size());
}

BENCHMARK(BM_RollLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The saves work on a copy, so the cache stays as generated.
    benchcollege::AttendanceCollegeCopy college("roll load under 20 ms, each save under 50 ms.");
    g_attendDb = college.db.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_attendDb = nullptr;
    return 0;
}

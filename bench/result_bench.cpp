// The result sheet on a generated course of 1,000 science students in five classes of 200
// ("1-A" .. "1-E"), each with the marks of the annual examination and the maxima of every class,
// on a database brought up to date (which makes the marks and key-list indexes): the statistics
// pass over the whole course and the printed sheet of one class. On a second course of 1,500 in
// classes of 200 (the last of 100), with photos for every other student: the appearance
// statistics (the statistics pass and the 80 counts) and the progress report of one class.
// Aims: the statistics pass under 300 ms; the appearance statistics under 500 ms and the
// progress report of 200 under 200 ms. Built by scripts/test, run by hand: build/bench/result_bench

#include "BenchRun.h"
#include "MarksCollege.h"
#include "QuietPrompter.h"

#include "exams/AppearanceStats.h"
#include "exams/ProgressReport.h"
#include "exams/ResultSheet.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kResultStudents = 1000;
constexpr int kProgressStudents = 1500;
constexpr int kResultClassSize = 200;

benchdb::MarksCollege* g_result = nullptr;
benchdb::MarksCollege* g_progress = nullptr;

// students in classes of 200 ("1-A", "1-B", ...); with photos, every other student has one.
void makeResultCollege(benchdb::MarksCollege& c, int students, bool photos) {
    benchdb::MarksCollegeShape shape;
    shape.students = students;
    for (int k = 0; k * kResultClassSize < students; ++k) shape.classes << QStringLiteral("1-%1").arg(QChar(u'A' + k));
    shape.classSize = kResultClassSize;
    shape.theory = {20, 70};
    shape.practical = {10, 20};
    shape.registerDetails = true;
    c.app.gPhotoFolder = c.dir.filePath(QStringLiteral("Photo"));
    benchdb::MakeMarksCollege(c, shape);
    if (!photos) return;
    QDir().mkpath(c.app.gPhotoFolder + QStringLiteral("/2016"));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    for (int i = 1; i <= students; i += 2) photo.save(c.app.gPhotoFolder + QStringLiteral("/2016/%1.jpg").arg(i), "JPG");
}

void BM_ResultSheet(benchmark::State& state, exams::ResultSheetMode mode) {
    const exams::MarksChoice choice = benchdb::AnnualExamChoice(QStringLiteral("1-A"), g_result->classes);
    exams::MarksBuildState built;
    for (auto _ : state) {
        const bool ok = exams::BuildResultSheet(g_result->app, choice, mode, built, [](int, int) {});
        if (!ok) state.SkipWithError("nothing built");
        benchmark::DoNotOptimize(ok);
    }
}

BENCHMARK_CAPTURE(BM_ResultSheet, statistics_course_of_1000, exams::ResultSheetMode::Statistics)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultSheet, sheet_class_of_200, exams::ResultSheetMode::Report)->Unit(benchmark::kMillisecond);

exams::MarksChoice progressChoice(bool english, bool apart) {
    exams::MarksChoice choice;
    choice.course = 3;
    choice.courseName = QStringLiteral("Science");
    choice.classCode = QStringLiteral("1-A");
    choice.classes = g_progress->classes;
    choice.item = 6;
    choice.itemText = QStringLiteral("Annual Examination");
    choice.english = english;
    choice.practicalsApart = apart;
    return choice;
}

void BM_AppearanceStats(benchmark::State& state) {
    const exams::MarksChoice choice = progressChoice(true, false);
    exams::MarksBuildState built;
    for (auto _ : state) exams::BuildAppearanceStats(g_progress->app, choice, built, [](int, int) {});
    state.counters["appeared"] = g_progress->app.db().scalar(QStringLiteral("SELECT SL1 FROM tmprp2")).toDouble();
}

void BM_ProgressReport(benchmark::State& state, bool english, bool apart) {
    const exams::MarksChoice choice = progressChoice(english, apart);
    exams::MarksBuildState built;
    int cards = 0;
    for (auto _ : state) cards = exams::BuildProgressReport(g_progress->app, choice, built, [](int, int) {}).cards;
    if (cards != kResultClassSize) state.SkipWithError("not every card built");
    state.counters["cards"] = cards;
}

BENCHMARK(BM_AppearanceStats)->Name("appearance_statistics_course_of_1500")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgressReport, english_class_of_200, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgressReport, kannada_apart_class_of_200, false, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchdb::QuietPrompter quiet;
    benchdb::PrompterInForce inForce(quiet);
    benchdb::MarksCollege college;
    g_result = &college;
    benchdb::MarksCollege progress;
    g_progress = &progress;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a course of %d students in classes of %d...\n", kResultStudents, kResultClassSize);
        makeResultCollege(college, kResultStudents, false);
        std::printf("Generating a course of %d students with photos...\n", kProgressStudents);
        makeResultCollege(progress, kProgressStudents, true);
        std::printf("Aims: the statistics pass over the course of 1,000 under 300 ms; the appearance statistics of the\n"
                    "course of 1,500 under 500 ms; the progress report of a class of 200 under 200 ms.\n");
    });
}

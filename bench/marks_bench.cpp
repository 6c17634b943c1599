// The exam-wise marks statement on a generated college of 2,500 science students in ten classes
// ("1-A" .. "1-E", "2-A" .. "2-E"), each with the marks of the annual examination in six subjects
// and three practical parts, and the maxima of every class: the time to fill the work tables
// for the "All" pass with practical marks shown apart (and added in, for comparison).
// Aim: under 500 ms. Built by scripts/test, run by hand: build/bench/marks_bench

#include "BenchRun.h"
#include "MarksCollege.h"

#include "exams/MarksLists.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kMarksStudents = 2500;

benchdb::MarksCollege* g_marks = nullptr;

// Ten classes, 1-A to 2-E, the students dealt to them in turn.
void makeMarksCollege(benchdb::MarksCollege& c) {
    benchdb::MarksCollegeShape shape;
    shape.students = kMarksStudents;
    for (int year : {1, 2})
        for (const char* section : {"A", "B", "C", "D", "E"})
            shape.classes << QStringLiteral("%1-%2").arg(year).arg(QString::fromLatin1(section));
    shape.theory = {35, 60};
    shape.practical = {15, 15};
    benchdb::MakeMarksCollege(c, shape);
}

void BM_AllClasses(benchmark::State& state, bool apart) {
    exams::MarksChoice choice;
    choice.course = 3;
    choice.classCode = exams::kAllClasses;
    choice.classes = g_marks->classes;
    choice.item = 6;
    choice.itemText = QStringLiteral("Annual Examination");
    choice.practicalsApart = apart;
    exams::MarksBuildState built;
    for (auto _ : state) {
        const bool ok = exams::BuildExamMarksList(g_marks->app, choice, false, built, [](int, int) {});
        if (!ok) state.SkipWithError("nothing built");
        benchmark::DoNotOptimize(ok);
    }
}

BENCHMARK_CAPTURE(BM_AllClasses, practicals_apart, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllClasses, practicals_added_in, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchdb::MarksCollege college;
    g_marks = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a college of %d students in ten classes...\n", kMarksStudents);
        makeMarksCollege(college);
        std::printf("Aim: the \"All\" pass with practicals apart under 500 ms.\n");
    });
}

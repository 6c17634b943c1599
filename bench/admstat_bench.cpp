// The admission statistics on a generated college of 5,000 students (regular and external
// register, both admission classes, every category, religion and caste) with two academic years
// of key list: the time to fill tmprp2 for the register path (detailed) and the key-list path
// (detailed and summary) of both forms, beside one grouped SQL count of the same rows.
// Aim: each build under 200 ms. Built by scripts/test, run by hand: build/bench/admstat_bench

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "platform/db/Database.h"
#include "reports/AdmissionStatistics.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kStatStudents = 5000;

benchdb::BenchCollege* g_stat = nullptr;

// Sets the college name, place and academic year on the app state, then writes every student and
// its key-list rows in one transaction; the spread of values comes from i taken modulo 2, 4, 6, 7,
// 9 and 10.
void makeStatCollege(benchdb::BenchCollege& c) {
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegePlace = QStringLiteral("Tarikere");
    c.app.gAcademicYear = QStringLiteral("2016-17");
    db::Database& db = *c.app.gCn;
    // Each array is indexed by i modulo its length, so religions gives Hindu to half the students.
    const char* categories[] = {"SC", "ST", "I", "IIA", "IIB", "IIIA", "IIIB", "General", "None"};
    const char* religions[] = {"Hindu", "Hindu", "Hindu", "Muslim", "Christian", "Jain"};
    const char* castes[] = {"Vokkaliga", "Korag", "Lingayat", "Brahmin"};
    const char* sections[] = {"A", "B", "C", "D"};
    db::Transaction tx(db);
    db::Statement student = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, ext, AdmitDate, AdmitClass, Sex, Category, Religion, Caste, Name) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    db::Statement key = db.prepare(QStringLiteral(
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?, ?, ?, ?)"));
    for (int i = 1; i <= kStatStudents; ++i) {
        // Half admitted in 2016, half in 2015; the 2015 admissions are in their second year.
        const bool older = i % 2 == 0;
        // Every seventh student is admitted straight into class 2.
        const QString admitClass = i % 7 == 0 ? QStringLiteral("2") : QStringLiteral("1");
        student.reset();
        // Every tenth student goes to the external register (ext 1); sid equals ID, which the join
        // in BM_GroupedCount relies on.
        student.bindAll({i, i, i % 10 == 0 ? 1 : 0, older ? QStringLiteral("2015-06-10") : QStringLiteral("2016-06-10"),
                         admitClass, i % 2, QString::fromLatin1(categories[i % 9]), QString::fromLatin1(religions[i % 6]),
                         QString::fromLatin1(castes[i % 4]), QStringLiteral("STUDENT %1").arg(i)});
        student.run();
        const QString section = QString::fromLatin1(sections[i % 4]);
        // A 2016 admission into class 2 also studies in the second year. Example: i = 7 is odd and
        // admitted to class 2, so its only row is 2016-17 "2-D" (7 % 4 = 3).
        const int yearOfStudy = older || admitClass == u"2" ? 2 : 1;
        for (const QString& year : {QStringLiteral("2015-16"), QStringLiteral("2016-17")}) {
            // Only the 2015 admissions have a 2015-16 row, so the key list holds 2,500 + 5,000 =
            // 7,500 rows.
            if (year == u"2015-16" && !older) continue;
            key.reset();
            // In 2015-16 every row is first year, even for class-2 admissions: i = 14 gets "1-C"
            // there and "2-C" in 2016-17. The roll number is the student's ID.
            key.bindAll({year, i, QStringLiteral("%1-%2").arg(year == u"2015-16" ? 1 : yearOfStudy).arg(section), i});
            key.run();
        }
    }
    tx.commit();
}

// The capture arguments pick the form, the year and detailed or summary; only the fill is timed.
void BM_Fill(benchmark::State& state, admstat::Form form, const char* year, bool detailed) {
    for (auto _ : state) benchmark::DoNotOptimize(admstat::FillAdmStatTable(g_stat->app, form, QString::fromLatin1(year), detailed));
}

void BM_GroupedCount(benchmark::State& state) {
    db::Database& db = *g_stat->app.gCn;
    for (auto _ : state) {
        // The statement is prepared inside the loop, so the prepare is part of each timing.
        db::Statement st = db.prepare(QStringLiteral(
            "SELECT k.cClass, s.Category, s.Sex, count(*) FROM Students s INNER JOIN KeyList k ON s.sid = k.StudentID "
            "WHERE k.AcYear = ? GROUP BY k.cClass, s.Category, s.Sex"));
        // Counts only the 5,000 rows of 2016-17, in at most 8 classes × 9 categories × 2 sexes =
        // 144 groups.
        st.bind(1, QStringLiteral("2016-17"));
        int rows = 0;
        while (st.step()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}

// The register path is given the admission year "2016", the key-list path the academic year
// "2016-17".
BENCHMARK_CAPTURE(BM_Fill, category_register_detailed, admstat::Form::Category, "2016", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, category_keylist_detailed, admstat::Form::Category, "2016-17", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, category_keylist_summary, admstat::Form::Category, "2016-17", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, caste_register_detailed, admstat::Form::Caste, "2016", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, caste_keylist_detailed, admstat::Form::Caste, "2016-17", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fill, caste_keylist_summary, admstat::Form::Caste, "2016-17", false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedCount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchdb::BenchCollege college;
    g_stat = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a college of %d students with two years of key list...\n", kStatStudents);
        makeStatCollege(college);
        std::printf("Aim: each build under 200 ms.\n");
    });
}

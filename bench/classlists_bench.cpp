// The class lists of a generated college of 2,000 first-year students admitted in 2016 (three
// courses, four sections): adding every student to a class of 2016-17 with the refill of that
// class's list, the roll-number allotment of the year, the register numbers of the year, and the
// clean-up scan over the year's key list with a few rows of deleted students.
// Aim: adding under 100 ms; roll numbers, register numbers and the clean-up each under 200 ms.
// Built by scripts/test, run by hand: build/bench/classlists_bench

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "classlists/ClassCodes.h"
#include "classlists/ClassLists.h"
#include "classlists/ClassRowCleanUp.h"
#include "classlists/RegisterNumbers.h"
#include "classlists/RollNumbers.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVector>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kClassStudents = 2000;
const QString kBenchYear = QStringLiteral("2016-17");
const char* const kBenchSections[] = {"A", "B", "C", "D"};

struct ClassCollege {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    // The students of each section, by section.
    QVector<qint32> sections[4];
};

ClassCollege* g_college = nullptr;

void makeClassCollege(ClassCollege& c) {
    const QString path = c.dir.path() + QStringLiteral("/pua");
    c.db = benchdb::OpenTemplateCopy(path);
    db::Database& db = *c.db;
    db::Transaction tx(db);
    db.execScript(QStringLiteral(
        "DELETE FROM Schemes; DELETE FROM Students; DELETE FROM KeyList;"
        "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Arts', 1, '11121314', 'HEPS', 600),"
        " ('Commerce', 2, '31323334', 'BAEC', 600), ('Science', 3, '21222324', 'PCMB', 800);"));
    db::Statement student = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, Name, fName, mName, Sex, Core, Comb, ext) "
        "VALUES (?, ?, ?, '2016-06-10', ?, ?, ?, ?, ?, ?, ?)"));
    const char* combs[] = {"11121314", "31323334", "21222324"};
    for (int i = 1; i <= kClassStudents; ++i) {
        const int core = i % 3 + 1;
        student.reset();
        student.bindAll({i, i, QStringLiteral("%1/2016").arg(i), QStringLiteral("STUDENT %1").arg((i * 7919) % 10007),
                         QStringLiteral("FATHER %1").arg(i % 97), QStringLiteral("MOTHER %1").arg(i % 89), i % 2, core,
                         QString::fromLatin1(combs[core - 1]), i % 10 == 0 ? 1 : 0});
        student.run();
        c.sections[i % 4] << i;
    }
    tx.commit();
}

void fillClasses(db::Database& db) {
    for (int s = 0; s < 4; ++s) {
        const QString cls = classlists::ClassCode(QStringLiteral("1st Year"), QString::fromLatin1(kBenchSections[s]));
        classlists::AddToClass(db, {kBenchYear, cls, g_college->sections[s], 1, false, false});
        for (int core = 1; core <= 3; ++core)
            benchmark::DoNotOptimize(classlists::TargetLines(db, {kBenchYear, cls, core, QString(), false}));
    }
}

void BM_AddStudentsToTheirClasses(benchmark::State& state) {
    db::Database& db = *g_college->db;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("DELETE FROM KeyList"));
        state.ResumeTiming();
        fillClasses(db);
    }
}

void BM_AllotRollNumbers(benchmark::State& state) {
    db::Database& db = *g_college->db;
    for (auto _ : state) {
        classlists::RollNumberDistribution(db, kBenchYear);
        classlists::AllotRollNumbers(db, kBenchYear, state.range(0) != 0);
    }
}

void BM_AllotRegisterNumbers(benchmark::State& state) {
    db::Database& db = *g_college->db;
    for (auto _ : state) benchmark::DoNotOptimize(classlists::AllotRegisterNumbers(db, QStringLiteral("PU77"), kBenchYear));
}

void BM_CleanUpScan(benchmark::State& state) {
    db::Database& db = *g_college->db;
    for (auto _ : state) {
        state.PauseTiming();
        // Twenty rows of students no longer in the register.
        for (int i = 0; i < 20; ++i)
            db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?, ?, '1-A', 0)"),
                    {kBenchYear, 900000 + i});
        state.ResumeTiming();
        benchmark::DoNotOptimize(classlists::PurgeOrphanClassRows(db, kBenchYear));
    }
}

BENCHMARK(BM_AddStudentsToTheirClasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllotRollNumbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllotRegisterNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUpScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ClassCollege college;
    g_college = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a college of %d first-year students...\n", kClassStudents);
        makeClassCollege(college);
        fillClasses(*college.db);  // the later benchmarks work on a filled year
        std::printf("Aim: adding under 100 ms; roll numbers, register numbers and the clean-up each under 200 ms.\n");
    });
}

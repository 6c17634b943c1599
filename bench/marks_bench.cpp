// The exam-wise marks statement on a generated college of 2,500 science students in ten classes
// ("1-A" .. "1-E", "2-A" .. "2-E"), each with the marks of the annual examination in six subjects
// and three practical parts, and the maxima of every class: the time to fill the work tables
// for the "All" pass with practical marks shown apart (and added in, for comparison).
// Aim: under 500 ms. Built by scripts/test, run by hand: build/bench/marks_bench

#include "BenchDatabase.h"

#include "common/AppState.h"
#include "exams/MarksLists.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kMarksStudents = 2500;

struct MarksCollege {
    QTemporaryDir dir;
    AppState app;
    QStringList classes;
};

MarksCollege* g_marks = nullptr;

void makeMarksCollege(MarksCollege& c) {
    const QString path = c.dir.path() + QStringLiteral("/pua");
    c.app.gCn = benchdb::OpenTemplateCopy(path);
    c.app.gAcademicYear = QStringLiteral("2016-17");
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegePlace = QStringLiteral("Tarikere");
    c.app.gMarksMode = 1;
    for (int year : {1, 2})
        for (const char* section : {"A", "B", "C", "D", "E"})
            c.classes << QStringLiteral("%1-%2").arg(year).arg(QString::fromLatin1(section));
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293032', 'PCMB'), "
                           "('Science', 3, '28293024', 'PCMBm')"));
    db::Statement student = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, Name, Core, Lang, Comb, pPhone) VALUES (?, ?, ?, 3, ?, ?, ?)"));
    db::Statement key = db.prepare(QStringLiteral(
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2016-17', ?, ?, ?, 'Admitted')"));
    db::Statement marks = db.prepare(QStringLiteral(
        "INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, s15, s16) "
        "VALUES ('2016-17', ?, ?, 1, 6, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kMarksStudents; ++i) {
        const QString cls = c.classes.at(i % c.classes.size());
        const QString comb = i % 3 == 0 ? QStringLiteral("28293024") : QStringLiteral("28293032");
        student.reset();
        student.bindAll({i, i, QStringLiteral("STUDENT NUMBER %1").arg(i), i % 2 ? QStringLiteral("0102") : QStringLiteral("0103"),
                         comb, QStringLiteral("94480%1").arg(i, 5, 10, QChar(u'0'))});
        student.run();
        key.reset();
        key.bindAll({i, cls, i / c.classes.size() + 1});
        key.run();
        marks.reset();
        QVariantList values{cls, i};
        for (int s = 0; s < 6; ++s) values << QString::number(35 + (i + s) % 60);
        for (int s = 0; s < 4; ++s) values << (s == 0 ? QVariant() : QVariant(QString::number(15 + (i + s) % 15)));
        marks.bindAll(values);
        marks.run();
    }
    for (const QString& cls : c.classes)
        for (const char* code : {"01", "02", "03", "28", "29", "30", "32", "24"})
            db.exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) VALUES "
                                   "('2016-17', ?, 3, ?, 6, 1, '70', '30')"),
                    {cls, QString::fromLatin1(code)});
    tx.commit();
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
    benchmark::Initialize(&argc, argv);
    MarksCollege college;
    g_marks = &college;
    std::printf("Generating a college of %d students in ten classes...\n", kMarksStudents);
    makeMarksCollege(college);
    std::printf("Aim: the \"All\" pass with practicals apart under 500 ms.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_marks = nullptr;
    return 0;
}

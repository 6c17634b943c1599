// The result sheet on a generated course of 1,000 science students in five classes of 200
// ("1-A" .. "1-E"), each with the marks of the annual examination and the maxima of every class,
// on a database brought up to date (which makes the marks and key-list indexes): the statistics
// pass over the whole course and the printed sheet of one class. On a second course of 1,500 in
// classes of 200 (the last of 100), with photos for every other student: the appearance
// statistics (the statistics pass and the 80 counts) and the progress report of one class.
// Aims: the statistics pass under 300 ms; the appearance statistics under 500 ms and the
// progress report of 200 under 200 ms. Built by scripts/test, run by hand: build/bench/result_bench

#include "BenchDatabase.h"

#include "common/AppState.h"
#include "exams/AppearanceStats.h"
#include "exams/ProgressReport.h"
#include "exams/ResultSheet.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kResultStudents = 1000;
constexpr int kProgressStudents = 1500;
constexpr int kResultClassSize = 200;

struct ResultCollege {
    QTemporaryDir dir;
    AppState app;
    QStringList classes;
};

ResultCollege* g_result = nullptr;
ResultCollege* g_progress = nullptr;

// The upgrade's news is answered without a dialog.
class QuietPrompter final : public ui::Prompter {
public:
    ui::Answer message(const QString&, const QString&, ui::Icon, ui::Buttons, QWidget*) override { return ui::Answer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString&, QWidget*) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString browseFolder(const QString&, const QString&, QWidget*) override { return {}; }
};

// students in classes of 200 ("1-A", "1-B", ...); with photos, every other student has one.
void makeResultCollege(ResultCollege& c, int students, bool photos) {
    const QString path = c.dir.path() + QStringLiteral("/pua");
    c.app.gCn = benchdb::OpenTemplateCopy(path);
    c.app.gAcademicYear = QStringLiteral("2016-17");
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegePlace = QStringLiteral("Tarikere");
    c.app.gMarksMode = 1;
    c.app.gDataFolder = c.dir.path();
    c.app.gPhotoFolder = c.dir.path() + QStringLiteral("/Photo");
    for (int k = 0; k * kResultClassSize < students; ++k) c.classes << QStringLiteral("1-%1").arg(QChar(u'A' + k));
    const QStringList categories = {QStringLiteral("SC"),   QStringLiteral("ST"),   QStringLiteral("I"),
                                    QStringLiteral("IIA"),  QStringLiteral("IIB"),  QStringLiteral("IIIA"),
                                    QStringLiteral("IIIB"), QStringLiteral("General"), QStringLiteral("GM")};
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293032', 'PCMB'), "
                           "('Science', 3, '28293024', 'PCMBm')"));
    db::Statement student = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, Name, RegNo, Sex, Category, Core, Lang, Comb, pPhone, AdmitDate) "
        "VALUES (?, ?, ?, ?, ?, ?, 3, ?, ?, ?, '2016-06-01')"));
    db::Statement key = db.prepare(QStringLiteral(
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2016-17', ?, ?, ?, 'Admitted')"));
    db::Statement marks = db.prepare(QStringLiteral(
        "INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, s15, s16) "
        "VALUES ('2016-17', ?, ?, 1, 6, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= students; ++i) {
        const QString cls = c.classes.at((i - 1) / kResultClassSize);
        const QString comb = i % 3 == 0 ? QStringLiteral("28293024") : QStringLiteral("28293032");
        student.reset();
        student.bindAll({i, i, QStringLiteral("STUDENT NUMBER %1").arg(i), QStringLiteral("R%1").arg(i, 5, 10, QChar(u'0')),
                         i % 2, categories.at(i % categories.size()), i % 2 ? QStringLiteral("0102") : QStringLiteral("0103"), comb,
                         QStringLiteral("94480%1").arg(i, 5, 10, QChar(u'0'))});
        student.run();
        key.reset();
        key.bindAll({i, cls, (i - 1) % kResultClassSize + 1});
        key.run();
        marks.reset();
        QVariantList values{cls, i};
        for (int s = 0; s < 6; ++s) values << QString::number(20 + (i + s) % 70);
        for (int s = 0; s < 4; ++s) values << (s == 0 ? QVariant() : QVariant(QString::number(10 + (i + s) % 20)));
        marks.bindAll(values);
        marks.run();
    }
    for (const QString& cls : c.classes)
        for (const char* code : {"01", "02", "03", "28", "29", "30", "32", "24"})
            db.exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) VALUES "
                                   "('2016-17', ?, 3, ?, 6, 1, '70', '30')"),
                    {cls, QString::fromLatin1(code)});
    tx.commit();
    if (!photos) return;
    QDir().mkpath(c.app.gPhotoFolder + QStringLiteral("/2016"));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    for (int i = 1; i <= students; i += 2) photo.save(c.app.gPhotoFolder + QStringLiteral("/2016/%1.jpg").arg(i), "JPG");
}

void BM_ResultSheet(benchmark::State& state, exams::ResultSheetMode mode) {
    exams::MarksChoice choice;
    choice.course = 3;
    choice.courseName = QStringLiteral("Science");
    choice.classCode = QStringLiteral("1-A");
    choice.classes = g_result->classes;
    choice.combination = QStringLiteral("-");
    choice.combinationPosition = 0;
    choice.item = 6;
    choice.itemText = QStringLiteral("Annual Examination");
    choice.english = true;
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
    benchmark::Initialize(&argc, argv);
    QuietPrompter quiet;
    ui::setPrompter(&quiet);
    ResultCollege college;
    g_result = &college;
    std::printf("Generating a course of %d students in classes of %d...\n", kResultStudents, kResultClassSize);
    makeResultCollege(college, kResultStudents, false);
    ResultCollege progress;
    g_progress = &progress;
    std::printf("Generating a course of %d students with photos...\n", kProgressStudents);
    makeResultCollege(progress, kProgressStudents, true);
    std::printf("Aims: the statistics pass over the course of 1,000 under 300 ms; the appearance statistics of the\n"
                "course of 1,500 under 500 ms; the progress report of a class of 200 under 200 ms.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_result = nullptr;
    g_progress = nullptr;
    ui::setPrompter(nullptr);
    return 0;
}

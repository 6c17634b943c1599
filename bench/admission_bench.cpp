// The admission window on a generated college of 5,000 students: opening one year's register of
// 2,000 students (the set, the name lists with their Kannada keys, the first display), the
// display of a student per move with a photo and a signature, the name and admission-number
// searches, the admission-number proposal and the save of a student. Aims: the opening under
// 300 ms, a move under 20 ms, each search and the proposal under 50 ms, a save under 20 ms.

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "admission/AdmissionNumber.h"
#include "admission/StudentSet.h"
#include "admission/frmStudents.h"
#include "common/AppState.h"
#include "common/PictureFiles.h"
#include "platform/db/Database.h"
#include "shell/YearMenus.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kStudents = 5000;
constexpr int kYearStudents = 2000;  // admitted in 2012
constexpr int kShownWithPictures = 50;  // the first students of 2012 by name have pictures

benchdb::BenchCollege* g_admission = nullptr;

void makeAdmissionCollege(benchdb::BenchCollege& c) {
    const QString data = c.dir.path();
    c.app.gPhotoFolder = data + QStringLiteral("/Photo");
    c.app.gUserRights = 1;
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, AdmitClass, ext, Name, Hesaru, Sex, DOB, Comb, Lang, "
        "fName, mName, Category, Religion, Caste, District, Taluk, feecode) "
        "VALUES (?, ?, ?, ?, '1', 0, ?, ?, ?, ?, '21222324', '0103', 'Father', 'Mother', 'IIA', 'Hindu', 'Caste', "
        "'Hassan', 'Arsikere', 1)"));
    for (int i = 1; i <= kStudents; ++i) {
        const int year = i <= kYearStudents ? 2012 : 2008 + i % 4;
        QString hesaru;
        for (int k = 0; k < 8; ++k) hesaru += QChar(0xA0 + (i * 7 + k * 13) % 90);
        ins.reset();
        ins.bindAll({i, i, QStringLiteral("%1/%2-13").arg(i, 4, 10, QChar(u'0')).arg(year),
                     QStringLiteral("%1-06-%2").arg(year).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     QStringLiteral("STUDENT %1").arg(i, 5, 10, QChar(u'0')), hesaru, i % 2,
                     QStringLiteral("1996-%1-%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'))});
        ins.run();
    }
    tx.commit();
    const QString folder = pictures::StudentPictureFolder(c.app.gPhotoFolder, data, 2012);
    QDir().mkpath(folder);
    QImage photo(413, 531, QImage::Format_RGB32);  // 3.5 cm by 4.5 cm at 300 dpi
    photo.fill(Qt::gray);
    QImage sign(413, 118, QImage::Format_RGB32);
    sign.fill(Qt::white);
    for (int i = 1; i <= kShownWithPictures; ++i) {
        photo.save(folder + u'/' + pictures::PhotoFileName(i), "JPG");
        sign.save(folder + u'/' + pictures::SignFileName(i), "JPG");
    }
}

void BM_OpenYearRegister(benchmark::State& state) {
    AppState& app = g_admission->app;
    for (auto _ : state) {
        OpenStudentsOfYear(app, 2012, 0, QStringLiteral("Name"));
        auto window = std::make_unique<frmStudents>(app);
        benchmark::DoNotOptimize(window->students().count());
    }
}

void BM_ShowStudentPerMove(benchmark::State& state) {
    AppState& app = g_admission->app;
    OpenStudentsOfYear(app, 2012, 0, QStringLiteral("Name"));
    frmStudents window(app);
    int moves = 0;
    for (auto _ : state) {
        // Within the students that have both pictures.
        if (window.students().position() >= kShownWithPictures) window.cmdMoveFirst->click();
        else window.cmdNext->click();
        ++moves;
    }
    state.counters["moves"] = moves;
}

// The window of the 2012 register, browsing, with its year in the tag.
std::unique_ptr<frmStudents> browsingWindow(AppState& app) {
    OpenStudentsOfYear(app, 2012, 0, QStringLiteral("Name"));
    auto window = std::make_unique<frmStudents>(app);
    window->setProperty("Tag", QStringLiteral("2012"));
    return window;
}

void pressEnter(QWidget* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

void BM_NameSearch(benchmark::State& state) {
    auto window = browsingWindow(g_admission->app);
    for (auto _ : state) {
        // A thousand students of the year, the name lists refilled, the first one shown.
        window->txtEName->setText(QStringLiteral("STUDENT 01%"));
        pressEnter(window->txtEName);
        benchmark::DoNotOptimize(window->students().count());
    }
}

void BM_AdmissionNumberSearch(benchmark::State& state) {
    auto window = browsingWindow(g_admission->app);
    for (auto _ : state) {
        window->txtAdmitNo->setText(QStringLiteral("0150"));
        pressEnter(window->txtAdmitNo);
        benchmark::DoNotOptimize(window->students().count());
    }
}

void BM_AdmissionNumberProposal(benchmark::State& state) {
    db::Database& db = *g_admission->app.gCn;
    for (auto _ : state) benchmark::DoNotOptimize(admission::ProposeAdmissionNumber(db, 2012, 0));
}

void BM_SaveStudent(benchmark::State& state) {
    auto window = browsingWindow(g_admission->app);
    window->cmdEdit->click();
    for (auto _ : state) {
        if (!window->SaveStudentRecord()) state.SkipWithError("the save refused the student");
    }
}

BENCHMARK(BM_OpenYearRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowStudentPerMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionNumberSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionNumberProposal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveStudent)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdb::BenchCollege college;
    g_admission = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a college of %d students...\n", kStudents);
        makeAdmissionCollege(college);
        std::printf("Aims: opening the register of %d students under 300 ms; a move under 20 ms; the name search, the "
                    "admission-number search and the proposal each under 50 ms; a save under 20 ms.\n",
                    kYearStudents);
    });
}

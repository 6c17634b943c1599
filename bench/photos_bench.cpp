// The photo import and the student selection list on a generated college: 2,000 numbered
// photos of 60 KB filed into the photo folder through the import window (repainting between
// files), and the selection list of 2,000 applicants in 3 courses and 8 categories. Aims: at
// least 200 photos per second; the selection list under 1 s.

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "admission/SelectionList.h"
#include "admission/frmPhotoImport.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The number of students, of camera files and of photos counted per import iteration in the rate
// below.
constexpr int kPhotoStudents = 2000;
constexpr int kPhotoBytes = 60 * 1024;

// A generated college plus the path of the camera folder that makePhotoCollege fills and the
// import reads.
struct PhotoCollege : benchdb::BenchCollege {
    QString source;
};

// Set in main before the benchmarks run; the benchmark functions reach the college only through
// it.
PhotoCollege* g_photos = nullptr;

void makePhotoCollege(PhotoCollege& c) {
    const QString data = c.dir.path();
    c.app.gPhotoFolder = data + QStringLiteral("/Photo");
    c.app.gAcademicYear = QStringLiteral("2012-13");
    c.app.gCollegeName = QStringLiteral("Generated PU College");
    db::Database& db = *c.app.gCn;
    // The insert below names slno, so the column is added only where the schema lacks it.
    if (!db.columnExists(QStringLiteral("Students"), QStringLiteral("slno")))
        db.exec(QStringLiteral("ALTER TABLE Students ADD COLUMN slno INTEGER"));
    // One transaction covers the table resets and all 2,000 inserts, committed once at the end.
    db::Transaction tx(db);
    db.execScript(QStringLiteral(
        "DELETE FROM Schemes; DELETE FROM Category; UPDATE MSSysInfo SET F24 = 1 WHERE ID = 1;"
        "INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Arts', 1, '11121314', 120), "
        "('Commerce', 2, '31323334', 160), ('Science', 3, '21222324', 200);"
        "INSERT INTO Category (Category_Code, Category_Name, Reservation) VALUES (1, 'SC', 15), (2, 'ST', 3), "
        "(3, 'I', 4), (4, 'IIA', 15), (5, 'IIB', 4), (6, 'IIIA', 4), (7, 'IIIB', 5), (8, 'General', 50);"));
    // Listed in the order of Category_Code 1 to 8; a student takes categories[i % 8], so student 1
    // is ST and student 8 is SC.
    const QStringList categories = {QStringLiteral("SC"), QStringLiteral("ST"), QStringLiteral("I"), QStringLiteral("IIA"),
                                    QStringLiteral("IIB"), QStringLiteral("IIIA"), QStringLiteral("IIIB"), QStringLiteral("General")};
    // Prepared once and reset before each row's bindings.
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, slno, AdmitDate, ext, Name, Core, Category, MO, MM, AdmType) "
        "VALUES (?, ?, ?, ?, '2012-06-01', 0, ?, ?, ?, ?, 600, ?)"));
    for (int i = 1; i <= kPhotoStudents; ++i) {
        ins.reset();
        // Student 10, for example, gets AdmitNo "0010/2012-13", Core 2, category I, MO 200 + 370 =
        // 570 out of MM 600, and AdmType 1, as every tenth student does.
        ins.bindAll({i, i, QStringLiteral("%1/2012-13").arg(i, 4, 10, QLatin1Char('0')), i,
                     QStringLiteral("Student %1").arg(i), 1 + i % 3, categories[i % categories.size()],
                     200 + (i * 37) % 400, i % 10 == 0 ? 1 : 0});
        ins.run();
    }
    tx.commit();

    // The camera folder: one 60 KB file per student, named by admission serial.
    c.source = data + QStringLiteral("/camera");
    QDir().mkpath(c.source);
    // One buffer of random bytes is written to every file, so all photos share the same content.
    QByteArray bytes(kPhotoBytes, Qt::Uninitialized);
    for (char& b : bytes) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    // The first two bytes are the ones that open a JPEG file.
    bytes[0] = '\xFF';
    bytes[1] = '\xD8';
    for (int i = 1; i <= kPhotoStudents; ++i) {
        // File 7, for example, is named 0007.jpg after its serial; a file that fails to open is
        // skipped.
        QFile f(c.source + QStringLiteral("/%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

void BM_PhotoImport(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying the photo folder outside the timing means that each iteration files all 2,000
        // photos afresh.
        QDir(g_photos->app.gPhotoFolder).removeRecursively();
        state.ResumeTiming();
        // The window is built inside the loop, so its construction and showing are timed with the
        // import.
        frmPhotoImport w(g_photos->app);
        w.show();
        w.Dir1Change(g_photos->source);
        w.lstImport->setCurrentIndex(0);
        w.lstAdmReg->setCurrentIndex(0);
        w.chkOverWrite->setChecked(true);
        w.cmdImport->click();
    }
    // As a rate, the photos of all iterations divided by the time, so two iterations count 4,000
    // photos.
    state.counters["photos/s"] =
        benchmark::Counter(static_cast<double>(kPhotoStudents) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SelectionList(benchmark::State& state) {
    for (auto _ : state) admission::BuildSelectionList(g_photos->app);
}

BENCHMARK(BM_PhotoImport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SelectionList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless QT_QPA_PLATFORM is already set, so that the window can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PhotoCollege college;
    g_photos = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating a college of %d students with a photo each...\n", kPhotoStudents);
        makePhotoCollege(college);
        std::printf("Aims: at least 200 photos per second; the selection list of %d applicants under 1 s.\n", kPhotoStudents);
    });
}

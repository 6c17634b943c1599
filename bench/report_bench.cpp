// Lays out the admission register of a generated college of 5,000 students, without photos and
// with a photo for every student, and writes it as a PDF; beside it, the time to read the same
// rows with one SQL query. Prints records per second for the layout (aim: 20,000 without
// photos) and pages per second for the PDF (aim: 50).

#include "platform/db/Database.h"
#include "platform/report/PagePainter.h"
#include "reports/ReportOpening.h"
#include "common/AppState.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kStudents = 5000;

struct College {
    QTemporaryDir dir;
    AppState app;
    QString photoFolder;
};

College* g_college = nullptr;

void makeCollege(College& c) {
    const QString data = c.dir.path();
    QFile::copy(QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR "/sysinc.dat"), data + QStringLiteral("/pua"));
    c.app.gCn = db::Database::open(data + QStringLiteral("/pua"), TARNEVA_BENCH_DB_KEY);
    c.app.gDataFolder = data;
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegePlace = QStringLiteral("Tarikere");
    c.app.gCollegeCode = QStringLiteral("PU0412");
    c.photoFolder = data + QStringLiteral("/Photo");
    db::Database& db = *c.app.gCn;
    db.exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 1, '06070809', 'PCMB'), "
                           "('Arts', 2, '14151617', 'HEPS'), ('Commerce', 3, '10111213', 'EBAC')"));
    QImage logo(120, 120, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    logo.save(data + QStringLiteral("/LOGO.JPG"));

    QImage photo(150, 190, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");

    db::Transaction tx(db);
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, AdmitClass, ext, Name, Sex, DOB, Core, Comb, fName, mName, "
        "Category, Religion, Caste, BirthPlace, pAdd, pPhone, LastSchool) "
        "VALUES (?, ?, ?, ?, '1', 0, ?, ?, ?, ?, ?, 'Father Name', 'Mother Name', 'IIA', 'Hindu', 'Caste', "
        "'Tarikere', 'Main Road, Tarikere', '9480012345', 'GHS Tarikere')"));
    for (int i = 1; i <= kStudents; ++i) {
        const int year = 2008 + i % 5;
        ins.reset();
        ins.bindAll({i, i, QString::number(i), QStringLiteral("%1-06-%2").arg(year).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     QStringLiteral("STUDENT NUMBER %1").arg(i), i % 2,
                     QStringLiteral("1996-%1-%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     1 + i % 3, i % 3 == 0 ? QStringLiteral("06070809") : QStringLiteral("14151617")});
        ins.run();
        const QString folder = c.photoFolder + QStringLiteral("/%1").arg(year);
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/%1.JPG").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
    }
    tx.commit();
}

std::unique_ptr<ReportOpening> openRegister(bool photos) {
    College& c = *g_college;
    c.app.gPhotoFolder = photos ? c.photoFolder : c.dir.path() + QStringLiteral("/NoPhotos");
    auto o = std::make_unique<ReportOpening>(c.app, QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR), QStringLiteral("Nudi 01 e"));
    o->openTemplate(QStringLiteral("AdmReg.rpt"));
    o->bindPageHeader(true);
    o->bindDetails(QStringLiteral("D"), true);
    o->setParameter(QStringLiteral("Razuvo"), QStringLiteral("Government PU College, Tarikere"));
    o->setParameter(QStringLiteral("cod"), QStringLiteral("PU0412"));
    return o;
}

void BM_QueryRows(benchmark::State& state) {
    auto o = openRegister(false);
    const QString sql = o->report()->tmpl().data.query;
    qint64 rows = 0;
    for (auto _ : state) {
        db::Statement st = g_college->app.gCn->prepare(sql);
        const int n = st.columnCount();
        while (st.step()) {
            for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(st.value(i));
            ++rows;
        }
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void layout(benchmark::State& state, bool photos) {
    auto o = openRegister(photos);
    qint64 records = 0, pages = 0;
    for (auto _ : state) {
        const report::PageModel m = o->layout();
        records += m.records;
        pages += m.pageCount();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
}

void BM_LayoutWithoutPhotos(benchmark::State& state) { layout(state, false); }
void BM_LayoutWithPhotos(benchmark::State& state) { layout(state, true); }

void pdf(benchmark::State& state, bool photos) {
    auto o = openRegister(photos);
    const report::PageModel m = o->layout();
    const QString path = g_college->dir.path() + QStringLiteral("/register.pdf");
    qint64 pages = 0;
    for (auto _ : state) {
        report::exportPdf(m, path);
        pages += m.pageCount();
    }
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

void BM_PdfWithoutPhotos(benchmark::State& state) { pdf(state, false); }
void BM_PdfWithPhotos(benchmark::State& state) { pdf(state, true); }

BENCHMARK(BM_QueryRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWithoutPhotos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWithPhotos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfWithoutPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PdfWithPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    College college;
    g_college = &college;
    std::printf("Generating a college of %d students...\n", kStudents);
    makeCollege(college);
    std::printf("Aims: layout at least 20000 records/s without photos; PDF at least 50 pages/s.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_college = nullptr;
    return 0;
}

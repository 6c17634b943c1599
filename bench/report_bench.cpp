// The admission register of a generated college of 5,000 students (1,250 pages), without photos
// and with a photo for every student, as the admission window stores them: a distinct,
// photo-like JPEG of 413 x 531 pixels and about 70 KB each. Measures:
//   - the layout alone (aim: 20,000 records/s without photos) and the PDF alone (aim: 50 pages/s);
//   - opening the preview: from the report procedure's call to page 1 painted offscreen,
//     including the query and the layout of every page (aim: within 1 s);
//   - layout + PDF with photos against the same without (aim: 2x) and the PDF's size (aim:
//     below 150 MB);
//   - the peak resident memory of the process, which runs the photo cases (aim: below 400 MB).
// Built by scripts/test, run by hand: build/bench/report_bench

#include "BenchDatabase.h"

#include "BenchPhotos.h"

#include "platform/db/Database.h"
#include "platform/report/PagePainter.h"
#include "reports/ReportOpening.h"
#include "reports/ReportSeams.h"
#include "reports/ReportViewer.h"
#include "reports/frmRepBase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The student count sets how many rows are inserted and photos written, and divides the total
// photo bytes for the average printed in main.
constexpr int kStudents = 5000;
constexpr QSize kPhotoSize(413, 531);  // 3.5 x 4.5 cm at 300 dpi

// Adds to the bench college the folder that the photos are written under and their total size in
// bytes, which writePhotos records.
struct College : benchdb::BenchCollege {
    QString photoFolder;
    qint64 photoBytes = 0;
};

// Set in main before any benchmark runs and cleared after they all finish; every benchmark
// dereferences it, so none may run outside that span.
College* g_college = nullptr;

// Writes one JPEG at quality 88 per index the callback receives, under a year folder chosen by the
// same 2008 + i % 5 rule as the admission date; index 7 goes to Photo/2010/7.JPG.
void writePhotos(College& c) {
    c.photoBytes = WritePhotoLikeJpegs(kStudents, kPhotoSize, 88, [&c](int i) {
        return c.photoFolder + QStringLiteral("/%1/%2.JPG").arg(2008 + i % 5).arg(i);
    });
}

// Fills the bench database: it sets the college identity, inserts three schemes, saves a plain
// logo, inserts every student in one transaction, then creates the year folders and writes the
// photos.
void makeCollege(College& c) {
    const QString data = c.dir.path();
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

    // The transaction is committed only after the last of the 5,000 inserts, so all of them go in
    // as one batch.
    db::Transaction tx(db);
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, AdmitClass, ext, Name, Sex, DOB, Core, Comb, fName, mName, "
        "Category, Religion, Caste, BirthPlace, pAdd, pPhone, LastSchool) "
        "VALUES (?, ?, ?, ?, '1', 0, ?, ?, ?, ?, ?, 'Father Name', 'Mother Name', 'IIA', 'Hindu', 'Caste', "
        "'Tarikere', 'Main Road, Tarikere', '9480012345', 'GHS Tarikere')"));
    for (int i = 1; i <= kStudents; ++i) {
        const int year = 2008 + i % 5;
        // The one prepared statement is reused for every row, so it is reset before each new
        // binding.
        ins.reset();
        // Values bind in placeholder order: ID, sid, AdmitNo, AdmitDate, Name, Sex, DOB, Core,
        // Comb. For i = 7 that is AdmitDate 2010-06-08, DOB 1996-08-08, Sex 1, Core 2 and Comb
        // 14151617; only students with i % 3 == 0 get Core 1 and Comb 06070809.
        ins.bindAll({i, i, QString::number(i), QStringLiteral("%1-06-%2").arg(year).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     QStringLiteral("STUDENT NUMBER %1").arg(i), i % 2,
                     QStringLiteral("1996-%1-%2").arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                     1 + i % 3, i % 3 == 0 ? QStringLiteral("06070809") : QStringLiteral("14151617")});
        ins.run();
    }
    tx.commit();
    // The five folders cover every year that 2008 + i % 5 can give, and they are made before
    // writePhotos so each photo path has a folder.
    for (int year = 2008; year <= 2012; ++year) QDir().mkpath(c.photoFolder + QStringLiteral("/%1").arg(year));
    writePhotos(c);
}

// Without photos the photo folder becomes a NoPhotos path under the data folder that this file
// never creates.
void usePhotos(bool photos) {
    College& c = *g_college;
    c.app.gPhotoFolder = photos ? c.photoFolder : c.dir.path() + QStringLiteral("/NoPhotos");
}

// Chooses the photo folder before the opening is built, then loads AdmReg.rpt, binds the page
// header and the D details, and sets the two parameters; the caller owns the returned opening.
std::unique_ptr<ReportOpening> openRegister(bool photos) {
    usePhotos(photos);
    College& c = *g_college;
    auto o = std::make_unique<ReportOpening>(c.app, QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR), QStringLiteral("Nudi 01 e"));
    o->openTemplate(QStringLiteral("AdmReg.rpt"));
    o->bindPageHeader(true);
    o->bindDetails(QStringLiteral("D"), true);
    o->setParameter(QStringLiteral("Razuvo"), QStringLiteral("Government PU College, Tarikere"));
    o->setParameter(QStringLiteral("cod"), QStringLiteral("PU0412"));
    return o;
}

// Reads the VmHWM line, which is in kB: "VmHWM:   123456 kB" becomes "123456 kB" after the label
// and trimming, and its first word gives 123456. Returns -1 when the file cannot be opened or
// holds no such line.
qint64 peakResidentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Runs the template's own query, reads every column of every row, and counts rows across all
// iterations so that the rate counter gives rows per second.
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

// Lays out the whole register in each iteration; records become a rate, and pages are averaged per
// iteration.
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

// The layout is done once, before the loop, so only the export is timed; each iteration overwrites
// the same file.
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

// The register opened as the user opens it: the report procedure of a new report window, up
// to its first page painted in the viewer.
void BM_PreviewPageOne(benchmark::State& state) {
    // The seams are replaced with empty functions for this case and restored by resetSeams after
    // the loop; grabbing the viewport makes it paint, and the counter keeps the value from the
    // last iteration.
    usePhotos(true);
    reports::seams().show = [](frmRepBase&, bool) {};
    reports::seams().showProgress = [] {};
    reports::seams().hideProgress = [] {};
    int pages = 0;
    for (auto _ : state) {
        frmRepBase window(g_college->app);
        window.resize(1000, 800);
        window.AdmReg(0);
        window.show();
        const QImage shown = window.viewer()->viewport()->grab().toImage();
        benchmark::DoNotOptimize(shown.constBits());
        pages = window.viewer()->paintedPages().value(0);
        if (window.viewer()->pageCount() == 0) state.SkipWithError("the register has no pages");
    }
    state.counters["first page painted"] = pages;
    reports::resetSeams();
}

// Layout and PDF together, as an export of the register does them.
double g_layoutPdfSeconds[2] = {0, 0};
// Both arrays are indexed by the photos flag, 0 without and 1 with; layoutAndPdf fills them and
// main compares them.
qint64 g_pdfBytes[2] = {0, 0};

// Times layout and export together with its own timer, keeping the last iteration's seconds; the
// file name carries the flag, so the PDFs of both cases stay separate for their sizes.
void layoutAndPdf(benchmark::State& state, bool photos) {
    auto o = openRegister(photos);
    const QString path = g_college->dir.path() + QStringLiteral("/register-%1.pdf").arg(photos);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const report::PageModel m = o->layout();
        report::exportPdf(m, path);
        g_layoutPdfSeconds[photos] = t.nsecsElapsed() / 1e9;
    }
    g_pdfBytes[photos] = QFileInfo(path).size();
    state.counters["PDF MB"] = g_pdfBytes[photos] / 1e6;
}

void BM_LayoutAndPdfWithoutPhotos(benchmark::State& state) { layoutAndPdf(state, false); }
void BM_LayoutAndPdfWithPhotos(benchmark::State& state) { layoutAndPdf(state, true); }

BENCHMARK(BM_QueryRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWithoutPhotos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutWithPhotos)->Unit(benchmark::kMillisecond);
// Each export case runs once and the preview three times, so the cost of the export itself is not
// repeated.
BENCHMARK(BM_PdfWithoutPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PdfWithPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PreviewPageOne)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LayoutAndPdfWithoutPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayoutAndPdfWithPhotos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller has chosen one, so the benchmark runs without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARNEVA_PROGRAM_DIR", TARNEVA_BENCH_PROGRAM_DIR);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The college lives on main's stack, and g_college points at it only until it is cleared
    // before return.
    College college;
    g_college = &college;
    std::printf("Generating a college of %d students with photos...\n", kStudents);
    makeCollege(college);
    std::printf("Photos: %d of %dx%d px, %.1f KB on average.\n", kStudents, kPhotoSize.width(), kPhotoSize.height(),
                college.photoBytes / 1024.0 / kStudents);
    // The first layout in a process pays a one-time font set-up; it is not what is measured.
    openRegister(false)->layout();
    std::printf("Aims: layout at least 20000 records/s without photos; PDF at least 50 pages/s; page 1 of the\n"
                "preview within 1 s; layout + PDF with photos at most 2x without; PDF below 150 MB; peak\n"
                "resident memory below 400 MB.\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The comparison is printed only if both layoutAndPdf cases ran, for example under a filter;
    // 3.0 s without and 6.0 s with prints 2.0x.
    if (g_layoutPdfSeconds[0] > 0 && g_layoutPdfSeconds[1] > 0)
        std::printf("Layout + PDF: %.2f s without photos, %.2f s with photos (%.1fx); PDF %.1f MB without, %.1f MB with.\n",
                    g_layoutPdfSeconds[0], g_layoutPdfSeconds[1], g_layoutPdfSeconds[1] / g_layoutPdfSeconds[0],
                    g_pdfBytes[0] / 1e6, g_pdfBytes[1] / 1e6);
    // Read after every benchmark has run; an unreadable status gives -1 kB, which prints as -0 MB.
    std::printf("Peak resident memory: %.0f MB\n", peakResidentKb() / 1024.0);
    g_college = nullptr;
    return 0;
}

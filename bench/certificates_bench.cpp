// Identity cards of the certificates window for 1,000 selected students of a generated
// college, each with a photo-like JPEG of about 50 KB in the photo folder. Measures:
//   - the layout of the 125 pages of cards, each photo found through its folder's listing
//     (aim: under 3 s);
//   - the PDF of the laid-out cards, each photo decoded once at the size of its frame
//     (QImageReader::setScaledSize), printed as cards per second beside the layout.
// Built by scripts/test, run by hand: build/bench/certificates_bench
#include "BenchDatabase.h"
#include "BenchRun.h"

#include "BenchPhotos.h"

#include "platform/db/Database.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PictureCache.h"
#include "records/Certificates.h"
#include "reports/ReportOpening.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Number of students, cards and photos. The layout benchmark checks it against the laid-out record
// count, and it is the divisor for decodes per card and the photo average.
constexpr int kCards = 1000;
// Pixel size of each generated photo. The photo writer gets it with JPEG quality 92, and main
// prints it.
constexpr QSize kPhotoSize(350, 450);

// Adds the card students' IDs, in insertion order, for the certificate choice. It also holds the
// total bytes of the written photos, which main averages per photo.
struct CardCollege : benchdb::BenchCollege {
    QVector<qint32> students;
    qint64 photoBytes = 0;
};

// Set by main before any benchmark runs; both benchmarks read the college through it.
CardCollege* g_cards = nullptr;

void makeCardCollege(CardCollege& c) {
    c.app.gPhotoFolder = c.dir.filePath(QStringLiteral("Photo"));
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegeAddress = QStringLiteral("B H Road");
    c.app.gCollegeCode = QStringLiteral("PU0412");
    db::Database& db = *c.app.gCn;
    // One transaction around the 1,000 inserts, committed before any photo is written.
    db::Transaction tx(db);
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, ext, Name, fName, DOB, Core, Comb, pAdd, pPhone) "
        "VALUES (?, ?, ?, ?, 0, ?, 'Father Name', '1996-03-15', 1, 'PCMB', 'Main Road, Tarikere', '9480012345')"));
    for (int i = 1; i <= kCards; ++i) {
        ins.reset();
        // The admission year is 2010 + i % 3, so student 4 gets 2011-06-01. The photo path below
        // uses the same rule, so photo 4 goes to Photo/2011/4.jpg.
        ins.bindAll({i, i, QString::number(i), QStringLiteral("%1-06-01").arg(2010 + i % 3),
                     QStringLiteral("STUDENT NUMBER %1").arg(i)});
        ins.run();
        c.students << i;
    }
    tx.commit();
    // The three year folders must exist before the writer puts files into them.
    for (int year = 2010; year <= 2012; ++year) QDir().mkpath(c.app.gPhotoFolder + QStringLiteral("/%1").arg(year));
    c.photoBytes = WritePhotoLikeJpegs(kCards, kPhotoSize, 92, [&c](int i) {
        return c.app.gPhotoFolder + QStringLiteral("/%1/%2.jpg").arg(2010 + i % 3).arg(i);
    });
}

// Shared by both benchmarks, so the PDF benchmark exports the same card layout that the first one
// times: Science, 2012-13, all 1,000 students.
report::PageModel layOutCards(ReportOpening& opening) {
    records::CertificateChoice choice;
    choice.course = QStringLiteral("Science");
    choice.academicYear = QStringLiteral("2012-13");
    choice.students = g_cards->students;
    records::OpenIdentityCards(opening, g_cards->app, choice);
    return opening.layout();
}

void BM_IdentityCardLayout(benchmark::State& state) {
    for (auto _ : state) {
        // A new opening on each pass, so every layout starts from nothing.
        ReportOpening opening(g_cards->app, QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR), QStringLiteral("Nudi 01 e"));
        const report::PageModel pages = layOutCards(opening);
        // A count other than 1,000 marks the run as failed, not just slow.
        if (pages.records != kCards) state.SkipWithError("not every card laid out");
        benchmark::DoNotOptimize(pages.pageCount());
    }
    // An iteration-invariant rate: 1,000 × iterations ÷ total time. For example, 1.6 s per layout
    // gives 625 cards/s.
    state.counters["cards/s"] = benchmark::Counter(kCards, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_IdentityCardPdf(benchmark::State& state) {
    // The layout is done once, outside the loop, so only the export is timed.
    ReportOpening opening(g_cards->app, QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR), QStringLiteral("Nudi 01 e"));
    const report::PageModel pages = layOutCards(opening);
    const QString pdf = g_cards->dir.path() + QStringLiteral("/cards.pdf");
    qint64 decodes = 0;
    for (auto _ : state) {
        // Emptying the shared cache makes each export decode its photos again instead of reusing
        // the last pass's images.
        report::PictureCache::shared().clear();
        report::exportPdf(pages, pdf);
        decodes = report::PictureCache::shared().decodes();
    }
    state.counters["cards/s"] = benchmark::Counter(kCards, benchmark::Counter::kIsIterationInvariantRate);
    // Uses the decode count from the last pass. For example, 1,000 decodes give 1.0, one decode
    // per card.
    state.counters["decodes/card"] = static_cast<double>(decodes) / kCards;
    // The size of the last exported file, in MiB (1,048,576 bytes).
    state.counters["PDF MB"] = QFileInfo(pdf).size() / 1048576.0;
}

}  // namespace

BENCHMARK(BM_IdentityCardLayout)->Unit(benchmark::kMillisecond);
// A fixed two exports, each a full PDF of all the cards.
BENCHMARK(BM_IdentityCardPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // Only sets the offscreen platform when none is given, so a caller's choice stands.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CardCollege college;
    g_cards = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating %d students with photos...\n", kCards);
        makeCardCollege(college);
        // Average photo size is total bytes ÷ 1024 ÷ 1,000. For example, 51,200,000 bytes print as
        // 50.0 KB.
        std::printf("Photos: %d of %dx%d px, %.1f KB on average.\n", kCards, kPhotoSize.width(), kPhotoSize.height(),
                    college.photoBytes / 1024.0 / kCards);
        std::printf("Aim: the layout of %d identity cards under 3 s; each photo decoded once for the PDF.\n", kCards);
    });
}

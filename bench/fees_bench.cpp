// The receipt book over 20,000 receipts of two academic years: the all-students book refilled
// (query and list), and the number of a new receipt. Aims: the refill under 200 ms, the number
// under 5 ms.

#include "BenchDatabase.h"
#include "BenchRun.h"

#include "fees/FeeBook.h"
#include "fees/FeeReceipts.h"
#include "fees/frmFeeReciept.h"
#include "platform/db/Database.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kReceipts = 20000;

// Set by main before RunBenchmarks.
benchdb::BenchCollege* g_fees = nullptr;

void makeFeeCollege(benchdb::BenchCollege& c) {
    // The current year that the new-receipt-number benchmark asks about.
    c.app.gAcademicYear = QStringLiteral("2016-17");
    db::Database& db = *c.app.gCn;
    db::Transaction tx(db);
    db::Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO feereciept (studentid, feecode, recieptno, recieptdate, recieptlabel, amount, remarks, accyear, status) "
        "VALUES (?, 1, ?, ?, ?, 1500, 'By cash', ?, ?)"));
    for (int i = 1; i <= kReceipts; ++i) {
        // The second half is 2016-17, and its numbers restart: i = 10,001 is receipt 1. So each
        // year has receipts 1 to 10,000.
        const bool current = i > kReceipts / 2;
        const int number = current ? i - kReceipts / 2 : i;
        ins.reset();
        // Date fields come from i. For i = 12,345: month 1 + 9 = 10, day 1 + 25 = 26, minute 45,
        // year 2016. That gives "2016-10-26 10:45:00". Student is 1 + i % 5000, and status cycles
        // 1 to 3.
        ins.bindAll({1 + i % 5000, number,
                     QStringLiteral("%1-%2-%3 10:%4:00")
                         .arg(current ? 2016 : 2015)
                         .arg(1 + i % 12, 2, 10, QChar(u'0'))
                         .arg(1 + i % 28, 2, 10, QChar(u'0'))
                         .arg(i % 60, 2, 10, QChar(u'0')),
                     QStringLiteral("Mr. STUDENT %1\nS/o FATHER\n1 Year - Science").arg(i),
                     current ? QStringLiteral("2016-17") : QStringLiteral("2015-16"), 1 + i % 3});
        ins.run();
    }
    tx.commit();
}

void BM_RefillAllStudentsBook(benchmark::State& state) {
    // The form is built once; only refilling its book is timed.
    frmFeeReciept book(g_fees->app);
    for (auto _ : state) book.LoadRecieptBook();
}

void BM_BookQuery(benchmark::State& state) {
    // Times the book query alone, so set beside the refill above it shows how much the list adds.
    for (auto _ : state)
        benchmark::DoNotOptimize(fees::LoadBook(*g_fees->app.gCn, 0, fees::BookFilter::All, QDate(), QDate()));
}

void BM_NewReceiptNumber(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fees::NextReceiptNumber(*g_fees->app.gCn, g_fees->app.gAcademicYear));
}

BENCHMARK(BM_RefillAllStudentsBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewReceiptNumber)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Only sets the offscreen platform when none is given; the form needs a QApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchdb::BenchCollege college;
    g_fees = &college;
    return benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating %d receipts...\n", kReceipts);
        makeFeeCollege(college);
        std::printf("Aims: the all-students book refilled under 200 ms; the number of a new receipt under 5 ms.\n");
    });
}

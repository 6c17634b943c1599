// The receipt book: its rows by student and date, the pickers' range, the statements' selection
// formulas, and the window's modes, filters, Details, New and Print; one printed receipt read
// back from its PDF.

#include "FeesFixture.h"
#include "fees/FeeBook.h"
#include "fees/FeeReceipts.h"
#include "fees/frmFee.h"
#include "fees/frmFeeReciept.h"
#include "platform/ui/DateBox.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"
#include "TemplateDatabase.h"
#include "WaitFor.h"

#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace fees;
using fees_test::FeesTest;

namespace {

// Four receipts with known ids, plus a hook that logs each report shown as "template formula N
// records".
class FeeBookTest : public FeesTest {
protected:
    void SetUp() override {
        FeesTest::SetUp();
        // Two receipts on one day at different times, one a day later, one of another year and
        // another student.
        a_ = addReceipt(1, QStringLiteral("2016-17"), kSaved, QStringLiteral("2016-08-01 08:05:00"), 5, 100);
        b_ = addReceipt(2, QStringLiteral("2016-17"), kPaid, QStringLiteral("2016-08-01 23:59:59"), 6, 250.5);
        c_ = addReceipt(3, QStringLiteral("2016-17"), kCanceled, QStringLiteral("2016-08-02 00:00:00"), 5, 300);
        // Status 7 is none of the named ones; the book must show it as Canceled.
        d_ = addReceipt(1, QStringLiteral("2015-16"), 7, QStringLiteral("2015-07-10 12:00:00"), 5, 50);
        // The formula is "-" when the window has no report; the record count comes from the
        // report's own pages, and onShow_ then lets a test act on the window.
        reports::seams().show = [this](frmRepBase& w, bool) {
            shown_ << QStringLiteral("%1 %2 %3 records")
                          .arg(w.opening().templateName(),
                               w.opening().report() ? w.opening().report()->selectionFormula() : QStringLiteral("-"))
                          .arg(w.pages().records);
            if (onShow_) onShow_(w);
        };
    }
    void TearDown() override { reports::resetSeams(); }

    // Keeps row order, so comparisons check the ordering too.
    QList<qint32> ids(const std::vector<BookRow>& rows) {
        QList<qint32> out;
        for (const BookRow& r : rows) out << r.id;
        return out;
    }
    QStringList listRow(frmFeeReciept* w, int row) {
        auto* list = namedChild<QTreeWidget>(w, "ListView1");
        QStringList out;
        // Seven columns: sl, number, date, to, amount, remarks and status.
        for (int c = 0; c < 7; ++c) out << list->topLevelItem(row)->text(c);
        return out;
    }

    qint32 a_ = 0, b_ = 0, c_ = 0, d_ = 0;
    QStringList shown_;
    std::function<void(frmRepBase&)> onShow_;
};

TEST_F(FeeBookTest, RowsByStudentAndDay) {
    const QDate first(2016, 8, 1), second(2016, 8, 2);
    struct Case {
        qint32 student;
        BookFilter filter;
        QDate from, to;
        QList<qint32> expected;
    } cases[] = {
        {0, BookFilter::All, {}, {}, {a_, b_, c_, d_}},
        {5, BookFilter::All, {}, {}, {a_, c_, d_}},
        {0, BookFilter::OfDate, first, {}, {a_, b_}},
        {5, BookFilter::OfDate, first, {}, {a_}},
        {0, BookFilter::Between, first, second, {a_, b_, c_}},
        {0, BookFilter::Between, second, second, {c_}},
        {0, BookFilter::Between, second, first, {}},
        {5, BookFilter::Between, QDate(2015, 1, 1), first, {a_, d_}},
    };
    // Student 0 means every student. OfDate uses only from. Between includes both days whole, so b
    // at the end of the day stays with a, and c at midnight belongs only to the next day; a from
    // after to gives nothing. The expected lists also fix row order, which is not by date, since
    // d, the earliest receipt, comes last.
    for (const Case& c : cases)
        EXPECT_EQ(ids(LoadBook(db(), c.student, c.filter, c.from, c.to)), c.expected)
            << c.student << " " << static_cast<int>(c.filter) << " " << c.from.toString().toStdString();

    // rows[1] is b: the number is padded to four digits, the date has an abbreviated month, the
    // amount has two decimals, remarks are empty, and the status is shown as text.
    const std::vector<BookRow> rows = LoadBook(db(), 0, BookFilter::All, {}, {});
    EXPECT_EQ((QStringList{rows[1].sl, rows[1].number, rows[1].date, rows[1].to, rows[1].amount, rows[1].remarks,
                           rows[1].status}),
              (QStringList{"2", "0002", "01-Aug-2016", "Receipt 2", "250.50", "", "Paid"}));
    EXPECT_EQ(rows[2].status, QStringLiteral("Canceled"));
    EXPECT_EQ(rows[3].status, QStringLiteral("Canceled")) << "any other status";

    // The pickers' range runs from the earliest receipt's day to the latest's; with no receipts
    // the optional is empty.
    EXPECT_EQ(ReceiptDateRange(db()), std::make_pair(QDate(2015, 7, 10), second));
    db().exec(QStringLiteral("DELETE FROM feereciept"));
    EXPECT_FALSE(ReceiptDateRange(db()));
}

TEST_F(FeeBookTest, StatementFormulasByItemAndFilter) {
    const QDate from(2016, 8, 1), to(2016, 8, 2);
    const QString year = QStringLiteral("{feereciept.accyear}='2016-17'");
    struct Case {
        int status;
        BookFilter filter;
        QDate to;
        QString formula;
    } cases[] = {
        {1, BookFilter::All, to, year + " AND {feereciept.status}=1"},
        {3, BookFilter::OfDate, to, year + " AND {feereciept.status}=3 AND CDate({feereciept.recieptdate})=#01/Aug/2016#"},
        {0, BookFilter::Between, to,
         year + " AND CDate({feereciept.recieptdate})>=#01/Aug/2016# AND CDate({feereciept.recieptdate})<=#02/Aug/2016#"},
        {2, BookFilter::Between, from, year + " AND {feereciept.status}=2 AND CDate({feereciept.recieptdate})=#01/Aug/2016#"},
    };
    // Status 0 adds no status term, and OfDate compares with from alone. Between with to equal to
    // from collapses to a single-day test, as in the last case. Dates are written dd/MMM/yyyy
    // between "#", and the year term always comes first.
    for (const Case& c : cases) EXPECT_EQ(StatementFormula(QStringLiteral("2016-17"), c.status, c.filter, from, c.to), c.formula);
}

TEST_F(FeeBookTest, AllStudentsBookFiltersAndStatements) {
    // Built without a student, the book lists all four receipts of every year.
    frmFeeReciept w(app_);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Reciept Book"));
    auto* list = namedChild<QTreeWidget>(&w, "ListView1");
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(listRow(&w, 0), (QStringList{"1", "0001", "01-Aug-2016", "Receipt 1", "100.00", "", "Saved"}));
    auto* filter = namedChild<QComboBox>(&w, "lstFilter");
    auto* from = namedChild<ui::DateBox>(&w, "dtpFrom");
    auto* to = namedChild<ui::DateBox>(&w, "dtpTo");
    EXPECT_EQ(filter->currentText(), QStringLiteral("All"));
    EXPECT_FALSE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());

    // activate sets the pickers' limits from ReceiptDateRange.
    w.activate();
    EXPECT_EQ(from->minimumDate(), QDate(2015, 7, 10));
    EXPECT_EQ(to->maximumDate(), QDate(2016, 8, 2));
    from->setDate(QDate(2016, 8, 1));
    // Index 1 is OfDate: only From is enabled, and the list refilters at once to the two receipts
    // of that day.
    filter->setCurrentIndex(1);
    EXPECT_TRUE(from->isEnabled());
    EXPECT_FALSE(to->isEnabled());
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // Index 2 is Between; setting To then refilters to three receipts.
    filter->setCurrentIndex(2);
    EXPECT_TRUE(to->isEnabled());
    to->setDate(QDate(2016, 8, 2));
    EXPECT_EQ(list->topLevelItemCount(), 3);

    // The statements of the current year select through the engine; each item its own.
    w.findChild<QAction*>(QStringLiteral("mnuBillPaid_2"))->trigger();
    w.findChild<QAction*>(QStringLiteral("mnuBillCum"))->trigger();
    from->setDate(QDate(2016, 8, 2));
    w.findChild<QAction*>(QStringLiteral("mnuBillPaid_3"))->trigger();
    to->setDate(QDate(2016, 8, 1));
    w.findChild<QAction*>(QStringLiteral("mnuBillPaid_1"))->trigger();
    const QString year = QStringLiteral("{feereciept.accyear}='2016-17'");
    const QString range = QStringLiteral(" AND CDate({feereciept.recieptdate})>=#01/Aug/2016# AND "
                                         "CDate({feereciept.recieptdate})<=#02/Aug/2016#");
    // The From-after-To range is passed to the report unchanged and selects no record there
    // either.
    EXPECT_EQ(shown_.join(u'\n').toStdString(), (QStringList{
                          "feepayment.rpt " + year + " AND {feereciept.status}=2" + range + " 1 records",
                          "feestatement.rpt " + year + range + " 3 records",
                          "feepayment.rpt " + year + " AND {feereciept.status}=3 AND CDate({feereciept.recieptdate})=#02/Aug/2016# 1 records",
                          "feepayment.rpt " + year + " AND {feereciept.status}=1 AND CDate({feereciept.recieptdate})>=#02/Aug/2016# "
                              "AND CDate({feereciept.recieptdate})<=#01/Aug/2016# 0 records",
                      })
                                                      .join(u'\n')
                                                      .toStdString());
    // With the list empty, Details and Print are disabled.
    EXPECT_EQ(list->topLevelItemCount(), 0) << "a From after To selects nothing";
    EXPECT_FALSE(namedChild<QPushButton>(&w, "cmdDetails")->isEnabled());
    EXPECT_FALSE(namedChild<QPushButton>(&w, "cmdPrint")->isEnabled());
}

TEST_F(FeeBookTest, StudentsBookDetailsPrintAndRefresh) {
    frmFeeReciept w(app_);
    // prepareForStudent limits the book to that student, hides the filter and puts the student
    // number in the title.
    w.prepareForStudent(5);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fee Reciept [5]"));
    EXPECT_TRUE(namedChild<QComboBox>(&w, "lstFilter")->isHidden());
    EXPECT_FALSE(namedChild<ui::DateBox>(&w, "dtpFrom")->isEnabled());
    auto* list = namedChild<QTreeWidget>(&w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Row 2 is the earlier year's receipt, so a student's book is not limited to the current year.
    EXPECT_EQ(listRow(&w, 2)[1], QStringLiteral("0001")) << "every year of the student";

    // Nothing selected: Details and Print do nothing.
    w.cmdDetails_Click();
    w.cmdPrint_Click();
    EXPECT_TRUE(shown_.isEmpty());

    list->setCurrentItem(list->topLevelItem(2));
    // Print shows the single-receipt template, selected by the receipt's id.
    w.cmdPrint_Click();
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].startsWith(QStringLiteral("feercpt.rpt {feereciept.id}=%1 1 records").arg(d_)));
    // count() returns the query's scalar, here the status, which must still be 7.
    EXPECT_EQ(count(QStringLiteral("SELECT status FROM feereciept WHERE id=?"), {d_}), 7) << "Print changes no status";

    // Details opens the row's own receipt (of last year); deleting it there refreshes the list.
    list->setCurrentItem(list->topLevelItem(0));
    QString title;
    // Details opens the receipt modally, so cmdDetails_Click does not return until it closes; this
    // zero-delay timer runs inside that modal loop to act on the receipt.
    QTimer::singleShot(0, [&] {
        auto* receipt = qobject_cast<frmFee*>(QApplication::activeModalWidget());
        ASSERT_NE(receipt, nullptr);
        title = receipt->windowTitle();
        prompts_.setNextAnswer(ui::Answer::Yes);
        // With Yes queued, cancelling deletes the receipt, and reject then closes the dialog.
        receipt->cmdCancel_Click();
        receipt->reject();
    });
    w.cmdDetails_Click();
    EXPECT_EQ(title, QStringLiteral("Fee Reciept #1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept WHERE id=?"), {a_}), 0);
    // Once Details returns, the book has reread its rows without the deleted receipt.
    EXPECT_EQ(list->topLevelItemCount(), 2);

    // New opens a numbered receipt for the book's student.
    QTimer::singleShot(0, [&] {
        auto* receipt = qobject_cast<frmFee*>(QApplication::activeModalWidget());
        ASSERT_NE(receipt, nullptr);
        title = receipt->windowTitle() + u' ' + receipt->findChild<QLineEdit*>(QStringLiteral("txtReciept"))->text() +
                u' ' + QString::number(receipt->studentId());
        receipt->reject();
    });
    w.cmdNew_Click();
    // #0 marks a new receipt. Its number follows the highest number stored, and it carries the
    // book's student.
    EXPECT_EQ(title, QStringLiteral("Fee Reciept #0 0004 5"));
}

TEST_F(FeeBookTest, AllStudentsNewStartsWithoutAStudent) {
    frmFeeReciept w(app_);
    QString seen;
    QTimer::singleShot(0, [&] {
        auto* receipt = qobject_cast<frmFee*>(QApplication::activeModalWidget());
        ASSERT_NE(receipt, nullptr);
        seen = receipt->windowTitle() + u' ' + QString::number(receipt->studentId()) +
               (receipt->findChild<QLineEdit*>(QStringLiteral("txtReciept"))->isEnabled() ? " enabled" : " disabled");
        receipt->reject();
    });
    w.cmdNew_Click();
    // Without a book student, New passes student 0 and leaves the number box editable.
    EXPECT_EQ(seen, QStringLiteral("Fee Reciept 0 enabled"));
}

// The main window closed while the receipt book and a receipt opened from it wait (as ending a
// desktop session closes the windows in any order): both end, the book reads its rows once more
// as New returns, and only then the database closes, leaving a whole file.
TEST_F(FeeBookTest, ClosingTheMainWindowBehindTheBookAndAReceiptClosesTheDatabaseLast) {
    app_.gUserRights = 1;
    // Starts from empty services and registers only a book factory that deletes the book on close
    // and keeps it in a QPointer.
    mainWindowServices() = MainWindowServices{};
    QPointer<frmFeeReciept> book;
    mainWindowServices().windows.insert(QStringLiteral("frmFeeReciept"), [&](AppState& state, QWidget* parent) -> QWidget* {
        book = new frmFeeReciept(state, parent);
        book->setAttribute(Qt::WA_DeleteOnClose);
        return book;
    });
    // An empty handler, so closing the main window runs no quit action.
    mdiMain::setQuitHandler([] {});
    QPointer<mdiMain> main = new mdiMain(app_);
    main->show();
    QAction* fee = main->item(QStringLiteral("mnuFee"));
    ASSERT_TRUE(fee->isEnabled());
    QStringList seen;
    int rowsAfterNew = -1;
    // The timers nest: this one runs in the book's modal loop after fee->trigger, and the inner
    // one in the receipt's loop opened by New. The main window is therefore closed while both
    // modal loops are still on the stack.
    QTimer::singleShot(0, [&] {
        if (!book || QApplication::activeModalWidget() != book.data()) {
            seen << QStringLiteral("no book");
            return;
        }
        QTimer::singleShot(0, [&] {
            if (!qobject_cast<frmFee*>(QApplication::activeModalWidget())) {
                seen << QStringLiteral("no receipt");
                return;
            }
            main->close();
            seen << (app_.gCn ? QStringLiteral("open behind the receipt") : QStringLiteral("closed behind the receipt"));
        });
        namedChild<QPushButton>(book, "cmdNew")->click();
        // After New returns, the book rereads its rows, still four, so the connection must outlive
        // the close until here.
        seen << (app_.gCn ? QStringLiteral("open after New") : QStringLiteral("closed after New"));
        rowsAfterNew = namedChild<QTreeWidget>(book, "ListView1")->topLevelItemCount();
    });
    fee->trigger();
    EXPECT_EQ(seen, (QStringList{"open behind the receipt", "open after New"}));
    EXPECT_EQ(rowsAfterNew, 4);
    // The main window is deleted only after the modal loops unwind; the connection is then gone,
    // and so is the book.
    EXPECT_EVENTUALLY_TRUE(main.isNull(), 5000);
    EXPECT_FALSE(app_.gCn);
    EXPECT_TRUE(book.isNull());

    const QString file = folders_.dataFolder() + QStringLiteral("/pua");
    // A leftover journal would mean an unfinished write. Reopening the file must pass
    // integrity_check and still hold the four receipts.
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    std::unique_ptr<db::Database> again = db::Database::open(file, testing_support::kTemplateKey);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT COUNT(*) FROM feereciept")).toInt(), 4);
    // Restores the global hooks for later tests.
    mdiMain::setQuitHandler(nullptr);
    mainWindowServices() = MainWindowServices{};
}

TEST_F(FeeBookTest, PrintedReceiptReadBackFromItsPdf) {
    // A fee code with heads 1 and 2, and a student with id 8, so the receipt has heads and a payer
    // to print.
    addFeeCode(1, QStringLiteral("General"), QStringLiteral("1,2"));
    addStudent(8, 1, QStringLiteral("Ravi"), QStringLiteral("Kumar"), 2, 1);
    const QString pdf = folders_.root() + QStringLiteral("/receipt.pdf");
    // When the report shows, the file prompt is answered with the PDF path and the report exports
    // itself there.
    onShow_ = [&](frmRepBase& report) {
        prompts_.setNextFileName(pdf);
        report.exportReport();
    };
    frmFee receipt(app_);
    // A new receipt for student 8; its number follows the highest in the fixture.
    receipt.loadNumber(0, 8);
    receipt.cmdPrint_Click();
    QProcess text;
    // pdftotext with "-layout" writes the page text to standard output ("-"), which is read back
    // here.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // Each fee head appears with its amount, together with the total 300.00 (100.00 plus 200.00),
    // the number and the year.
    for (const char* expected : {"Government PU College, Tarikere", "Receipt No:", "0004", "Mr. Ravi", "S/o Kumar",
                                 "Admission Fee", "100.00", "Tuition Fee", "200.00", "300.00", "2016-17"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(expected))) << expected << "\n" << out.toStdString();
    // A fresh receipt must not print as Canceled.
    EXPECT_FALSE(out.contains(QStringLiteral("Canceled")));
}

}  // namespace

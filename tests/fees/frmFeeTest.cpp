// The fee receipt window: loading a new and a stored receipt, the fee-code list, the picker, the
// heads grid and its editor, and Save, Print, Cancel Bill and Delete.

#include "FeesFixture.h"
#include "admission/BrowseStudentDialog.h"
#include "fees/FeeReceipts.h"
#include "fees/frmFee.h"
#include "platform/report/PageModel.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using fees_test::FeesTest;

namespace {

// Code 1 lists heads 1, 3 and 4 for boys and head 2 for girls, and code 2 has no heads. Student 5
// is a boy in class 1-A with core 3; student 6 is a girl with no key-list row.
class FeeWindowTest : public FeesTest {
protected:
    void SetUp() override {
        FeesTest::SetUp();
        addFeeCode(1, QStringLiteral("General"), QStringLiteral("1,3,4"), QStringLiteral("2"));
        addFeeCode(2, QStringLiteral("Free"), QString());
        addStudent(5, 1, QStringLiteral("Ravi"), QStringLiteral("Kumar"), 3, 1);
        addStudent(6, 0, QStringLiteral("Asha"), QStringLiteral("Gowda"), 1, 1);
        addKeyList(5, QStringLiteral("2016-17"), QStringLiteral("1-A"));
        // Instead of showing a report, the seam records its selection formula (or "no template")
        // plus " modal", so tests can check what Print opened.
        reports::seams().show = [this](frmRepBase& w, bool modal) {
            shownReports_ << (w.opening().report() ? w.opening().report()->selectionFormula() : QStringLiteral("no template")) + (modal ? QStringLiteral(" modal") : QString());
        };
    }
    // The seams and the picker are reset because the show lambda captures this fixture, which dies
    // after the test.
    void TearDown() override {
        reports::resetSeams();
        setStudentPicker(nullptr);
    }

    // Each call replaces the previous window; the unique_ptr destroys the old one.
    frmFee* open(qint32 number, qint32 sid) {
        window_ = std::make_unique<frmFee>(app_);
        window_->loadNumber(number, sid);
        return window_.get();
    }
    QTableWidget* grid() { return namedChild<QTableWidget>(window_.get(), "lstReciept"); }
    // Tries a QLineEdit of that name first, then a QPlainTextEdit, so one helper reads both the
    // total and the payer or remarks box.
    QString text(const char* name) {
        if (auto* e = window_->findChild<QLineEdit*>(QString::fromLatin1(name))) return e->text();
        return namedChild<QPlainTextEdit>(window_.get(), name)->toPlainText();
    }
    QPushButton* button(const char* name) { return namedChild<QPushButton>(window_.get(), name); }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < grid()->rowCount(); ++r) out << (grid()->item(r, c) ? grid()->item(r, c)->text() : QString());
        return out;
    }
    // The current cell is set before the click, so the window's click handling sees the same cell
    // that is clicked.
    void clickCell(int row, int col) {
        grid()->setCurrentCell(row, col);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(row, col)).center());
    }
    // Return is what commits the typed amount in the cell editor.
    void type(const QString& s) {
        auto* editor = namedChild<QLineEdit>(window_.get(), "txtFeeEntry");
        editor->setText(s);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    int status(qint32 id) { return count(QStringLiteral("SELECT status FROM feereciept WHERE id=?"), {id}); }

    std::unique_ptr<frmFee> window_;
    QStringList shownReports_;
};

TEST_F(FeeWindowTest, NewReceiptOfAStudentFillsPayerCodeAndHeads) {
    addReceipt(7, app_.gAcademicYear, fees::kPaid);
    frmFee* w = open(0, 5);
    // Receipt 7 exists this year, so the new receipt is numbered 0008. Student 5's fee code 1
    // selects item 1, and its boys' list gives heads 1, 3 and 4 and a total of 800.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fee Reciept #0"));
    EXPECT_EQ(text("txtReciept"), QStringLiteral("0008"));
    EXPECT_FALSE(namedChild<QLineEdit>(w, "txtReciept")->isEnabled());
    auto* codes = namedChild<QComboBox>(w, "lstFeeCode");
    EXPECT_EQ(codes->currentIndex(), 1);
    EXPECT_EQ(codes->itemText(1), QStringLiteral("1,  General(1001 / 901)"));
    // The box shows LF where the built block has CR LF, and the chosen code's text is appended in
    // parentheses.
    EXPECT_EQ(text("txtName"), QStringLiteral("Mr. Ravi\r\nS/o Kumar\r\n1 Year - Science (1,  General)").replace("\r\n", "\n"));
    EXPECT_EQ(column(1), (QStringList{"Admission Fee", "Laboratory Fee", "Library Fee"}));
    EXPECT_EQ(column(2), (QStringList{"100.00", "300.00", "400.00"}));
    EXPECT_EQ(text("txtTotal"), QStringLiteral("800"));
    EXPECT_FALSE(button("cmdCancel")->isEnabled());
    EXPECT_TRUE(button("cmdPrint")->isDefault());
    EXPECT_EQ(button("cmdPrint")->toolTip(), QStringLiteral("Make Paied & Print"));

    // Unticked, the user's choice of the same code lists every head.
    namedChild<QCheckBox>(w, "chkApplicable")->setChecked(false);
    // The signal is emitted directly because activated is raised only by user interaction, not by
    // setCurrentIndex.
    emit codes->activated(1);
    EXPECT_EQ(column(2), (QStringList{"100.00", "0.00", "300.00", "400.00", "0.00"}));
    // "None" empties only the total; a code without heads keeps the payer box.
    emit codes->activated(0);
    EXPECT_EQ(text("txtTotal"), QString());
    EXPECT_EQ(grid()->rowCount(), 5);
    codes->setCurrentIndex(2);
    emit codes->activated(2);
    // Code 2 has an empty list and leaves one blank row.
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(column(1), QStringList{QString()});
    EXPECT_TRUE(text("txtName").endsWith(QStringLiteral("(1,  General)")));
}

TEST_F(FeeWindowTest, PickerChoosesAGirlAndHerList) {
    frmFee* w = open(0, 0);
    EXPECT_EQ(namedChild<QComboBox>(w, "lstFeeCode")->currentIndex(), -1);
    QList<qint32> answers{0, 6, 99};
    // The answers are consumed in order: 0 is a cancelled pick, 6 is the girl, whose girls' list
    // gives Tuition Fee, and 99 is unknown.
    setStudentPicker([&](AppState&, bool multi, QWidget*) {
        EXPECT_FALSE(multi);
        return answers.takeFirst();
    });
    w->cmdBrowse_Click();
    EXPECT_EQ(w->studentId(), 0) << "a cancelled pick changes nothing";
    w->cmdBrowse_Click();
    EXPECT_EQ(column(1), QStringList{"Tuition Fee"});
    EXPECT_TRUE(text("txtName").startsWith(QStringLiteral("Miss. Asha\nD/o Gowda")));
    w->cmdBrowse_Click();
    EXPECT_EQ(w->studentId(), 99);
    EXPECT_TRUE(text("txtName").startsWith(QStringLiteral("Miss. Asha"))) << "an unknown student keeps the box";
    // Without a chosen student the boys' list decides.
    namedChild<QComboBox>(w, "lstFeeCode")->setCurrentIndex(1);
    // Student 99 does not exist, so choosing code 1 falls back to the boys' list.
    emit namedChild<QComboBox>(w, "lstFeeCode")->activated(1);
    EXPECT_EQ(column(1), (QStringList{"Admission Fee", "Laboratory Fee", "Library Fee"}));
}

TEST_F(FeeWindowTest, CellEditorKeepsTheTotalAndMovesDown) {
    frmFee* w = open(0, 5);
    w->show();
    clickCell(1, 2);
    auto* editor = namedChild<QLineEdit>(w, "txtFeeEntry");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("300.00"));
    // The Tag holds the total without the edited row: 800 - 300 = 500.
    EXPECT_EQ(namedChild<QLineEdit>(w, "txtTotal")->property("Tag").toString(), QStringLiteral("500"));
    EXPECT_FALSE(button("cmdPrint")->isDefault());
    type(QStringLiteral(" 750 "));
    // 500 + 750 = 1250.00. The cell keeps the trimmed text "750", and the editor moves to the next
    // row.
    EXPECT_EQ(text("txtTotal"), QStringLiteral("1250.00"));
    EXPECT_EQ(column(2), (QStringList{"100.00", "750", "400.00"}));
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(editor->text(), QStringLiteral("400.00"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 0) << "Enter pressed no button";
    // Typed text dropped by a click elsewhere.
    editor->setText(QStringLiteral("9"));
    // Clicking another cell drops the uncommitted "9". Row 0's Tag becomes 1250 - 100 = 1150, so
    // typing -1150 gives ".00".
    clickCell(0, 2);
    EXPECT_EQ(column(2), (QStringList{"100.00", "750", "400.00"}));
    type(QStringLiteral("-1150"));
    EXPECT_EQ(text("txtTotal"), QStringLiteral(".00"));
}

TEST_F(FeeWindowTest, SaveThenPrintStoresOneRowPaidAndShowsIt) {
    frmFee* w = open(0, 5);
    // Saving keeps the new id in the window, stores it as kSaved and disables Save.
    w->cmdSave_Click();
    const qint32 id = w->receiptId();
    ASSERT_GT(id, 0);
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_EQ(status(id), fees::kSaved);
    w->show();
    clickCell(0, 2);
    type(QStringLiteral("150"));
    // Print re-saves the edited row under the same id and marks it paid. It then shows the report
    // for that id modally.
    w->cmdPrint_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 1);
    EXPECT_EQ(status(id), fees::kPaid);
    EXPECT_EQ(count(QStringLiteral("SELECT amount FROM feecollection WHERE recieptid=? AND feehead=1"), {id}), 150);
    EXPECT_EQ(shownReports_, QStringList{QStringLiteral("{feereciept.id}=%1 modal").arg(id)});
    EXPECT_EQ(button("cmdCancel")->property("Tag").toString(), QStringLiteral("0"));
    // An empty total saves nothing; Print still shows the (empty) receipt 0.
    frmFee* empty = open(0, 0);
    empty->cmdPrint_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 1);
    EXPECT_EQ(shownReports_.last(), QStringLiteral("{feereciept.id}=0 modal"));
}

// The payer block built for the student and typed remarks are stored with CR LF; the stored
// receipt shows them as before, and its print has one line break for each.
TEST_F(FeeWindowTest, PayerBlockAndRemarksAreStoredWithCrLfAndShownAsBefore) {
    frmFee* w = open(0, 5);
    const QString payer = QStringLiteral("Mr. Ravi\nS/o Kumar\n1 Year - Science (1,  General)");
    ASSERT_EQ(text("txtName"), payer);
    namedChild<QPlainTextEdit>(w, "txtRemarks")->setPlainText(QStringLiteral("Paid in cash\nby the father"));
    w->cmdSave_Click();
    const qint32 id = w->receiptId();
    ASSERT_GT(id, 0);
    db::Statement st = db().prepare(QStringLiteral("SELECT recieptlabel, remarks FROM feereciept WHERE id=?"));
    st.bind(1, id);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("Mr. Ravi\r\nS/o Kumar\r\n1 Year - Science (1,  General)"));
    EXPECT_EQ(st.text(1), QStringLiteral("Paid in cash\r\nby the father"));

    // Number 1 is the receipt just saved, the first of this year, so reopening it reads the stored
    // CR LF texts back as LF.
    open(1, 0);
    EXPECT_EQ(text("txtName"), payer);
    EXPECT_EQ(text("txtRemarks"), QStringLiteral("Paid in cash\nby the father"));
    QStringList printed;
    // The seam walks every page item and keeps the texts of the label and remarks objects.
    reports::seams().show = [&](frmRepBase& report, bool) {
        for (const report::Page& p : report.pages().pages)
            for (const report::PageItem& i : p.items)
                if (i.object == u"recieptlabel" || i.object == u"remarks") printed << i.text;
    };
    window_->cmdPrint_Click();
    EXPECT_EQ(printed, (QStringList{payer, QStringLiteral("Paid in cash\nby the father")}));
}

TEST_F(FeeWindowTest, RefusedLineShowsItsRowAndPrintsNothing) {
    frmFee* w = open(0, 5);
    w->show();
    // Column 3 holds the head id. Typing "x" there makes row 1 name no head.
    grid()->setCurrentCell(0, 3);
    w->openEditor();
    type(QStringLiteral("x"));
    // The FeeError message is shown in a prompt. No report opens, nothing is stored, and Save
    // stays enabled.
    w->cmdPrint_Click();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Row 1: \"x\" names no fee head."));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Reciept"));
    EXPECT_TRUE(shownReports_.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 0);
    EXPECT_TRUE(button("cmdSave")->isEnabled());
}

TEST_F(FeeWindowTest, StoredReceiptsByStatus) {
    struct Case {
        int status;
        const char* caption;
        bool enabled;
    } cases[] = {{1, "Delete", true}, {2, "Cancel Bill", true}, {3, "Cancel Bill", false}};
    for (const Case& c : cases) {
        // Each receipt's number equals its status, so numbers 1, 2 and 3 are saved, paid and
        // cancelled. Their lines total 250 + 50 = 300.00.
        const qint32 id = addReceipt(c.status, app_.gAcademicYear, c.status);
        db().exec(QStringLiteral("INSERT INTO feecollection (recieptid, feehead, amount) VALUES (?, 2, 250), (?, 4, 50)"),
                  {id, id});
        frmFee* w = open(c.status, 0);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Fee Reciept #%1").arg(c.status));
        EXPECT_EQ(text("txtReciept"), QStringLiteral("000%1").arg(c.status));
        EXPECT_EQ(button("cmdCancel")->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(button("cmdCancel")->isEnabled(), c.enabled);
        EXPECT_EQ(column(1), (QStringList{"Tuition Fee", "Library Fee"}));
        EXPECT_EQ(text("txtTotal"), QStringLiteral("300.00"));
        EXPECT_EQ(text("txtName"), QStringLiteral("Receipt %1").arg(c.status));
        EXPECT_EQ(namedChild<QComboBox>(w, "lstFeeCode")->currentIndex(), 1);
        w->show();
        clickCell(0, 2);
        // The cell editor opens only on a saved receipt.
        EXPECT_EQ(namedChild<QLineEdit>(w, "txtFeeEntry")->isVisible(), c.status == 1) << c.status;
    }
    // A number not stored this year: an empty window whose code choice does nothing.
    addReceipt(9, QStringLiteral("2015-16"), fees::kSaved);
    // Number 9 exists only in 2015-16, so the window stays loading and a code choice leaves the
    // grid with one blank row.
    frmFee* w = open(9, 0);
    EXPECT_EQ(text("txtReciept"), QStringLiteral("0009"));
    EXPECT_TRUE(w->isLoading());
    emit namedChild<QComboBox>(w, "lstFeeCode")->activated(1);
    EXPECT_EQ(column(1), QStringList{QString()});
}

TEST_F(FeeWindowTest, CancelBillAndDelete) {
    const qint32 paid = addReceipt(1, app_.gAcademicYear, fees::kPaid);
    frmFee* w = open(1, 0);
    // Cancel Bill on a paid receipt asks nothing and sets kCanceled. A later Print keeps that
    // status but still shows the report, and a second cancel changes nothing.
    w->cmdCancel_Click();
    EXPECT_TRUE(prompts_.shown().isEmpty()) << "Cancel Bill asks nothing";
    EXPECT_EQ(status(paid), fees::kCanceled);
    w->cmdPrint_Click();
    EXPECT_EQ(status(paid), fees::kCanceled);
    EXPECT_EQ(shownReports_.size(), 1);
    w->cmdCancel_Click();
    EXPECT_EQ(status(paid), fees::kCanceled);

    const qint32 saved = addReceipt(2, app_.gAcademicYear, fees::kSaved, QStringLiteral("2016-08-02 09:15:00"));
    db().exec(QStringLiteral("INSERT INTO feecollection (recieptid, feehead, amount) VALUES (?, 2, 100)"), {saved});
    w = open(2, 0);
    // On a saved receipt the button deletes, after a Yes/No prompt; answering No keeps the row.
    prompts_.setNextAnswer(ui::Answer::No);
    w->cmdCancel_Click();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Are you sure to delete this bill"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(status(saved), fees::kSaved);
    prompts_.setNextAnswer(ui::Answer::Yes);
    w->cmdCancel_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept WHERE id=?"), {saved}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feecollection WHERE recieptid=?"), {saved}), 0);
    EXPECT_EQ(w->receiptId(), 0);
    w->cmdCancel_Click();
    EXPECT_EQ(prompts_.shown().size(), 2) << "a second click does nothing";
    // Saved again: a new row with the same number and the stored time.
    w->cmdSave_Click();
    ASSERT_GT(w->receiptId(), saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT recieptno || ' ' || recieptdate FROM feereciept WHERE id=?"), {w->receiptId()})
                  .toString(),
              QStringLiteral("2 2016-08-02 09:15:00"));
}

TEST_F(FeeWindowTest, AReceiptOfAnotherYearOpensByItsId) {
    const qint32 old = addReceipt(1, QStringLiteral("2015-16"), fees::kSaved);
    const qint32 current = addReceipt(1, app_.gAcademicYear, fees::kPaid);
    window_ = std::make_unique<frmFee>(app_);
    // loadId opens a receipt of another year by its id. It is saved, so the button reads Delete.
    window_->loadId(old, 0);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Fee Reciept #1"));
    EXPECT_EQ(button("cmdCancel")->text(), QStringLiteral("Delete"));
    clickCell(0, 2);
    namedChild<QLineEdit>(window_.get(), "txtTotal")->setText(QStringLiteral("100"));
    grid()->setItem(0, 2, new QTableWidgetItem(QStringLiteral("100")));
    grid()->setItem(0, 3, new QTableWidgetItem(QStringLiteral("1")));
    window_->cmdSave_Click();
    // Saving keeps both its id and its year 2015-16, and leaves this year's paid receipt with the
    // same number untouched.
    EXPECT_EQ(window_->receiptId(), old);
    EXPECT_EQ(scalar(QStringLiteral("SELECT accyear FROM feereciept WHERE id=?"), {old}).toString(),
              QStringLiteral("2015-16")) << "keeps its own year";
    EXPECT_EQ(status(current), fees::kPaid);
    prompts_.setNextAnswer(ui::Answer::Yes);
    window_->cmdCancel_Click();
    // Deleting removes only the 2015-16 row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept WHERE id=?"), {old}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept WHERE id=?"), {current}), 1);
}

TEST_F(FeeWindowTest, UntitledWindowStartsWithoutAStudent) {
    window_ = std::make_unique<frmFee>(app_);
    // The untitled window's number box is enabled and starts at the next number, 0001, with an
    // empty payer box.
    window_->loadUntitled();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Fee Reciept"));
    EXPECT_TRUE(namedChild<QLineEdit>(window_.get(), "txtReciept")->isEnabled());
    EXPECT_EQ(text("txtReciept"), QStringLiteral("0001"));
    EXPECT_EQ(text("txtName"), QString());
    // Without a student, a chosen code shows only its part in the payer box.
    auto* codes = namedChild<QComboBox>(window_.get(), "lstFeeCode");
    codes->setCurrentIndex(1);
    emit codes->activated(1);
    // With no student, the payer box holds only " (" followed by the code text and ")".
    EXPECT_EQ(text("txtName"), QStringLiteral(" (1,  General)"));
    window_->cmdSave_Click();
    // The studentid read back from the first stored row is expected to be 0.
    EXPECT_EQ(count(QStringLiteral("SELECT studentid FROM feereciept")), 0);
}

}  // namespace

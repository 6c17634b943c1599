// The issue window offscreen: a new entry's defaults, a loaded certificate's marks, the
// incomplete-entry close, activation, Save, Print TC, Duplicate Copy and unlocking, with the
// report window recorded instead of shown.
#include "RecordsFixture.h"

#include "admission/BrowseStudentDialog.h"
#include "common/UserRights.h"
#include "platform/runtime/UserStore.h"
#include "platform/ui/DateBox.h"
#include "records/frmTCIssueReg.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"
#include "WholeTexts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace tc_issue_window_test {

using records_test::kNoComb;
using records_test::kRavi;
using records_test::kSeema;

class TCIssueWindowTest : public records_test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The shared issue state, which holds the current student and the print count, is cleared
        // so that no other test's values reach this one.
        records::tcIssueState() = {};
        // The report window is never shown. Each show is recorded with its modal flag.
        reports::seams().show = [this](frmRepBase&, bool modal) { reports_.push_back(modal); };
    }
    void TearDown() override {
        delete window_.data();
        // Drops any student picker a test installed.
        setStudentPicker(nullptr);
        reports::resetSeams();
        records::tcIssueState() = {};
    }
    // The window opened the way the openers open it, with the student loaded on activation.
    frmTCIssueReg* open(qint32 sid) {
        // If a window is already open it is reused, so successive calls load students into the
        // same window.
        if (!window_) window_ = frmTCIssueReg::instanceFor(app_, nullptr);
        // The opener passes the student through the Tag of txtStudent. The load sets it back to
        // "0", so a later activation loads nothing.
        text("txtStudent")->setProperty("Tag", QString::number(sid));
        window_->show();
        window_->Form_Activate();
        // Lets the events queued by showing and loading the window run before the test checks it.
        QCoreApplication::processEvents();
        return window_;
    }
    void closeWindow() {
        if (window_) window_->close();
        // Runs deferred deletes, so a window that deletes itself on close is gone and window_
        // becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLineEdit* text(const char* name) { return namedChild<QLineEdit>(window_, name); }
    ui::DateBox* date(const char* name) {
        auto* box = dynamic_cast<ui::DateBox*>(namedChild<QWidget>(window_, name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    QPushButton* button(const char* name) { return namedChild<QPushButton>(window_, name); }
    QLabel* label(const char* name) { return namedChild<QLabel>(window_, name); }
    bool shown(const char* name) { return !namedChild<QWidget>(window_, name)->isHidden(); }
    // Holds the serial of a number the window proposed, or "0" for a number loaded from the
    // register. Save writes that serial to the year's Info row.
    QString tcNoTag() { return text("txtTCNo")->property("Tag").toString(); }
    // A certificate that was saved and printed (locked), with a duplicate issued.
    void addLockedCertificate(qint32 sid) {
        // orgissued 1 locks the certificate, while fld29 and DupIssued mark a duplicate as issued.
        // fld13 and fld17 are left empty.
        exec("INSERT INTO regTC (TCNo, StudentID, fld3, fld12, fld14, orgissued, fld23, fld29, DupIssued, ext) "
             "VALUES ('004/2016-17', ?, 'Seven August', '2017-03-30', '2017-03-31', 1, '2017-03-31 11:00:00', 1, "
             "'2017-04-02 09:15:00', 0)",
             {sid});
    }
    // Save as its button runs it (the button may still wait for the timer).
    void save() { window_->cmdSave_Click(); }
    qint32 rows() { return scalar("SELECT COUNT(*) FROM regTC").toInt(); }

    QPointer<frmTCIssueReg> window_;
    std::vector<bool> reports_;
};

TEST_F(TCIssueWindowTest, NewEntryIsProposedFromTheRegisterTheCatalogueAndTheClassList) {
    open(kRavi);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(text("txtStudent")->text(), QStringLiteral("RAVI KUMAR"));
    // The Tag is set back to "0" once the student is loaded.
    EXPECT_EQ(text("txtStudent")->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(text("txtDOB")->text(), QStringLiteral("07-Aug-2000"));
    EXPECT_TRUE(text("txtDOBWords")->text().startsWith(QStringLiteral("Seven August Two Thousand")));
    EXPECT_EQ(text("txtLanguage")->text(), QStringLiteral("English, Kannada"));
    EXPECT_EQ(text("txtSubjects")->text(), QStringLiteral("History, Economics, Political Science, Sociology"));
    EXPECT_EQ(text("txtLastStandard")->text(), QStringLiteral("Second PUC"));
    EXPECT_EQ(date("dtpFld7")->value(), QDate(2015, 6, 1));
    for (const char* name : {"dtpFld12", "dptTCApplication", "dtpTCIssue"}) EXPECT_EQ(date(name)->value(), today) << name;
    EXPECT_EQ(text("txtClassConducted")->text(), QStringLiteral("-"));
    EXPECT_EQ(text("txtClassAttended")->text(), QStringLiteral("-"));
    EXPECT_EQ(text("txtScholership")->text(), QStringLiteral("Nil"));
    EXPECT_EQ(text("txtFld2")->text(), QStringLiteral("- Yes -"));
    EXPECT_EQ(text("txtFld8")->text(), QStringLiteral("Paid"));
    EXPECT_EQ(text("txtCharecter")->text(), QStringLiteral("Good"));
    // The Info row for 2016-17 has no serial yet, so the next serial is 1. It is shown as three
    // digits, a slash and the year.
    EXPECT_EQ(text("txtTCNo")->text(), QStringLiteral("001/2016-17"));
    EXPECT_EQ(tcNoTag(), QStringLiteral("1"));
    // The number set by the window counts as a change; nothing is printed before a save.
    EXPECT_TRUE(button("cmdSave")->isEnabled());
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    EXPECT_FALSE(button("cmdDuplicateTC")->isEnabled());
    EXPECT_FALSE(shown("imgLock_0") || shown("imgLock_1") || shown("lblOrgTC") || shown("lblDupTC"));
    EXPECT_EQ(rows(), 0);  // proposing reserves nothing
    // The year's serial in Info is still null.
    EXPECT_EQ(info("2016-17"), QVariant());
}

TEST_F(TCIssueWindowTest, ASecondNewEntryKeepsTheKeptBoxesAndDropsThePreviousMarks) {
    addLockedCertificate(kRavi);
    open(kRavi);
    text("txtCRNo")->setText(QStringLiteral("CR-17"));
    text("txtFld8")->setText(QStringLiteral("Due"));
    text("txtFld11")->setText(QStringLiteral("Yes"));
    text("txtSlNo")->setText(QStringLiteral("12"));
    open(kSeema);
    EXPECT_EQ(text("txtStudent")->text(), QStringLiteral("SEEMA RAO"));
    EXPECT_EQ(text("txtCRNo")->text(), QStringLiteral("CR-17"));
    EXPECT_EQ(text("txtFld8")->text(), QStringLiteral("Due"));
    EXPECT_EQ(text("txtFld11")->text(), QStringLiteral("Yes"));
    // The CR number, fld8 and fld11 are kept from the previous entry, while the serial number box
    // is cleared.
    EXPECT_EQ(text("txtSlNo")->text(), QString());
    EXPECT_EQ(text("txtDOB")->text(), QString());         // no date of birth
    EXPECT_EQ(text("txtDOBWords")->text(), QString());
    EXPECT_EQ(text("txtLastStandard")->text(), QString());  // no class-list row
    EXPECT_EQ(date("dtpFld7")->value(), QDate::currentDate());  // no admission date
    EXPECT_EQ(text("txtLanguage")->text(), QStringLiteral("English, Hindi"));
    EXPECT_FALSE(shown("imgLock_1") || shown("lblOrgTC") || shown("lblDupTC"));
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    EXPECT_FALSE(button("cmdDuplicateTC")->isEnabled());
}

TEST_F(TCIssueWindowTest, ALockedCertificateShowsItsPadlockAndBothMarks) {
    addLockedCertificate(kRavi);
    open(kRavi);
    EXPECT_EQ(text("txtTCNo")->text(), QStringLiteral("004/2016-17"));
    // The number comes from the register, so no serial is proposed.
    EXPECT_EQ(tcNoTag(), QStringLiteral("0"));
    // The stored words are shown as they are, not derived from the date of birth again.
    EXPECT_EQ(text("txtDOBWords")->text(), QStringLiteral("Seven August"));
    EXPECT_EQ(text("txtCharecter")->text(), QStringLiteral("Good"));  // empty fld17
    EXPECT_EQ(date("dtpFld12")->value(), QDate(2017, 3, 30));
    EXPECT_EQ(date("dptTCApplication")->value(), QDate::currentDate());  // empty date
    EXPECT_EQ(date("dtpFld7")->value(), QDate(2015, 6, 1));  // empty: the admission date
    EXPECT_TRUE(shown("lblOrgTC"));
    EXPECT_EQ(label("lblOrgTC")->text(), QStringLiteral("Transfer Certificate issued on 31-03-2017"));
    EXPECT_EQ(label("lblDupTC")->text(), QStringLiteral("Duplicate TC is already issued on 02-04-2017"));
    EXPECT_TRUE(shown("imgLock_1"));
    EXPECT_FALSE(shown("imgLock_0"));
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    EXPECT_TRUE(button("cmdDuplicateTC")->isEnabled());
    // Saving its entries leaves it locked.
    save();
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    // Saving does not change orgissued.
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 1);
}

TEST_F(TCIssueWindowTest, AStudentWithoutNameOrCombinationClosesTheWindow) {
    // kNoComb names a student without a combination, and 99 names no student at all. Each makes
    // the window refuse the entry and close itself.
    for (qint32 sid : {kNoComb, 99}) {
        prompts_.clear();
        open(sid);
        ASSERT_EQ(prompts_.shown().size(), 1) << sid;
        EXPECT_EQ(prompts_.last().text, QStringLiteral("Update candidates Admission details before proceeding"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Incomplete Entry"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window deleted itself, so the next open() creates a new one.
        EXPECT_TRUE(window_.isNull()) << sid;
    }
}

TEST_F(TCIssueWindowTest, ThePickersStudentIsLoadedAndACancelledPickerChangesNothing) {
    // The first answer picks kSeema. The second, 0, stands for a cancelled picker.
    QVector<qint32> answers = {kSeema, 0};
    QVector<bool> multiple;
    setStudentPicker([&](AppState&, bool multi, QWidget*) {
        multiple << multi;
        return answers.takeFirst();
    });
    window_ = frmTCIssueReg::instanceFor(app_, nullptr);
    window_->show();
    button("cmdBrowse")->click();
    EXPECT_EQ(text("txtStudent")->text(), QStringLiteral("SEEMA RAO"));
    EXPECT_EQ(text("txtTCNo")->text(), QStringLiteral("001/2016-17"));
    text("txtCRNo")->setText(QStringLiteral("CR-3"));
    text("txtTCNo")->setText(QStringLiteral("edited"));
    button("cmdBrowse")->click();  // cancelled
    setStudentPicker(nullptr);
    // The picker was asked for a single student both times.
    EXPECT_EQ(multiple, (QVector<bool>{false, false}));
    EXPECT_EQ(records::tcIssueState().currentStudent, kSeema);
    EXPECT_EQ(text("txtStudent")->text(), QStringLiteral("SEEMA RAO"));
    EXPECT_EQ(text("txtCRNo")->text(), QStringLiteral("CR-3"));
    EXPECT_EQ(text("txtTCNo")->text(), QStringLiteral("edited"));
    // The number edited after the load is what gets stored.
    save();
    EXPECT_EQ(certificate("TCNo", kSeema).toString(), QStringLiteral("edited"));
}

TEST_F(TCIssueWindowTest, ActivationLoadsOnlyWhatTheTagNames) {
    open(kRavi);
    text("txtSubjects")->setText(QStringLiteral("edited"));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window_, &activate);
    QCoreApplication::processEvents();
    // The Tag was set to "0" by the load, so this activation reloads nothing and the edit
    // survives.
    EXPECT_EQ(text("txtSubjects")->text(), QStringLiteral("edited"));
    // An opener's tag is loaded at the next activation.
    text("txtStudent")->setProperty("Tag", QString::number(kSeema));
    QApplication::sendEvent(window_, &activate);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("txtStudent")->text(), QStringLiteral("SEEMA RAO"));
    EXPECT_EQ(records::tcIssueState().currentStudent, kSeema);
}

TEST_F(TCIssueWindowTest, SaveStoresTheProposedSerialEvenAfterTheNumberWasEdited) {
    // F3 holds the year's last used serial. With 6 stored, the window proposes 7.
    exec("UPDATE Info SET F3=6 WHERE AC='2016-17'");
    open(kRavi);
    ASSERT_EQ(text("txtTCNo")->text(), QStringLiteral("007/2016-17"));
    text("txtTCNo")->setText(QStringLiteral("A-7/2016-17"));
    text("txtCRNo")->setText(QStringLiteral("CR-1"));
    save();
    EXPECT_EQ(rows(), 1);
    // Save writes the proposed serial 7 to Info, although the number itself was edited. The row
    // for 2015-16 keeps its 5.
    EXPECT_EQ(info("2016-17").toInt(), 7);
    EXPECT_EQ(info("2015-16").toInt(), 5);
    EXPECT_EQ(certificate("TCNo", kRavi).toString(), QStringLiteral("A-7/2016-17"));
    EXPECT_EQ(certificate("fld1", kRavi).toString(), QStringLiteral("CR-1"));
    EXPECT_EQ(certificate("fld6", kRavi).toString(), QStringLiteral("History, Economics, Political Science, Sociology"));
    EXPECT_EQ(certificate("fld14", kRavi).toString(), QDate::currentDate().toString(Qt::ISODate));
    // After a save, Save is disabled and Print TC is enabled.
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    EXPECT_TRUE(button("cmdReport")->isEnabled());

    // A stored number, loaded and saved again, leaves the serial alone.
    exec("UPDATE Info SET F3=9 WHERE AC='2016-17'");
    // The student's certificate is now stored, so it loads with Tag "0".
    open(kRavi);
    EXPECT_EQ(tcNoTag(), QStringLiteral("0"));
    text("txtFld9")->setText(QStringLiteral(" half fee "));
    save();
    EXPECT_EQ(info("2016-17").toInt(), 9);
    // fld9 is stored with its spaces kept.
    EXPECT_EQ(certificate("fld9", kRavi).toString(), QStringLiteral(" half fee "));
    EXPECT_EQ(rows(), 1);

    // "..." proposes the next number; Save takes its serial.
    button("cmdNewNumber")->click();
    // "..." proposes F3 plus one: 9 + 1 = 10.
    EXPECT_EQ(text("txtTCNo")->text(), QStringLiteral("010/2016-17"));
    save();
    EXPECT_EQ(info("2016-17").toInt(), 10);
    EXPECT_EQ(certificate("TCNo", kRavi).toString(), QStringLiteral("010/2016-17"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(TCIssueWindowTest, SaveRefusesAMissingNumberAndAFailedSaveKeepsTheSerial) {
    open(kRavi);
    // "?" is refused with or without spaces around it, and so is a number made only of spaces.
    for (const char* number : {"?", "   ", " ? "}) {
        prompts_.clear();
        text("txtTCNo")->setText(QString::fromLatin1(number));
        save();
        ASSERT_EQ(prompts_.shown().size(), 1) << number;
        EXPECT_EQ(prompts_.last().text, QStringLiteral("Sorry Enter TC Number before proceeding"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("TC Number"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    }
    EXPECT_EQ(rows(), 0);

    // A year without its Info row proposes no number.
    app_.gAcademicYear = QStringLiteral("2019-20");
    open(kSeema);
    // "?" is what the window shows when it has no serial to propose.
    EXPECT_EQ(text("txtTCNo")->text(), QStringLiteral("?"));
    app_.gAcademicYear = QStringLiteral("2016-17");

    exec("UPDATE Info SET F3=3 WHERE AC='2016-17'");
    open(kRavi);
    // Every insert now fails with "disk full".
    db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON regTC BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    prompts_.clear();
    save();
    // The failed insert leaves the year's serial at 3, so the serial is not used up.
    EXPECT_EQ(info("2016-17").toInt(), 3);
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("disk full")));
    EXPECT_FALSE(button("cmdReport")->isEnabled());
}

TEST_F(TCIssueWindowTest, PrintTCConfirmedLocksMarksTheStudentAndCountsThePrint) {
    // FTCIC holds the running print count.
    settings::setText(QStringLiteral("FTCIC"), QStringLiteral("41"));
    open(kRavi);
    save();
    date("dtpFld12")->setValue(QDate(2017, 6, 5));

    // The report is shown modally. With no answer set, the recorded question is answered No.
    button("cmdReport")->click();  // answered No
    EXPECT_EQ(reports_, std::vector<bool>{true});
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Did TC Printed Successfully"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::None);
    // A print answered No changes nothing: orgissued, the student's status and the count all stay
    // as they were.
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 0);
    EXPECT_EQ(scalar("SELECT AdmStatus FROM Students WHERE sid=?", {kRavi}), QVariant());
    EXPECT_EQ(settings::text(QStringLiteral("FTCIC")), QStringLiteral("41"));
    EXPECT_TRUE(button("cmdReport")->isEnabled());

    prompts_.setNextAnswer(ui::Answer::Yes);
    button("cmdReport")->click();
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 1);
    EXPECT_FALSE(certificate("fld23", kRavi).isNull());
    // The unsaved date marks the student; it is not stored.
    EXPECT_EQ(certificate("fld12", kRavi).toString(), QDate::currentDate().toString(Qt::ISODate));
    // Only the current year's KeyList row gets "Left on" followed by the typed date. The earlier
    // year's row keeps "Admitted".
    EXPECT_EQ(scalar("SELECT Status FROM KeyList WHERE StudentID=? AND AcYear='2016-17'", {kRavi}).toString(),
              QStringLiteral("Left on05-Jun-17"));
    EXPECT_EQ(scalar("SELECT Status FROM KeyList WHERE StudentID=? AND AcYear='2015-16'", {kRavi}).toString(),
              QStringLiteral("Admitted"));
    EXPECT_EQ(scalar("SELECT AdmStatus FROM Students WHERE sid=?", {kRavi}).toString(),
              QStringLiteral("Left on 05-Jun-17"));
    // A confirmed print raises FTCIC by one, and the shared state holds the same count.
    EXPECT_EQ(settings::text(QStringLiteral("FTCIC")), QStringLiteral("42"));
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    EXPECT_EQ(records::tcIssueState().printCount, 42);

    prompts_.clear();
    closeWindow();
    ASSERT_EQ(prompts_.shown().size(), 1);
    // Closing the window after a confirmed print asks this question with the count.
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Total 42 students left the school\r\nStudent keylist need to be "
                                                   "updated\r\nUpdate roll student numbers ?"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);

    // The count survives reopening; a print answered No drops it and the question with it.
    open(kSeema);
    save();
    button("cmdReport")->click();
    prompts_.clear();
    closeWindow();
    // Seema's print was answered No, so closing asks nothing and FTCIC stays at 42.
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(settings::text(QStringLiteral("FTCIC")), QStringLiteral("42"));
}

TEST_F(TCIssueWindowTest, DuplicateCopyRecordsItsNumberAndPutsTheOldOneBackWhenNotPrinted) {
    open(kRavi);
    save();  // 001/2016-17, serial 1
    open(kRavi);
    ASSERT_TRUE(button("cmdDuplicateTC")->isEnabled());

    // No, without a previous number: only the duplicate's number is written.
    button("cmdDuplicateTC")->click();
    // Answered No, the duplicate's number is written to duptcno and nothing is marked as issued.
    EXPECT_EQ(certificate("duptcno", kRavi).toString(), QStringLiteral("001/2016-17"));
    EXPECT_EQ(certificate("TCNo", kRavi).toString(), QStringLiteral("001/2016-17"));
    EXPECT_TRUE(certificate("fld29", kRavi).isNull());

    // The usual course: a new number saved, then the duplicate not printed.
    button("cmdNewNumber")->click();
    save();
    EXPECT_EQ(certificate("TCNo", kRavi).toString(), QStringLiteral("002/2016-17"));
    button("cmdDuplicateTC")->click();
    EXPECT_EQ(certificate("duptcno", kRavi).toString(), QStringLiteral("002/2016-17"));
    // A duplicate that is not printed puts the previous number, 001, back in TCNo. duptcno keeps
    // 002.
    EXPECT_EQ(certificate("TCNo", kRavi).toString(), QStringLiteral("001/2016-17"));
    // Serial 2 stays recorded in Info even though 002 left TCNo.
    EXPECT_EQ(info("2016-17").toInt(), 2);  // the serial stays used

    // Yes after "..." proposed a number that was not saved.
    button("cmdNewNumber")->click();
    prompts_.setNextAnswer(ui::Answer::Yes);
    button("cmdDuplicateTC")->click();
    // A confirmed duplicate records the unsaved proposal as duptcno, sets fld29 and DupIssued, and
    // keeps TCNo at 001.
    EXPECT_EQ(certificate("duptcno", kRavi).toString(), QStringLiteral("003/2016-17"));
    EXPECT_EQ(certificate("fld29", kRavi).toInt(), 1);
    EXPECT_FALSE(certificate("DupIssued", kRavi).isNull());
    EXPECT_EQ(certificate("TCNo", kRavi).toString(), QStringLiteral("001/2016-17"));
    // The unsaved proposal 003 does not advance the year's serial.
    EXPECT_EQ(info("2016-17").toInt(), 2);
    EXPECT_FALSE(button("cmdDuplicateTC")->isEnabled());
    // Each of the three duplicate clicks showed a report.
    EXPECT_EQ(reports_.size(), 3u);
    // The mark shows from the next load.
    open(kRavi);
    EXPECT_TRUE(label("lblDupTC")->text().startsWith(QStringLiteral("Duplicate TC is already issued on ")));
}

TEST_F(TCIssueWindowTest, OnlyASoftwareManagerUnlocksAndOnlyTCPrintingPrints) {
    addLockedCertificate(kRavi);
    app_.gUserRights = rights::kTcPrinting;
    open(kRavi);
    // kTcPrinting alone does not unlock: orgissued stays 1.
    QTest::mouseClick(namedChild<QWidget>(window_, "imgLock_1"), Qt::LeftButton);
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 1);
    EXPECT_TRUE(shown("imgLock_1"));
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    EXPECT_TRUE(button("cmdDuplicateTC")->isEnabled());

    app_.gUserRights = rights::kSoftwareManager;
    QTest::mouseClick(namedChild<QWidget>(window_, "imgLock_1"), Qt::LeftButton);
    // A software manager's click clears orgissued and shows the open padlock.
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 0);
    EXPECT_TRUE(shown("imgLock_0"));
    EXPECT_FALSE(shown("imgLock_1"));
    EXPECT_TRUE(button("cmdReport")->isEnabled());
    // Clicking the open padlock does not lock the certificate again.
    QTest::mouseClick(namedChild<QWidget>(window_, "imgLock_0"), Qt::LeftButton);
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 0);

    // Without right 8 (or 1) nothing is printed, whatever the certificate's state.
    app_.gUserRights = rights::kNewAdmission | rights::kGeneralPrinting;
    open(kRavi);
    EXPECT_FALSE(button("cmdReport")->isEnabled());
    EXPECT_FALSE(button("cmdDuplicateTC")->isEnabled());
    prompts_.setNextAnswer(ui::Answer::Yes);
    // The slots are called directly, to show they refuse on their own and do not rely only on the
    // disabled buttons.
    window_->cmdReport_Click();
    window_->cmdDuplicateTC_Click();
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 0);
    EXPECT_TRUE(certificate("duptcno", kRavi).isNull());
    // Save stays open to every user.
    text("txtCRNo")->setText(QStringLiteral("CR-5"));
    save();
    EXPECT_EQ(certificate("fld1", kRavi).toString(), QStringLiteral("CR-5"));
}

TEST_F(TCIssueWindowTest, AnEntryLeftChangedEnablesSaveWithinASecond) {
    addLockedCertificate(kRavi);
    open(kRavi);
    // The number loaded into txtTCNo counts as a change, so this save is what disables Save.
    save();  // the number the load set counts as a change until a save
    ASSERT_FALSE(button("cmdSave")->isEnabled());
    QLineEdit* box = text("txtCharecter");
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &in);
    // Leaving a box unchanged does not enable Save, even after the timer has had time to run.
    QApplication::sendEvent(box, &out);  // left unchanged
    QTest::qWait(1200);
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    QApplication::sendEvent(box, &in);
    box->setText(QStringLiteral("Very Good"));
    QApplication::sendEvent(box, &out);
    // A changed box does not enable Save at once. It is enabled about a second later, by the
    // timer.
    EXPECT_FALSE(button("cmdSave")->isEnabled());
    QTest::qWait(1200);
    EXPECT_TRUE(button("cmdSave")->isEnabled());
}

TEST_F(TCIssueWindowTest, LongEntriesStayReadableAtTheDefaultSize) {
    addLockedCertificate(kRavi);
    open(kRavi);
    // The longest texts the boxes take: each box shows it whole or gives it in its tool tip.
    text("txtDOBWords")->setText(QStringLiteral("Twenty Seventh December Two Thousand Nine"));
    text("txtSubjects")->setText(QStringLiteral("Kannada, English, History, Economics, Business Studies, Accountancy, "
                                                "Statistics"));
    text("txtLanguage")->setText(QStringLiteral("Kannada, English"));
    date("dtpFld12")->setValue(QDate(2026, 12, 25));
    // CutTexts lists the window's texts that are not shown whole. By default, a tool tip showing
    // the value counts as showing it whole.
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
}

TEST_F(TCIssueWindowTest, EveryCaptionAndEntryShowsWholeAtTheDefaultSize) {
    addLockedCertificate(kRavi);
    open(kRavi);
    // The boxes are as wide as their values need: none leans on its tool tip.
    EXPECT_EQ(testing_support::CutTexts(window_, {.toolTipShowsValue = false}).join(u'\n').toStdString(), "");
}

}  // namespace tc_issue_window_test

// The register window offscreen: the year list of each register kind, the list of "All" and of a
// year, the choice by mouse, Delete for a Software Manager, Enter and Esc, the TC format template,
// and the issue window opened on the chosen student.
#include "RecordsFixture.h"

#include "common/ShellOpen.h"
#include "common/UserRights.h"
#include "records/frmTCIssueReg.h"
#include "records/frmTCReg.h"
#include "WholeTexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tc_register_window_test {

using records_test::kNoComb;
using records_test::kRavi;
using records_test::kSeema;

// Drives a standalone register window without the main window. Opening admission records is
// redirected into admissions_, and messages go through the fixture's prompts_.
class TCRegisterWindowTest : public records_test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        records::tcIssueState() = {};
    }
    void TearDown() override {
        // window_ is a QPointer and becomes null if the window has already deleted itself on
        // close, so deleting it here does nothing in that case.
        delete window_.data();
        delete frmTCIssueReg::instance();
        // The stub shell opener installed by the format test is removed so it does not outlive
        // that test.
        setShellOpener(nullptr);
        records::tcIssueState() = {};
    }
    // The window reads its register kind from app_.gExt when it is built, so gExt is set first.
    // Any earlier window is deleted so only one register exists at a time.
    frmTCReg* open(float kind) {
        delete window_.data();
        app_.gExt = kind;
        window_ = new frmTCReg(app_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // Admission Details only records the student ID here instead of opening a window.
        window_->setAdmissionOpener([this](AppState&, qint32 sid) { admissions_ << sid; });
        window_->show();
        return window_;
    }
    // Certificates of both registers over two calendar years and one without a date.
    void addRegister() {
        addCertificate(kRavi, "002/2016-17", "2017-05-02");
        addCertificate(kSeema, "001/2017-18", "2016-12-30", 1);
        addCertificate(kNoComb, "003/2016-17", QVariant());
    }
    QComboBox* years() { return namedChild<QComboBox>(window_, "lstTCRegYear"); }
    QTreeWidget* list() { return namedChild<QTreeWidget>(window_, "lstTCReg"); }
    QPushButton* button(const char* name) { return namedChild<QPushButton>(window_, name); }
    QStringList yearTexts() {
        QStringList texts;
        for (int i = 0; i < years()->count(); ++i) texts << years()->itemText(i);
        return texts;
    }
    QStringList column(int n) {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) texts << list()->topLevelItem(i)->text(n);
        return texts;
    }
    // setCurrentIndex does not emit activated. The signal is emitted by hand because activated is
    // what refills the list.
    void choose(int index) {
        years()->setCurrentIndex(index);
        emit years()->activated(index);
    }
    // A mouse click on row n of the list.
    void clickRow(int n) {
        const QRect r = list()->visualItemRect(list()->topLevelItem(n));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The window deletes itself on close, because of WA_DeleteOnClose, and the QPointer then reads
    // null.
    QPointer<frmTCReg> window_;
    QVector<qint32> admissions_;
};

TEST_F(TCRegisterWindowTest, AnEmptyRegisterShowsOnlyAll) {
    open(0);
    EXPECT_EQ(yearTexts(), QStringList{"All"});
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(button("cmdDetails")->isEnabled());
    EXPECT_TRUE(button("cmdImport")->isEnabled()) << "Import TC works with no certificate chosen";
    EXPECT_EQ(window_->size(), QSize(717, 511));
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
}

TEST_F(TCRegisterWindowTest, EachRegisterListsItsOwnYearsAndAllListsEveryCertificateByNumber) {
    addRegister();
    open(0);
    // Kind 0 lists only 2017. The undated certificate adds no year, and Seema's 2016 belongs to
    // kind 1.
    EXPECT_EQ(yearTexts(), (QStringList{"All", "2017"}));
    // Column 0 numbers the rows from 1, in list order.
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(1), (QStringList{"001/2017-18", "002/2016-17", "003/2016-17"}));
    EXPECT_EQ(column(2), (QStringList{"30-Dec-2016", "02-May-2017", ""}));
    EXPECT_EQ(column(3), (QStringList{"A2", "A1", "A3"}));
    EXPECT_EQ(column(4), (QStringList{"SEEMA RAO", "RAVI KUMAR", "NO COMBINATION"}));
    EXPECT_EQ(column(5), (QStringList{"FATHER 2", "FATHER 1", "FATHER 3"}));
    open(1);
    EXPECT_EQ(yearTexts(), (QStringList{"All", "2016"}));
    EXPECT_EQ(list()->topLevelItemCount(), 3);  // the list is not filtered by kind
    // A year lists the certificates issued in that calendar year; choosing it again refills.
    choose(1);
    EXPECT_EQ(column(1), QStringList{"001/2017-18"});
    // A 2016 certificate for student 99 is added after the window opened. Choosing the year again
    // reloads from the database, so it now appears.
    addCertificate(99, "009/2016-17", "2016-01-01");
    exec("INSERT INTO Students (sid, Name) VALUES (99, 'LATE')");
    choose(1);
    EXPECT_EQ(column(1), (QStringList{"001/2017-18", "009/2016-17"}));
}

TEST_F(TCRegisterWindowTest, OnlyAMouseReleaseChoosesTheCertificate) {
    addRegister();
    open(0);
    // Setting the current item, as the keyboard does, leaves no student chosen. Admission Details
    // therefore does nothing, and TC Details stays disabled.
    list()->setCurrentItem(list()->topLevelItem(1));  // the keyboard's choice
    EXPECT_EQ(window_->selectedStudent(), 0);
    EXPECT_FALSE(button("cmdDetails")->isEnabled());
    button("cmdAdmDetails")->click();
    EXPECT_TRUE(admissions_.isEmpty());
    clickRow(1);
    EXPECT_EQ(window_->selectedStudent(), kRavi);
    EXPECT_TRUE(button("cmdDetails")->isEnabled());
    // Enter presses Admission Details, on the chosen student.
    window_->activateWindow();
    // The key clicks need the register to be the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(admissions_, QVector<qint32>{kRavi});

    // TC Details opens the issue window on that student.
    button("cmdDetails")->click();
    QCoreApplication::processEvents();
    frmTCIssueReg* issue = frmTCIssueReg::instance();
    ASSERT_NE(issue, nullptr);
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtStudent")->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtTCNo")->text(), QStringLiteral("002/2016-17"));
    // New TC while it is open only brings it forward.
    button("cmdNewTC")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(frmTCIssueReg::instance(), issue);
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtStudent")->text(), QStringLiteral("RAVI KUMAR"));

    // Esc closes the register.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(list(), Qt::Key_Escape);
    // Esc closes the window, which queues its deletion. The deferred delete is run here so window_
    // becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(TCRegisterWindowTest, DeleteIsForASoftwareManagerAndRemovesOnlyTheCertificate) {
    addRegister();
    // These rights do not include Software Manager, so Delete stays hidden.
    app_.gUserRights = rights::kNewAdmission | rights::kTcPrinting;
    open(0);
    EXPECT_TRUE(button("cmdDel")->isHidden());

    app_.gUserRights = rights::kSoftwareManager;
    open(0);
    EXPECT_FALSE(button("cmdDel")->isHidden());
    // The student's status and the year's serial are set beforehand, to show that deleting a
    // certificate changes neither.
    exec("UPDATE Students SET AdmStatus='Left on 05-Jun-17' WHERE sid=?", {kRavi});
    exec("UPDATE Info SET F3=3 WHERE AC='2016-17'");
    // With no certificate chosen, Delete shows no prompt at all.
    button("cmdDel")->click();  // nothing chosen
    EXPECT_TRUE(prompts_.shown().isEmpty());
    clickRow(1);
    // The prompt's answer defaults to No here, so nothing is deleted and all three rows remain.
    button("cmdDel")->click();  // answered No
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Are you sure to delete this record"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(list()->topLevelItemCount(), 3);

    prompts_.setNextAnswer(ui::Answer::Yes);
    button("cmdDel")->click();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Deleted"));
    EXPECT_EQ(column(1), (QStringList{"001/2017-18", "003/2016-17"}));
    // Only Ravi's certificate row is removed. His admission status and the F3 serial of 3 are
    // unchanged.
    EXPECT_EQ(certificate("COUNT(*)", kRavi).toInt(), 0);
    EXPECT_EQ(scalar("SELECT AdmStatus FROM Students WHERE sid=?", {kRavi}).toString(),
              QStringLiteral("Left on 05-Jun-17"));
    EXPECT_EQ(info("2016-17").toInt(), 3);
    // The year stays listed and the chosen student stays chosen.
    EXPECT_EQ(yearTexts(), (QStringList{"All", "2017"}));
    EXPECT_EQ(window_->selectedStudent(), kRavi);
    EXPECT_TRUE(button("cmdDetails")->isEnabled());
}

TEST_F(TCRegisterWindowTest, TheFormatButtonOpensACopyOfTheTemplateAndAMissingOneShowsNothing) {
    QVector<ShellRequest> requests;
    // The stub records each shell request and reports success by returning a value, instead of
    // opening anything.
    setShellOpener([&](const ShellRequest& r) {
        requests << r;
        return 42;
    });
    open(0);
    // With no template under Tools, the click opens nothing and shows no message.
    button("cmdTCFormat")->click();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(prompts_.shown().isEmpty());

    QDir().mkpath(folders_.programFolder() + QStringLiteral("/Tools"));
    QFile file(folders_.programFolder() + QStringLiteral("/Tools/TC_Format.xlt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK");
    file.close();
    const QByteArray savedHome = qgetenv("HOME");
    // HOME is pointed at the test root so the copy is written inside it. The copy is named
    // TC_Format1.xlsx, and HOME is restored right after the click.
    qputenv("HOME", folders_.root().toUtf8());
    button("cmdTCFormat")->click();
    qputenv("HOME", savedHome);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.at(0).file.startsWith(folders_.root()));
    EXPECT_TRUE(requests.at(0).file.endsWith(QStringLiteral("/TC_Format1.xlsx"))) << requests.at(0).file.toStdString();
}

}  // namespace tc_register_window_test

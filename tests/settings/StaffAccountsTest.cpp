#include "common/Accounts.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"
#include "common/UserRights.h"
#include "shell/frmLogin.h"
#include "StaffFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

using staff_testing::StaffFixture;

class StaffAccountsTest : public StaffFixture {
protected:
    // The status icons sit on a tab that may not be the one shown: shown means not hidden.
    struct Icon {
        QWidget* w;
        bool isVisible() const { return !w->isHidden(); }
    };
    Icon cross() { return {child<QWidget>(QStringLiteral("imgStatus_0"))}; }
    Icon tick() { return {child<QWidget>(QStringLiteral("imgStatus_1"))}; }
    const QString kTaken = QStringLiteral("This User ID is already selected by some one else\r\nTry different one");
};

TEST_F(StaffAccountsTest, UserIdTakenLooksAtOtherRowsIgnoringCase) {
    const qint64 ravi = addRow(QStringLiteral("Ravi"), QStringLiteral("ravi"));
    const qint64 quote = addRow(QStringLiteral("Brien"), QStringLiteral("o'brien"));
    db().exec(QStringLiteral("INSERT INTO mastar (Name, UID) VALUES ('Blank', '')"));
    const struct {
        const char* uid;
        qint64 except;
        bool taken;
    } cases[] = {
        {"RAVI", 0, true},          // another letter case
        {"  Ravi ", 0, true},       // blanks around it
        {"ravi", ravi, false},      // the row itself
        {"O'BRIEN", 0, true},       // a quote is a character like any other
        {"o'brien", quote, false},
        {"", 0, false},             // an empty box is not looked up (an empty stored id exists)
        {"   ", 0, false},
        {"ravik", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(staff::UserIdTaken(db(), QString::fromLatin1(c.uid), c.except), c.taken) << c.uid;
}

TEST_F(StaffAccountsTest, LeavingTheBoxChecksTheId) {
    addRow(QStringLiteral("Ravi"), QStringLiteral("RAVI"));
    frmStaff& w = open();
    auto* uid = edit(QStringLiteral("txtUID"));

    // The shown row's own id is not reported.
    w.txtUID_Validate();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(tick().isVisible());
    EXPECT_FALSE(cross().isVisible());

    click(QStringLiteral("cmdNew"));
    uid->setText(QStringLiteral("ravi"));
    w.txtUID_Validate();
    EXPECT_EQ(prompts_.last().text, kTaken);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Staff Details"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(cross().isVisible());
    EXPECT_FALSE(tick().isVisible());

    prompts_.clear();
    uid->setText(QStringLiteral("lata"));
    w.txtUID_Validate();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(tick().isVisible());
    EXPECT_FALSE(cross().isVisible());

    uid->clear();  // nothing to look up: the icons stay as they were
    w.txtUID_Validate();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(tick().isVisible());
}

TEST_F(StaffAccountsTest, CheckRunsWhenTheFocusMovesToAnotherControlOfTheWindow) {
    addRow(QStringLiteral("Ravi"), QStringLiteral("ravi"));
    frmStaff& w = open();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(QStringLiteral("cmdNew"));
    child<QTabWidget>(QStringLiteral("ctrTab"))->setCurrentIndex(2);
    auto* uid = edit(QStringLiteral("txtUID"));
    uid->setFocus();
    uid->setText(QStringLiteral("Ravi"));
    edit(QStringLiteral("txtName"))->setFocus();
    ASSERT_EQ(prompts_.messageTexts().size(), 1);
    EXPECT_EQ(prompts_.last().text, kTaken);
    EXPECT_EQ(QApplication::focusWidget(), uid);  // back into the box
    EXPECT_TRUE(cross().isVisible());

    // Focus taken by another window does not run it.
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    elsewhere->setFocus();
    EXPECT_EQ(prompts_.messageTexts().size(), 1);
}

TEST_F(StaffAccountsTest, DuplicateIdIsRefusedAtSave) {
    addRow(QStringLiteral("Ravi"), QStringLiteral("ravi"));
    frmStaff& w = open();
    click(QStringLiteral("cmdNew"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Another Ravi"));
    edit(QStringLiteral("txtUID"))->setText(QStringLiteral(" RAVI "));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(prompts_.last().text, kTaken);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Staff Details"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::New);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(child<QTabWidget>(QStringLiteral("ctrTab"))->currentIndex(), 2);
    EXPECT_TRUE(cross().isVisible());

    // A row without an id given a taken one in Edit is refused as well.
    click(QStringLiteral("cmdCancel"));
    db().exec(QStringLiteral("INSERT INTO mastar (Name) VALUES ('Zed')"));
    open();
    click(QStringLiteral("cmdMove_3"));
    ASSERT_EQ(shownName(), QStringLiteral("Zed"));
    click(QStringLiteral("cmdEdit"));
    edit(QStringLiteral("txtUID"))->setText(QStringLiteral("Ravi"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(prompts_.last().text, kTaken);
    EXPECT_EQ(window_->mode(), frmStaff::Mode::Edit);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mastar WHERE UID='ravi'")).toInt(), 1);
}

TEST_F(StaffAccountsTest, RowsThatAlreadyShareAnIdStillSave) {
    const qint64 first = addRow(QStringLiteral("Asha"), QStringLiteral("dup"));
    addRow(QStringLiteral("Bala"), QStringLiteral("DUP"));
    open();
    click(QStringLiteral("cmdEdit"));
    edit(QStringLiteral("txtEmpCode"))->setText(QStringLiteral("E1"));
    click(QStringLiteral("cmdOK"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(column(first, QStringLiteral("ECD")).toString(), QStringLiteral("E1"));
}

TEST_F(StaffAccountsTest, IdGivenInEditKeepsTheOldPassword) {
    db().exec(QStringLiteral("INSERT INTO mastar (Name, UID, PWD) VALUES ('Asha', NULL, ?)"),
              {password::hash(QStringLiteral("old"), 1000)});
    const qint64 id = db().lastInsertId();
    open();
    EXPECT_FALSE(edit(QStringLiteral("txtUID"))->isReadOnly());  // a row without an id can get one
    click(QStringLiteral("cmdEdit"));
    edit(QStringLiteral("txtUID"))->setText(QStringLiteral("Asha "));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(column(id, QStringLiteral("UID")).toString(), QStringLiteral("Asha"));
    EXPECT_TRUE(password::verify(QStringLiteral("old"), column(id, QStringLiteral("PWD")).toString()));
    EXPECT_TRUE(edit(QStringLiteral("txtUID"))->isReadOnly());

    // A save in Edit with an empty id stores an empty id.
    const qint64 other = addRow(QStringLiteral("Zed"), QString());
    open();
    click(QStringLiteral("cmdMove_3"));
    click(QStringLiteral("cmdEdit"));
    click(QStringLiteral("cmdOK"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(column(other, QStringLiteral("UID")).toString(), QString());
}

TEST_F(StaffAccountsTest, StaffRecordManagerCannotTouchRightsOrAManagersAccount) {
    const qint64 admin = addRow(QStringLiteral("Admin"), QString(), 1);  // a manager's row without an id
    const qint64 clerk = addRow(QStringLiteral("Clerk"), QStringLiteral("clerk"), 2);
    app_.gUserRights = 64;
    frmStaff& w = open();
    ASSERT_EQ(shownName(), QStringLiteral("Admin"));
    const QByteArray adminRights = column(admin, QStringLiteral("USR")).toByteArray();

    // Edit of the manager's row: personal fields yes, the id and the rights no.
    click(QStringLiteral("cmdEdit"));
    EXPECT_FALSE(child<QWidget>(QStringLiteral("fraRights"))->isEnabled());
    EXPECT_TRUE(edit(QStringLiteral("txtUID"))->isReadOnly());
    edit(QStringLiteral("txtEmpCode"))->setText(QStringLiteral("A1"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(column(admin, QStringLiteral("ECD")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(column(admin, QStringLiteral("USR")).toByteArray(), adminRights);

    // Nor can the manager's row be given an id by the plain rules.
    staff::StaffEntry entry;
    entry.uid = QStringLiteral("takeover");
    EXPECT_EQ(staff::CheckStaffSave(db(), entry, &w.staffList().current(), 64, staff_testing::kCipherKey),
              staff::SaveCheck::AccountProtected);
    EXPECT_EQ(staff::CheckStaffSave(db(), entry, &w.staffList().current(), 1, staff_testing::kCipherKey),
              staff::SaveCheck::Ok);

    // Delete of the manager's row is refused before the question.
    prompts_.setNextAnswer(ui::Answer::Yes);
    click(QStringLiteral("cmdDelete"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete Admin"));
    EXPECT_EQ(rowCount(), 2);

    // Another row: rights stay as stored, even those the boxes cannot show alike.
    click(QStringLiteral("cmdMove_2"));
    click(QStringLiteral("cmdEdit"));
    EXPECT_FALSE(child<QWidget>(QStringLiteral("fraRights"))->isEnabled());
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(storedRightsText(clerk), QStringLiteral(" 2"));

    // A new row starts locked; the id of the manager's account cannot be taken again.
    click(QStringLiteral("cmdNew"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Helper"));
    edit(QStringLiteral("txtUID"))->setText(QStringLiteral("CLERK"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(prompts_.last().text, kTaken);
    edit(QStringLiteral("txtUID"))->setText(QStringLiteral("helper"));
    click(QStringLiteral("cmdOK"));
    const qint64 helper = w.staffList().current().id;
    EXPECT_EQ(storedRightsText(helper), QStringLiteral(" 0"));

    // The rights a save writes, by who saves.
    EXPECT_EQ(staff::RightsToWrite(true, 66, 1), std::optional<qint16>(66));
    EXPECT_EQ(staff::RightsToWrite(false, 66, 1), std::optional<qint16>(66));
    EXPECT_EQ(staff::RightsToWrite(true, 66, 64), std::optional<qint16>(0));
    EXPECT_EQ(staff::RightsToWrite(false, 66, 64), std::nullopt);
}

TEST_F(StaffAccountsTest, NewAccountSignsInWithItsIdOnceRightsAreGiven) {
    frmStaff& w = open();
    click(QStringLiteral("cmdNew"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Lata"));
    child<QRadioButton>(QStringLiteral("optSex_1"))->setChecked(true);
    edit(QStringLiteral("txtUID"))->setText(QStringLiteral("Lata"));
    click(QStringLiteral("cmdOK"));

    // Locked until rights are given.
    EXPECT_EQ(CheckSignIn(db(), QStringLiteral("lata"), QStringLiteral("Lata"), staff_testing::kCipherKey).outcome,
              SignInOutcome::Locked);
    EXPECT_EQ(CheckSignIn(db(), QStringLiteral("lata"), QStringLiteral("lata"), staff_testing::kCipherKey).outcome,
              SignInOutcome::WrongPassword);

    click(QStringLiteral("cmdEdit"));
    rightsBox(0)->click();
    rightsBox(2)->click();  // New Admission Entry
    rightsBox(7)->click();  // Staff Record Management
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::Browse);

    // Signed in through the sign-in window with the user id as password.
    app_.gUserId = 0;
    {
        frmLogin login(app_);
        login.show();
        login.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral(" LATA "));
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("Lata"));
        QTest::mouseClick(login.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        EXPECT_EQ(login.result(), QDialog::Accepted);
    }
    EXPECT_EQ(app_.gUserLogin, QStringLiteral("Lata"));
    EXPECT_EQ(app_.gUserName, QStringLiteral("Lata"));
    EXPECT_EQ(app_.gUserRights, 66);
    EXPECT_EQ(rights::ItemsGrantedBy(app_.gUserRights),
              (QSet<QString>{QStringLiteral("mnuAdmitNew"), QStringLiteral("mnuStaffReg"), QStringLiteral("mnuStaff")}));

    // The main window of that user: Staff Information > Staff Register opens the one staff window,
    // in which this user keeps staff records but gives no rights.
    delete window_.data();
    mainWindowServices() = MainWindowServices{};
    mainWindowServices().windows.insert(QStringLiteral("frmStaff"), [](AppState& state, QWidget* parent) -> QWidget* {
        return new frmStaff(state, parent);
    });
    mdiMain::setQuitHandler([] {});
    app_.gAcademicYear = QStringLiteral("2016-17");
    {
        mdiMain main(app_);
        main.setAttribute(Qt::WA_DeleteOnClose, false);
        main.show();
        EXPECT_TRUE(main.item(QStringLiteral("mnuStaff"))->isEnabled());
        EXPECT_TRUE(main.item(QStringLiteral("mnuStaffReg"))->isEnabled());
        EXPECT_FALSE(main.item(QStringLiteral("mnuSchoolInfo"))->isEnabled());
        main.item(QStringLiteral("mnuStaffReg"))->trigger();
        main.item(QStringLiteral("mnuStaffReg"))->trigger();
        ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
        QPointer<frmStaff> staffWindow = main.findChild<frmStaff*>();
        ASSERT_TRUE(staffWindow);
        EXPECT_TRUE(staffWindow->isVisible());
        EXPECT_EQ(staffWindow->staffList().size(), 1);
        staffWindow->cmdNew_Click();
        EXPECT_FALSE(staffWindow->findChild<QWidget*>(QStringLiteral("fraRights"))->isEnabled());
        staffWindow->cmdCancel_Click();
        staffWindow->cmdCancel_Click();  // "Close"
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(staffWindow);

        // A user without the staff rights has no way to it.
        main.SetUserRights(2);
        EXPECT_FALSE(main.item(QStringLiteral("mnuStaffReg"))->isEnabled());
    }
    mainWindowServices() = MainWindowServices{};
    mdiMain::setQuitHandler(nullptr);
}

}  // namespace

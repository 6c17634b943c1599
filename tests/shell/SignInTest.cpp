/*
 * Tests the account check, the decoding of stored rights, the login window and the password-change
 * window against a copy of the template database. SetUp empties the mastar table and adds four
 * accounts. ravi has a hashed password and enciphered rights " 7", and LATA has rights " 0". MOHAN
 * has no rights value, and OLD has no password hash. Each test calls CheckSignIn directly or
 * drives frmLogin or frmPWD, then reads the messages back from prompts_ and the user values the
 * windows write into app_.
 */
#include "common/Accounts.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "common/PasswordHash.h"
#include "shell/frmLogin.h"
#include "shell/frmPWD.h"
#include "platform/db/Database.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedPrompter;

// One key serves both sides: addAccount enciphers the rights with it, and CheckSignIn and
// RightsFromStored decipher with it. A value enciphered under any other key reads as rights 0.
const QString kKey = QStringLiteral("Zn7Kr2Tl9Xq4");

class SignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.gCn = testing_support::OpenTemplateCopy(folders_.root() + QStringLiteral("/pua"));
        app_.gCipherKey = kKey;
        // Removes whatever accounts the template holds, so only the four added below exist and
        // every other name is an unknown user.
        app_.db().exec(QStringLiteral("DELETE FROM mastar"));
        addAccount(QStringLiteral("ravi"), QStringLiteral("Secret 1"), QStringLiteral(" 7"), 1, QStringLiteral("Ravi Kumar"));
        addAccount(QStringLiteral("LATA"), QStringLiteral("pw"), QStringLiteral(" 0"), 0, QStringLiteral("Lata"));
        addAccount(QStringLiteral("MOHAN"), QStringLiteral("pw"), QString(), 1, QStringLiteral("Mohan"));
        addAccount(QStringLiteral("OLD"), QString(), QStringLiteral(" 1"), 1, QStringLiteral("Old"));
    }

    // An empty password stores NULL instead of a hash, and empty rights store NULL instead of
    // cipher bytes. OLD and MOHAN rely on these two NULL cases.
    void addAccount(const QString& uid, const QString& pwd, const QString& rights, int sex, const QString& name) {
        app_.db().exec(QStringLiteral("INSERT INTO mastar (UID, PWD, USR, Sex, Name) VALUES (?,?,?,?,?)"),
                       {uid, pwd.isEmpty() ? QString() : password::hash(pwd, 1000),
                        rights.isEmpty() ? QVariant() : QVariant(*EncipherToBytes(rights, kKey)), sex, name});
    }

    // Finds the boxes and the button by object name. If a name changes, findChild returns null and
    // the test crashes rather than failing.
    void press(frmLogin& w, const QString& user, const QString& pwd) {
        w.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(user);
        w.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(pwd);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }

    // Members are built in this order and destroyed in reverse, so app_ and its connection go
    // first, while the folders and the prompter still exist.
    testing_support::TempFolders folders_{false};
    ScriptedPrompter prompts_;
    AppState app_;
};

// For example, "  RAVI " is trimmed and compared without case against "ravi", so it signs in with
// rights 7 deciphered from " 7". Every refusal reports rights 0.
TEST_F(SignInTest, AccountChecks) {
    struct Case {
        const char* user;
        const char* pwd;
        SignInOutcome outcome;
        qint16 rights;
    } cases[] = {
        {"  RAVI ", "Secret 1", SignInOutcome::SignedIn, 7},  // blanks and case around the user id
        {"ravi", "secret 1", SignInOutcome::WrongPassword, 0},  // letter case of the password counts
        {"ravi", "Secret 1 ", SignInOutcome::WrongPassword, 0},  // and so do blanks
        {"nobody", "x", SignInOutcome::UnknownUser, 0},
        {"", "", SignInOutcome::UnknownUser, 0},
        {"o'brien", "x", SignInOutcome::UnknownUser, 0},  // a quote is only a character
        {"lata", "pw", SignInOutcome::Locked, 0},
        {"lata", "wrong", SignInOutcome::WrongPassword, 0},  // the password is checked first
        {"mohan", "pw", SignInOutcome::Locked, 0},  // no rights value: locked
        {"old", "", SignInOutcome::WrongPassword, 0},  // no password hash: never accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const SignInResult r = CheckSignIn(app_.db(), QString::fromLatin1(c.user), QString::fromLatin1(c.pwd), kKey);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.rights, c.rights);
    }
}

// Each value is deciphered and then read as a number. " 255" gives 255 and "2.5" rounds to 2. Text
// that is not a number, bytes that are not a cipher, NULL, and a value under another key all give
// 0.
TEST_F(SignInTest, RightsFromStoredValues) {
    EXPECT_EQ(RightsFromStored(QVariant(*EncipherToBytes(QStringLiteral(" 255"), kKey)), kKey), 255);
    EXPECT_EQ(RightsFromStored(QVariant(*EncipherToBytes(QStringLiteral("2.5"), kKey)), kKey), 2);  // half to even
    EXPECT_EQ(RightsFromStored(QVariant(*EncipherToBytes(QStringLiteral("abc"), kKey)), kKey), 0);
    EXPECT_EQ(RightsFromStored(QVariant(QByteArray("not a cipher")), kKey), 0);
    EXPECT_EQ(RightsFromStored(QVariant(), kKey), 0);
    EXPECT_EQ(RightsFromStored(QVariant(*EncipherToBytes(QStringLiteral(" 7"), QStringLiteral("other"))), kKey), 0);
}

// The presses run in order against one window. Each refusal leaves the window open and gUserId at
// 0, so the final good sign-in starts from an unchanged state.
TEST_F(SignInTest, WindowSignsInAndReportsRefusals) {
    frmLogin w(app_);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Login"));
    w.show();

    press(w, QStringLiteral("nobody"), QStringLiteral("x"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Invalid User Name, try again"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Login"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);

    // A wrong password gets no icon, while an unknown user gets Information.
    press(w, QStringLiteral("ravi"), QStringLiteral("bad"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Invalid Password, try again!"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::None);

    // The greeting is built from the Sex column: LATA (0) gets "Miss." and MOHAN (1) gets "Mr.".
    press(w, QStringLiteral("lata"), QStringLiteral("pw"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Hello Miss. Lata you are not allowed to use the software\r\n"
                                                   "Get permission from the Head Master"));
    press(w, QStringLiteral("mohan"), QStringLiteral("pw"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Hello Mr.Mohan you are not allowed to use the software\r\n"
                                                   "Get permission from the Head Master"));
    EXPECT_EQ(app_.gUserId, 0);
    EXPECT_TRUE(w.isVisible());

    // The close box does nothing; a right sign-in fills the user's shared values.
    w.close();
    EXPECT_TRUE(w.isVisible());
    // gUserLogin comes out as the row's "ravi", not the typed " Ravi".
    press(w, QStringLiteral(" Ravi"), QStringLiteral("Secret 1"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_NE(app_.gUserId, 0);
    EXPECT_EQ(app_.gUserLogin, QStringLiteral("ravi"));
    EXPECT_EQ(app_.gUserName, QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(app_.gUserRights, 7);
}

TEST_F(SignInTest, CancelUnderChangeUserKeepsTheSignedInUser) {
    // These values stand for a user who is already signed in, as when the window is opened to
    // change user.
    app_.gUserId = 9;
    app_.gUserRights = 3;
    frmLogin w(app_);
    w.show();
    press(w, QStringLiteral("lata"), QStringLiteral("pw"));  // a refused account changes nothing
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app_.gUserId, 9);
    EXPECT_EQ(app_.gUserRights, 3);
}

TEST_F(SignInTest, PasswordWindowStoresAHashThatSignInAccepts) {
    // gUserId must hold ravi's row id, because frmPWD writes the new hash to the row of the
    // signed-in user.
    const qint16 id = app_.db().scalar(QStringLiteral("SELECT ID FROM mastar WHERE UID='ravi'")).toInt();
    app_.gUserId = id;
    auto* w = new frmPWD(app_);
    auto* one = w->findChild<QLineEdit*>(QStringLiteral("txtPWD1"));
    auto* two = w->findChild<QLineEdit*>(QStringLiteral("txtPWD2"));
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("  Change Password"));
    EXPECT_FALSE(ok->isEnabled());
    // OK turns on only when both boxes match after trimming, and the comparison keeps letter case.
    one->setText(QStringLiteral(" New Pass "));
    EXPECT_FALSE(ok->isEnabled());
    two->setText(QStringLiteral("new pass"));
    EXPECT_FALSE(ok->isEnabled());  // letter case counts
    two->setText(QStringLiteral("New Pass"));
    EXPECT_TRUE(ok->isEnabled());   // blanks around do not
    // The slot is called directly rather than through a click. The new password is stored trimmed,
    // so "New Pass" signs in.
    w->cmdOK_Click();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Your password has been changed successfully"));
    EXPECT_EQ(CheckSignIn(app_.db(), QStringLiteral("ravi"), QStringLiteral("New Pass"), kKey).outcome,
              SignInOutcome::SignedIn);
    // The column holds a hash that password::verify accepts, never the plain text.
    const QString stored = app_.db().scalar(QStringLiteral("SELECT PWD FROM mastar WHERE ID=?"), {id}).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("New Pass")));
    EXPECT_TRUE(password::verify(QStringLiteral("New Pass"), stored));

    // Empty boxes: OK is enabled but does nothing.
    prompts_.clear();
    auto* again = new frmPWD(app_);
    again->cmdOK_Click();
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // The signed-in user's row is gone: the change is reported as failed, not as done.
    app_.gUserId = 999;
    auto* gone = new frmPWD(app_);
    gone->findChild<QLineEdit*>(QStringLiteral("txtPWD1"))->setText(QStringLiteral("x"));
    gone->findChild<QLineEdit*>(QStringLiteral("txtPWD2"))->setText(QStringLiteral("x"));
    gone->cmdOK_Click();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Password could not be changed"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    delete again;
    delete gone;
}

}  // namespace

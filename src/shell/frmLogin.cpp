/*
 * Runs the sign-in dialog. OK passes the user name, the password and the cipher key to CheckSignIn
 * and acts on its four outcomes. Only on success does it copy the user's id, login, name and
 * rights into the application state. Database errors are shown and leave the dialog open. Closing
 * is gated by closingAllowed_, which only the success path and Cancel set, so the frame's close
 * button does nothing until then.
 */
#include "shell/frmLogin.h"

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "common/Accounts.h"
#include "common/AppState.h"
#include "platform/kannada/KannadaTyping.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The window's title, also used as the title of every message it shows.
const QString kTitle = QStringLiteral("Login");
}

frmLogin::frmLogin(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(kTitle);
    setModal(true);

    auto* lblUser = new QLabel(QStringLiteral("&User Name:"), this);
    lblUser->setObjectName(QStringLiteral("lblLabels_0"));
    txtUserName_ = new QLineEdit(this);
    txtUserName_->setObjectName(QStringLiteral("txtUserName"));
    lblUser->setBuddy(txtUserName_);

    auto* lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblLabels_1"));
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(txtPassword_);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUserName_, 0, 1);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(txtPassword_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Tab moves through user name, password, OK and Cancel in that order.
    setTabOrder(txtUserName_, txtPassword_);
    setTabOrder(txtPassword_, cmdOK_);
    setTabOrder(cmdOK_, cmdCancel_);

    // User names and passwords are always typed in Latin letters.
    txtUserName_->installEventFilter(this);
    txtPassword_->installEventFilter(this);

    connect(cmdOK_, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

// Each time either box gains focus, Kannada typing is switched off for that box. The event still
// goes on to the base filter.
bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QWidget*>(watched)) kannada::setKannadaTyping(box, false);
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::cmdOK_Click() {
    SignInResult result;
    try {
        // The cipher key goes along with the typed credentials, and the outcome decides which
        // branch follows.
        result = CheckSignIn(app_.db(), txtUserName_->text(), txtPassword_->text(), app_.gCipherKey);
    } catch (const db::Error& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, kTitle, this);
        return;
    }
    switch (result.outcome) {
    case SignInOutcome::UnknownUser:
        ui::msgBox(QStringLiteral("Invalid User Name, try again"), ui::Buttons::Ok, ui::Icon::Information, kTitle, this);
        // Focus and selection return to the field at fault, so the next attempt retypes it.
        txtUserName_->setFocus();
        txtUserName_->selectAll();
        return;
    case SignInOutcome::WrongPassword:
        ui::msgBox(QStringLiteral("Invalid Password, try again!"), ui::Buttons::Ok, ui::Icon::None, kTitle, this);
        txtPassword_->setFocus();
        txtPassword_->selectAll();
        return;
    case SignInOutcome::Locked:
        // Sex code 1 gives Mr., and any other value gives Miss. A locked account leaves the dialog
        // open.
        ui::msgBox(QStringLiteral("Hello ") + (result.sex == 1 ? QStringLiteral("Mr.") : QStringLiteral("Miss. ")) +
                       result.name + QStringLiteral(" you are not allowed to use the software") +
                       QStringLiteral("\r\n") + QStringLiteral("Get permission from the Head Master"),
                   ui::Buttons::Ok, ui::Icon::None, kTitle, this);
        return;
    case SignInOutcome::SignedIn:
        // This is the only place where the signed-in user's id, login, name and rights replace the
        // previous ones in the shared state.
        app_.gUserId = result.id;
        app_.gUserLogin = result.login;
        app_.gUserName = result.name;
        app_.gUserRights = result.rights;
        // Set so that a close of this window is no longer refused.
        closingAllowed_ = true;
        accept();
        return;
    }
}

void frmLogin::cmdCancel_Click() {
    // At the first sign-in the caller ends the program when the dialog is rejected.
    closingAllowed_ = true;
    QDialog::reject();
}

// Escape and every other reject go through Cancel, so closingAllowed_ is set however the dialog is
// rejected.
void frmLogin::reject() { cmdCancel_Click(); }

void frmLogin::closeEvent(QCloseEvent* event) {
    // Only OK and Cancel close the window.
    if (!closingAllowed_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

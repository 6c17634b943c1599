/*
 * Builds the change-password dialog. OK stays disabled until both boxes hold the same text after
 * trimming. cmdOK_Click checks again and also refuses an empty password before ChangePassword
 * stores it for gUserId. A database error counts as a failed change, and either result is reported
 * in a message box. Only success closes the dialog, which deletes itself when closed.
 */
#include "shell/frmPWD.h"

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "common/Accounts.h"
#include "common/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPWD::frmPWD(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmPWD"));
    setWindowTitle(QStringLiteral("  Change Password"));
    // Wide enough for its title beside the frame's buttons.
    setMinimumWidth(240);
    // Deleted when closed, whether through OK, Cancel or the frame.
    setAttribute(Qt::WA_DeleteOnClose);

    const QFont labelFont(QStringLiteral("Times New Roman"));
    auto* lbl1 = new QLabel(QStringLiteral("New Password"), this);
    lbl1->setObjectName(QStringLiteral("Label1_0"));
    lbl1->setFont(labelFont);
    txtPWD1_ = new QLineEdit(this);
    txtPWD1_->setObjectName(QStringLiteral("txtPWD1"));
    txtPWD1_->setEchoMode(QLineEdit::Password);
    auto* lbl2 = new QLabel(QStringLiteral("Confirm Password"), this);
    lbl2->setObjectName(QStringLiteral("Label1_1"));
    lbl2->setFont(labelFont);
    txtPWD2_ = new QLineEdit(this);
    txtPWD2_->setObjectName(QStringLiteral("txtPWD2"));
    txtPWD2_->setEchoMode(QLineEdit::Password);

    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    // Starts disabled; textChanged enables it once the two boxes match.
    cmdOK_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(txtPWD1_);
    layout->addWidget(lbl2);
    layout->addWidget(txtPWD2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdOK_);
    layout->addLayout(buttons);
    // Wide enough for the title beside the frame's buttons.
    resize(280, sizeHint().height());
    setTabOrder(txtPWD1_, txtPWD2_);
    setTabOrder(txtPWD2_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdOK_);

    connect(txtPWD1_, &QLineEdit::textChanged, this, &frmPWD::textChanged);
    connect(txtPWD2_, &QLineEdit::textChanged, this, &frmPWD::textChanged);
    connect(cmdOK_, &QPushButton::clicked, this, &frmPWD::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Whitespace at either end is ignored in the comparison. Two empty boxes also match and enable OK,
// and cmdOK_Click then ignores them.
void frmPWD::textChanged() { cmdOK_->setEnabled(txtPWD1_->text().trimmed() == txtPWD2_->text().trimmed()); }

void frmPWD::cmdOK_Click() {
    const QString newPassword = txtPWD1_->text().trimmed();
    // Empty after trimming, or no longer matching, returns without a message.
    if (newPassword.isEmpty() || newPassword != txtPWD2_->text().trimmed()) return;
    bool changed = false;
    try {
        // Stores the trimmed password, not the text as typed, for the signed-in user's id.
        changed = ChangePassword(app_.db(), app_.gUserId, newPassword);
    } catch (const db::Error&) {
        // A database error is treated like a refused change, so the user sees the same message for
        // both.
        changed = false;
    }
    if (!changed) {
        ui::msgBox(QStringLiteral("Password could not be changed"), ui::Buttons::Ok, ui::Icon::Exclamation,
                   ui::kAppTitle, this);
        return;
    }
    ui::msgBox(QStringLiteral("Your password has been changed successfully"), ui::Buttons::Ok, ui::Icon::None,
               ui::kAppTitle, this);
    // The dialog closes only after the success message.
    accept();
}

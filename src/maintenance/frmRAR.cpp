/*
 * Lets the user edit the comment for a backup archive before it is written. The box is prefilled
 * with DefaultBackupComment for today. limitLength runs on every change and cuts the text to
 * kMaxLength characters. OK writes the text to the comment file and closes the dialog only when
 * the write succeeded.
 */
#include "maintenance/frmRAR.h"

#include "maintenance/Backup.h"
#include "maintenance/MaintenanceError.h"
#include "platform/ui/Prompts.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

frmRAR::frmRAR(const QString& commentFile, QWidget* parent) : QDialog(parent), commentFile_(commentFile) {
    setObjectName(QStringLiteral("frmRAR"));
    setWindowTitle(QStringLiteral("Comment for the Backup"));
    setModal(true);
    txtComment_ = new QPlainTextEdit(this);
    txtComment_->setObjectName(QStringLiteral("txtComment"));
    cmdBackup_ = new QPushButton(QStringLiteral("OK"), this);
    cmdBackup_->setObjectName(QStringLiteral("cmdBackup"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtComment_);
    layout->addWidget(cmdBackup_, 0, Qt::AlignRight);
    resize(420, 200);

    txtComment_->setPlainText(DefaultBackupComment(QDate::currentDate()));
    // Moving the cursor to the end makes typing add to the default text rather than go before it.
    txtComment_->moveCursor(QTextCursor::End);
    connect(txtComment_, &QPlainTextEdit::textChanged, this, &frmRAR::limitLength);
    connect(cmdBackup_, &QPushButton::clicked, this, &frmRAR::cmdBackup_Click);
}

void frmRAR::limitLength() {
    const QString text = txtComment_->toPlainText();
    if (text.size() <= kMaxLength) return;
    // The box takes no more than its limit: what went beyond it is dropped.
    const QSignalBlocker block(txtComment_);
    const int position = txtComment_->textCursor().position();
    txtComment_->setPlainText(text.left(kMaxLength));
    QTextCursor cursor = txtComment_->textCursor();
    // The cursor returns to where it was, clipped to the limit. After a paste leaves it at
    // kMaxLength + 30, it goes to kMaxLength.
    cursor.setPosition(qMin(position, kMaxLength));
    txtComment_->setTextCursor(cursor);
}

void frmRAR::cmdBackup_Click() {
    try {
        WriteCommentFile(commentFile_, txtComment_->toPlainText());
        // Only a successful write accepts; a MaintenanceError leaves the text in the box.
        accept();
    } catch (const MaintenanceError& e) {
        // The dialog stays open for another try; 75 is the runtime's number of a file access error.
        ui::msgBox(e.message() + QStringLiteral(" - frmRAR - ") + QString::number(75), ui::Buttons::Ok);
    }
}

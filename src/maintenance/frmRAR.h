#pragma once
// The comment dialog of the backup: the comment the archive carries, written to the comment file
// when the user presses OK.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class frmRAR : public QDialog {
    Q_OBJECT
public:
    // commentFile: where OK writes the comment.
    explicit frmRAR(const QString& commentFile, QWidget* parent = nullptr);

    QPlainTextEdit* txtComment() const { return txtComment_; }
    QPushButton* cmdBackup() const { return cmdBackup_; }

    static constexpr int kMaxLength = 225;

private slots:
    void cmdBackup_Click();
    void limitLength();

private:
    QString commentFile_;
    QPlainTextEdit* txtComment_;
    QPushButton* cmdBackup_;
};

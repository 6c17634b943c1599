#pragma once
// The Upload to Server window: asks the maker's server for the FTP account, builds the college's
// server backup <CODE>.rar and uploads it, logging the transfer and the FTP server's replies.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
struct AppState;

class frmUpload : public QDialog {
    Q_OBJECT
public:
    explicit frmUpload(AppState& app, QWidget* parent = nullptr);
    ~frmUpload() override;

    bool uploadDone() const { return UploadDone_; }

    // Appends a line break and text to the log and keeps its end in view.
    void AddResultLine(const QString& text);

public slots:
    void cmdUpload_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Whether the window may close; while an upload runs, asks (Yes keeps it open and cancels).
    bool confirmClose();
    void failureEnd();
    void cancelledEnd();
    void restoreCursor();

    AppState& app_;
    bool UploadDone_ = true;
    bool cancelRequested_ = false;
    bool closing_ = false;
    bool cursorSet_ = false;

    QPushButton* cmdUpload_;
    QLabel* Label1_;
    QPlainTextEdit* txtResults_;
    QLabel* Animation1_;
    QTimer* Timer1_;
    QLabel* lblWatchDog_;
};

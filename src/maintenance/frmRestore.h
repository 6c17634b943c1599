#pragma once
// The restore window: the backup archives of a folder with the chosen one's date, size and
// comment; deleting an archive; restoring the database from one.
//
// Opened by the Restore command (Mode::Menu, without waiting): after a restore the program is
// started again through restartProgram. Opened by start-up after the crash prompt (Mode::Crash,
// modally): a restore returns to the waiting start-up; a failed one keeps the window open for
// another choice.

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
struct AppState;

class frmRestore : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Menu, Crash };

    frmRestore(AppState& app, Mode mode, std::function<void()> restartProgram = {}, QWidget* parent = nullptr);

    QListWidget* lstFile() const { return lstFile_; }
    QPushButton* cmdPath() const { return cmdPath_; }
    QLabel* lblComment() const { return lblComment_; }
    QPushButton* cmdRestore() const { return cmdRestore_; }
    QPushButton* cmdDel() const { return cmdDel_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    QTimer* timer1() const { return timer1_; }
    // The folder the list shows.
    QString folder() const { return folder_; }
    // True once a restore has succeeded.
    bool restored() const { return restored_; }

public slots:
    void cmdPath_Click();
    void lstFile_Click();
    void cmdDel_Click();
    void cmdRestore_Click();
    void Timer1_Timer();

private:
    void showFolder(const QString& folder);
    QString chosenArchive() const;
    void restoreFailed(const QString& message);

    AppState& app_;
    Mode mode_;
    std::function<void()> restartProgram_;
    QString folder_;
    bool restored_ = false;
    QListWidget* lstFile_;
    QPushButton* cmdPath_;
    QLabel* lblComment_;
    QPushButton* cmdRestore_;
    QPushButton* cmdDel_;
    QPushButton* cmdClose_;
    QTimer* timer1_;
};

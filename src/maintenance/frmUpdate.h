#pragma once
// The update window: shows the running version, asks the maker's server for the newest one
// (update.inf) and, when it is newer, downloads the updater, checks it against the digest the
// description gives, starts it and ends the program.

#include "maintenance/DownloadMeter.h"
#include "maintenance/SoftwareUpdate.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
struct AppState;

struct UpdateHooks {
    // Ends the program once the updater runs (in tests it is only recorded).
    std::function<void()> endProgram;
    // How long the window stays after the updater has started.
    int endDelayMs = 5000;
};

class frmUpdate : public QDialog {
    Q_OBJECT
public:
    frmUpdate(AppState& app, UpdateHooks hooks, QWidget* parent = nullptr);
    ~frmUpdate() override;

    // The network layer's download of url into localPath, with the progress shown; true when it
    // succeeded with at least 1000 bytes. A failed transfer writes "Connection to Update
    // Interrupted" into lblInfo.
    bool DownloadFile(const QString& url, const QString& localPath);
    // Sets the progress bar to percent.
    void DownloadProgress(int percent);
    // Reads <data folder>/update.inf (and deletes it): the offered version as text, or empty.
    QString ParseUpdateInfo();

    const QString& updateUrl() const { return UpdateUrl_; }
    bool busy() const { return busy_; }

public slots:
    void Timer1_Timer();
    void cmdProcess_Click();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void checkForUpdate();
    void downloadFailed(const QString& info);
    void reopenConnection();
    // After the updater has started: the window closes and the program ends.
    void endProgram();

    AppState& app_;
    UpdateHooks hooks_;
    UpdateInfo info_;
    QString UpdateUrl_;
    QString downloadedSha256_;  // of the updater DownloadFile wrote, lower-case hex
    int UpdateOffered_ = 0;
    // The progress line, bar and clip; the speed over the time since the previous tick.
    DownloadMeter meter_{this, DownloadMeter::SpeedRule::PerSecond};
    bool busy_ = false;
    bool cancelRequested_ = false;
    bool ending_ = false;

    QLabel* lblVersion_;
    QLabel* lblInfo_;
    QLabel* lblProg_;
    QProgressBar* ProgressBar1_;
    QLabel* Animation1_;
    QTimer* Timer1_;
    QPushButton* cmdProcess_;
    QPushButton* cmdClose_;
};

#pragma once
// The examination time-table window "Time Table", shown modal. One second after it opens it asks
// the maker's server for the time table; it lists the stored time table of the chosen year or,
// with "Load from Server", the downloaded one; Save replaces the stored table by the download and
// Print shows "timetable.rpt". Closing the window while the request runs stops the request.

#include <QDialog>
#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
struct AppState;

class frmTimeTable : public QDialog {
    Q_OBJECT
public:
    explicit frmTimeTable(AppState& app, QWidget* parent = nullptr);
    ~frmTimeTable() override;

    // The download step (Timer1).
    void Timer1_Timer();
    // Fills the list with the stored or the downloaded time table of the chosen year.
    void LoadTimeTable();
    void cmdSave_Click();
    void cmdPrint_Click();

    // Whether the download step has not ended yet (the status line still shows).
    bool downloading() const { return downloading_; }
    // How long the status line stays after the download (one second); tests shorten it.
    static void setRestPause(int milliseconds);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void endDownload();
    int chosenYear() const;

    AppState& app_;
    std::array<QRadioButton*, 2> optYear_{};
    QCheckBox* chkImport_ = nullptr;
    QTreeWidget* lstTimeTable_ = nullptr;
    QLabel* lblProg_ = nullptr;
    QLabel* Animation1_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdClose_ = nullptr;

    // The downloaded records, kept until the window closes.
    std::vector<QStringList> records_;
    bool downloaded_ = false;
    bool downloading_ = false;
    bool requestRunning_ = false;
    bool cancelRequested_ = false;
    bool closeRequested_ = false;
};

// The window for the main window's Examination Time Table command; deleted when it closes.
QWidget* MakeTimeTableWindow(AppState& app, QWidget* parent);

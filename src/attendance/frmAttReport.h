#pragma once
// The attendance report window "Attendance Report": one application-wide instance, shown
// without waiting. The user picks a course, a class (chosen, typed, or "All"), a month and a
// subject or "All", the report or the shortage list with its threshold, and presses Show for the
// report or SMS to queue the month's attendance for the parents and hand over to the modem
// sender. It works on the attendance rows of the monthly grid.

#include "attendance/AttendanceReport.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct AppState;

namespace attendance {
class ClassSubjectSelector;
}

class frmAttReport : public QWidget {
    Q_OBJECT
public:
    explicit frmAttReport(AppState& app, QWidget* parent = nullptr);

    // Refills the class list of the chosen course (no "All" entry; an empty text).
    void FillClassList();
    // Refills the month list for the chosen course and the class text.
    void FillMonthList();
    void optAtt_Click(int index);
    void cmdShow_Click();
    void cmdSMS_Click();

    // The choice as the builders read it, with the threshold of the chosen option.
    attendance::ReportChoice choice() const;
    // The pause between a build and the report, with the window still answering.
    int showDelayMs = 500;

private:
    void buildControls();
    // Shows the wait frame over a disabled choice frame while work runs, and puts both back.
    void hold(bool waiting);

    AppState& app_;
    attendance::ClassSubjectSelector* selector_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QFrame* Frame2_ = nullptr;
    QComboBox* lstMonth_ = nullptr;
    QRadioButton* optAtt_[2] = {nullptr, nullptr};
    QLineEdit* txtPercent_ = nullptr;
    QSpinBox* udControl_ = nullptr;
    QPushButton* cmdShow_ = nullptr;
    QPushButton* cmdSMS_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// The window for the main window's Attendance Report command, deleted when it closes.
QWidget* MakeAttendanceReportWindow(AppState& app, QWidget* parent);

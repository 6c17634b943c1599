#pragma once
// The daily attendance window "Daily Attendance Entry", shown modal: a lesson chosen (course,
// combination, class, subject, part, period and date), its roll loaded with a tick per present
// student, the roll saved with the absence messages to the parents, and the messages resent up
// to three rounds.

#include "attendance/DailyRoll.h"

#include <QDate>
#include <QDialog>

#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

namespace attendance {
class ClassSubjectSelector;
}

// The roll's columns.
enum RollColumn { kColSid, kColRollNo, kColName, kColSubNo, kColAtid, kColExtra, kColFather, kRollColumns };

class frmAttend : public QDialog {
    Q_OBJECT
public:
    // term: the first and last day of the academic year, the range of the date picker.
    frmAttend(AppState& app, std::pair<QDate, QDate> term, QWidget* parent = nullptr);

    // Loads the roll of the chosen lesson.
    void LoadDailyRoll();
    void cmdSave_Click();
    void cmdSMS_Click();
    void cmdClose_Click();
    // The absentee list of the roll on the screen; the attendance book of the class and subject
    // (its button stays disabled).
    void cmdAbsentee_Click();
    void cmdAttBook_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void placeControls();
    void chkPresent_Click();
    // The user's own click on a row's check box.
    void rowTickChanged(QTreeWidgetItem* item);
    void lstAtt_DblClick();
    void dateChosen();
    void showAbsentCount(int absent);
    // Disables what would change the lesson or the roll while a save runs, and puts it back.
    void holdLesson(bool hold);
    bool hasRollChoice() const;
    attendance::Lesson chosenLesson() const;

    AppState& app_;
    attendance::ClassSubjectSelector* selector_ = nullptr;
    QComboBox* lstPeriod_ = nullptr;
    QDateEdit* DTPicker1_ = nullptr;
    QLineEdit* txtTopic_ = nullptr;
    QTreeWidget* lstAtt_ = nullptr;
    QCheckBox* chkPresent_ = nullptr;
    QCheckBox* chkSMS_ = nullptr;
    QFrame* fraButton_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdSMS_ = nullptr;
    QPushButton* cmdAbsentee_ = nullptr;
    QPushButton* cmdAttBook_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* lblCountCaption_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QLabel* lblAbsentCaption_ = nullptr;
    QLabel* lblAbsent_ = nullptr;
    QLabel* lblSMSStatus_ = nullptr;
    QLabel* lblAttId_ = nullptr;
    QLineEdit* txtAttId_ = nullptr;
    QList<QLabel*> captions_;

    bool rollLoaded_ = false;
    int rounds_ = 0;
    bool resend_ = false;
    bool saving_ = false;
    bool settingTicks_ = false;  // ticks set from code, which recount nothing
    QDate loadedDate_;
    QList<std::pair<QWidget*, bool>> held_;
};

// The window for the main window's Daily Attendance command, deleted when it closes; nullptr
// (after telling the user) when the academic year has no term dates.
QWidget* MakeAttendWindow(AppState& app, QWidget* parent);

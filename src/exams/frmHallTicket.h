#pragma once
// The hall-ticket window "Hall Ticket Printing", shown modal: a course, a register and a class
// chosen, students selected, the examination text edited; Print writes the hall-ticket rows and
// shows the hall tickets in a new report window, modal, then enables Print again.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct AppState;

class frmHallTicket : public QDialog {
    Q_OBJECT
public:
    explicit frmHallTicket(AppState& app, QWidget* parent = nullptr);

    // Fills the class list of the chosen course and register.
    void FillClasses();
    // Fills the student list of the chosen class.
    void FillStudents();
    void chkSelAll_Click();
    void cmdPrint_Click();

private:
    AppState& app_;
    QLabel* lblExam_ = nullptr;
    QLineEdit* txtExam_ = nullptr;
    QComboBox* lstCourse_ = nullptr;
    QComboBox* lstExt_ = nullptr;
    QComboBox* lstClass_ = nullptr;
    QListWidget* lstStudents_ = nullptr;
    QCheckBox* chkSelAll_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// The window for the main window's Hall Ticket command; deleted when it closes.
QWidget* MakeHallTicketWindow(AppState& app, QWidget* parent);

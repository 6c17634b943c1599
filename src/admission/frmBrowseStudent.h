#pragma once
// The student picker: a modal window through which another window lets the user choose one
// student, either from the admission register (course and year of admission) or from the key
// list (course, academic year and class). A new picker is made for each choice; it writes nothing.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
struct AppState;

class frmBrowseStudent : public QDialog {
    Q_OBJECT
public:
    explicit frmBrowseStudent(AppState& app, QWidget* parent = nullptr);

    // Loads the window, shows it modally and returns the chosen student's sid, 0 when none.
    // multiSelect lets the list select several rows (the last selected one counts).
    qint32 DisplayDialog(bool multiSelect);

    // The opening choices: the courses and years of admission, the first course and the oldest
    // year chosen, the key-list choices disabled.
    void load();
    // Fills the list from the rows of gRs (emptied when gRs holds none) and closes gRs.
    void FillStudentList();
    qint32 chosenId() const { return chosen_; }

    QRadioButton* optRegister[2] = {};
    QComboBox* lstCourse = nullptr;
    QComboBox* lstAdmReg = nullptr;
    QComboBox* lstAccYear = nullptr;
    QComboBox* lstClass = nullptr;
    QTreeWidget* lstSrcKeyList = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildWindow();
    void lstCourseClick();
    void lstAdmRegClick();
    void lstAccYearClick();
    void lstClassClick();
    void optRegisterClick(int index);
    void cmdOKClick();

    // The student queries of the choices; false when a choice they need is missing.
    bool openYearStudents();
    bool openClassStudents();
    bool hasCourse() const;
    int course() const;
    // Runs a step; a failed query is shown and leaves the window as it stands.
    template <typename Step>
    void guarded(Step step);

    AppState& app_;
    qint32 chosen_ = 0;
    bool busy_ = false;
};

#pragma once
// The marks report window: one application-wide instance, shown without waiting, in one of four
// modes told by its caption ("Marks Report", "Result Sheet", "Progress Report", "Appearance
// Statistics"). The user picks a course, a class, an examination or a subject and options and
// presses Show: the mode's builder fills the work tables and the matching template is shown in
// the window's own viewer, where a context click offers Printer Settings, Export and Exit.
//
// The main window's Reports commands set the caption and some control states by object name,
// show the window and then have it apply its mode (applyMode), also when it was open in that mode
// already; the window applies its mode itself as well when it is first shown and when its caption
// changes while it is open.

#include "exams/MarksChoice.h"
#include "reports/ReportOpening.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class ReportPane;
struct AppState;

class frmMarksRep : public QWidget {
    Q_OBJECT
public:
    explicit frmMarksRep(AppState& app, QWidget* parent = nullptr);
    ~frmMarksRep() override;

    // Refills the subject list for the students of class cls in the course: "All Subjects", the
    // language subjects, then the core subjects; nothing chosen.
    void FillSubjectList(int course, const QString& cls);
    // Whether a combination holds a subject with a practical part.
    bool CombHasPractical(const QString& comb);

    // The handlers of the window's controls, as the user's clicks run them.
    void optType_Click(int index);
    void lstCourse_Click();
    void lstClass_Click();
    void cmdShow_Click();
    // Queues the marks or result text of every student of the class for the parents, hands the
    // outbox to the modem sender and closes the window.
    void cmdSMS_Click();

    // Puts the controls into the state of the mode its caption names: the marks statement goes back
    // to "Based on Exam"; the other modes select it and keep what their command disabled.
    Q_INVOKABLE void applyMode();

    // The selection as one value.
    exams::MarksChoice choice() const;
    const exams::MarksBuildState& buildState() const { return state_; }
    ReportPane* pane() const { return pane_; }
    ReportOpening& opening() { return opening_; }
    // Whether the window shows a report (the selection is gone for good).
    bool showsReport() const { return showing_; }
    // The pause between a build and the report, with the window still answering.
    int showDelayMs = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    // Lists "All" after the class codes while the marks statement is built by examination.
    void syncAllClasses();
    void backToSelection();
    void openReport();
    void reportFailure(const QString& text);
    void onDetails(report::SectionFormat& section);
    void progress(int done, int total);

    AppState& app_;
    ReportOpening opening_;
    exams::MarksBuildState state_;
    bool shownOnce_ = false;
    bool busy_ = false;
    bool showing_ = false;
    // The SMS texts are being built or queued: SMS, Show and Close wait for it.
    bool smsRunning_ = false;
    // The texts were queued and the window is closing: nothing starts again.
    bool smsQueued_ = false;

    QFrame* Frame1_ = nullptr;
    QComboBox* lstCourse_ = nullptr;
    QComboBox* lstClass_ = nullptr;
    QComboBox* lstScheme_ = nullptr;
    QRadioButton* optType_[2] = {};
    QComboBox* lstItem_ = nullptr;
    QComboBox* lstSubjects_ = nullptr;
    QLabel* lblSubject_ = nullptr;
    QCheckBox* chkEnglish_ = nullptr;
    QCheckBox* chkPractEntry_ = nullptr;
    QPushButton* cmdShow_ = nullptr;
    QPushButton* cmdSMS_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* Label2_ = nullptr;
    QProgressBar* prgBar_ = nullptr;
    ReportPane* pane_ = nullptr;
    QMenu* mnuPrint_ = nullptr;
};

// The window for the main window's Reports commands; deleted when it closes.
QWidget* MakeMarksReportWindow(AppState& app, QWidget* parent);

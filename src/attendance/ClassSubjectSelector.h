#pragma once
// The chain of lists through which the attendance windows narrow the students of the academic
// year down to one class and one subject: course, subject combination, class, subject and the
// theory or practical part. The selector makes the lists (with their names) for its host window,
// fills them and reacts to their choices; the host lays them out and supplies its loader and the
// steps it adds of its own.
//
// A choice made from code sets off the same reaction as the user's: the reactions hang on the
// change of a list's current entry. Lists are filled with their signals blocked and left with
// nothing chosen, so filling never reacts by itself.

#include "attendance/ClassSelection.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QWidget;
struct AppState;

namespace attendance {

class ClassSubjectSelector : public QObject {
public:
    enum class Form {
        Full,   // course, combination, class, subject, part (daily entry and the monthly grid)
        Short,  // course, class, subject with "All" first, always narrowed by the course (reports)
    };

    // Steps of the host window. Each may be empty.
    struct Hooks {
        // The host's loader (the roll, the grid); run after a class, subject or part is chosen.
        std::function<void()> loader;
        // Run after a course's reaction (the short form's month list).
        std::function<void()> afterCourse;
        // Run first when a combination, a class or a subject is chosen.
        std::function<void()> beforeCombination;
        std::function<void()> beforeClass;
        std::function<void()> beforeSubject;
    };

    ClassSubjectSelector(AppState& app, QWidget* host, Form form, Hooks hooks);

    // The lists; combination and part are nullptr in the short form.
    QComboBox* lstCourse() const { return lstCourse_; }
    QComboBox* lstScheme() const { return lstScheme_; }
    QComboBox* lstClass() const { return lstClass_; }
    QComboBox* lstSubjects() const { return lstSubjects_; }
    QComboBox* lstTheory() const { return lstTheory_; }

    // Fills the course list; the full form then chooses the first course, which chains the
    // combinations and the classes.
    void FillCourseList();
    // Refills the class list of the chosen course and combination, with no class chosen.
    void FillClassList();
    // Refills the subject list for the course number and class, with no subject chosen.
    void FillClassSubjects(int course, const QString& cls);

    // The chosen values ("" or 0 while nothing is chosen).
    int courseNumber() const;
    QString className() const;
    QString subjectItem() const;
    QString subjectCode() const { return SubjectCodeOf(subjectItem()); }
    // True while the chosen subject is a language subject.
    bool languageSubject() const { return language_; }

private:
    void courseChosen();
    void combinationChosen();
    void classChosen();
    void subjectChosen();
    void partChosen();
    // Runs a reaction, reporting a database failure to the user.
    void react(const std::function<void()>& step);
    StudentFilter filter() const;

    AppState& app_;
    QWidget* host_;
    Form form_;
    Hooks hooks_;
    bool language_ = false;
    QComboBox* lstCourse_ = nullptr;
    QComboBox* lstScheme_ = nullptr;
    QComboBox* lstClass_ = nullptr;
    QComboBox* lstSubjects_ = nullptr;
    QComboBox* lstTheory_ = nullptr;
};

}  // namespace attendance

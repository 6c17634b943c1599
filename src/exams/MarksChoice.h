#pragma once
// What the marks report window's selection says, as one plain value: the builders of the
// window's reports read this and nothing of the window itself.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace exams {

// The class box's entry that builds every listed class in turn, and the subject list's entry
// that builds every listed subject in turn.
inline const QString kAllClasses = QStringLiteral("All");
inline const QString kAllSubjects = QStringLiteral("All Subjects");

// One entry of the subject list: "28, Mathematics" (the two-digit code, ", ", the title) and
// its kind: 0 "All Subjects", 1 a language subject, 2 a core subject.
struct SubjectEntry {
    QString text;
    int kind = 0;
    QString code() const { return text.left(2); }
    bool operator==(const SubjectEntry&) const = default;
};

struct MarksChoice {
    int course = 0;           // Schemes.SCH: 1 Arts, 2 Commerce, 3 Science
    QString courseName;
    QString classCode;        // the class box's text (typed or chosen); kAllClasses for every class
    QStringList classes;      // the class codes the box lists, in list order (without kAllClasses)
    QString combination;      // the combination box's text ("-" for every combination)
    int combinationPosition = -1;  // its position in the box (0: the first entry, "-" when listed)
    bool bySubject = false;   // "Based on Subject" rather than "Based on Exam"
    int item = 0;             // examination item 1 to 7 (0: none chosen)
    QString itemText;         // its name as the list shows it
    bool subjectChosen = false;
    SubjectEntry subject;     // the chosen subject entry
    QVector<SubjectEntry> subjects;  // the class's subjects as listed, without "All Subjects"
    bool english = false;     // "Show Report in English"
    bool practicalsApart = false;    // "Show Practical marks Separately"
};

// What a build leaves for the report choice: the practical columns or subjects of the header
// written last (unchanged by a build that writes no header) and whether the progress report
// shows practical marks apart.
struct MarksBuildState {
    qint16 practicalCount = 0;
    bool practicalApart = false;
};

// Progress of a build: the rows done of the rows of the class or subject being built.
using MarksProgress = std::function<void(int done, int total)>;

// The examination names of the window's list, item 1 to 7.
inline const QStringList& ExamItemNames() {
    static const QStringList names = {
        QStringLiteral("First Test"),     QStringLiteral("Second Test"),        QStringLiteral("Mid Term Examination"),
        QStringLiteral("Third Test"),     QStringLiteral("Fourth Test"),        QStringLiteral("Annual Examination"),
        QStringLiteral("Supplimentry Examination")};
    return names;
}

}  // namespace exams

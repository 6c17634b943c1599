#pragma once
// The roll of one lesson of daily attendance: the period check, the students of the class who
// take the subject, the saved lesson and its saved ticks. A lesson is one attreg row, identified
// by academic year, course, class, date, period and subject; its students' ticks are attdet rows.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

struct Lesson {
    QString year;
    int course = 0;
    QString cls;
    QDate date;
    int period = 0;
    QString subjectCode;
    bool language = false;
};

struct RollRow {
    qint64 sid = 0;
    QVariant rollNo;
    QString name;
    QString subjectColumn;  // "3-28293032": the column, "-" and the student's code string
    qint64 atid = 0;        // the saved attdet row, 0 when none
    QString mobile;         // pPhone as stored
    QString father;
    bool present = false;   // the saved tick (clear when there is no saved row)
};

struct LessonRoll {
    // Another subject's lesson in the same class, course, date and period.
    bool periodTaken = false;
    std::vector<RollRow> rows;
    qint64 lessonId = 0;  // 0: not saved yet
    int rounds = 0;       // SMS rounds sent for the saved lesson
    int absent = 0;       // saved rows not ticked
};

// The period check, the roll in roll-number order, the saved lesson and its ticks. Throws
// db::Error.
LessonRoll LoadLessonRoll(db::Database& cn, const Lesson& lesson);

// The subject column of a student: the code's position among the two-digit codes of the code
// string, plus 2 for a core subject.
int SubjectColumn(const QString& code, const QString& codes, bool language);

// The SQL condition that a student (Students joined) takes the subject whose code is bound to
// parameter ?codeParameter: a language as the first or last two characters of Lang, a core
// subject as one of the four codes of Comb.
QString TakesSubjectCondition(bool language, int codeParameter);

// A stored date (ISO text, or one of the program's day-month-year forms); invalid when Null or
// unreadable.
QDate StoredDay(const QVariant& value);

// The first and last day of the academic year (Info.D1 and Info.D4 of its row); nullopt when the
// year has no row, either date is missing or the first comes after the last.
std::optional<std::pair<QDate, QDate>> TermRange(db::Database& cn, const QString& year);

}  // namespace attendance

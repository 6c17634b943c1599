#pragma once
// The data work of the hall-ticket window: the default examination text, the class and student
// lists of a course and register, and the rows of the hall-ticket report (work table tmprp2): one
// per selected student and subject that has a time-table row for the class's year of study.

#include <QString>
#include <QVariant>

#include <vector>

namespace db {
class Database;
}

namespace exams {

// "FEB - " and 2000 plus the two digits after the hyphen of the academic year ("2016-17" gives
// "FEB - 2017", an empty year "FEB - 2000").
QString DefaultExamText(const QString& academicYear);

// The class codes of the course (1 Arts, 2 Commerce, 3 Science) and register (0 regular,
// 1 external; -1 none, which matches no student) in the academic year.
QStringList HallTicketClasses(db::Database& cn, int course, int ext, const QString& academicYear);

// One entry of the student list: admission number, a tab and the name.
struct HallTicketStudent {
    qint64 sid = 0;
    QString text;
};
// The students of the class in roll-number and name order.
std::vector<HallTicketStudent> HallTicketStudents(db::Database& cn, const QString& academicYear,
                                                  const QString& classCode, int course, int ext);

// The year of study of a class code: its leading number ("1-A" 1, "2" 2, "" 0).
int YearOfStudy(const QString& classCode);

// College code, the first four characters of the academic year and the roll number with at
// least four digits; no roll number adds nothing.
QString HallTicketNumber(const QString& collegeCode, const QString& academicYear, const QVariant& rollNo);

// Empties tmprp2 and writes the rows of the students (in the order given) for the class's year of
// study, in one transaction: subject code, title, date "dd-mm-yyyy", times "h:n AM/PM" and the
// hall-ticket number, grouped by the student's sid. Returns the number of rows. Throws db::Error.
int WriteHallTicketRows(db::Database& cn, const std::vector<qint64>& students, const QString& classCode,
                        const QString& academicYear, const QString& collegeCode);

}  // namespace exams

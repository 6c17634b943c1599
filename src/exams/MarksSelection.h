#pragma once
// The lists of the marks report window: courses, classes, combinations and the subjects of a
// class, and whether a combination holds a practical subject. Every value is bound.

#include "exams/MarksChoice.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

namespace exams {

// The courses (name, number Schemes.SCH) in number order.
QVector<QPair<QString, int>> MarksCourses(db::Database& db);
// The class codes of the academic year's key list, in order.
QStringList YearClasses(db::Database& db, const QString& academicYear);
// The combination codes of a course, in code order.
QStringList CourseCombinations(db::Database& db, int course);
// The class codes of the course's students in the academic year, in order.
QStringList CourseClasses(db::Database& db, int course, const QString& academicYear);

// The subjects of the students of a class in a course: the language subjects, then the core
// subjects, each group in ascending code order and each code once per group, as "code, title".
// Codes of an empty or non-numeric pair and codes without a catalogue entry are left out.
QVector<SubjectEntry> ClassSubjects(db::Database& db, const QString& academicYear, int course, const QString& classCode);

// True when one of the four two-digit codes of comb names a subject with a practical part. A
// code without a catalogue entry (or a failed look-up) counts as none.
bool CombHasPractical(db::Database& db, const QString& comb);

}  // namespace exams

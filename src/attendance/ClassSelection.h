#pragma once
// What the class and subject lists of the attendance windows hold: the courses, the subject
// combinations of a course, the classes of the key list and the subjects taken in a class,
// read from the database for the academic year. The lists themselves are ClassSubjectSelector's.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// An entry of a list: its text and its item data.
struct ListItem {
    QString text;
    int data = 0;
};

// Item data of a subject entry.
inline constexpr int kLanguageSubject = 1;
inline constexpr int kCoreSubject = 2;
inline constexpr int kAllSubjects = 0;

// The entry standing for every combination of the course.
inline const QString kEveryCombination = QStringLiteral("-");

// The distinct courses of Schemes by course number: text Course, data SCH.
std::vector<ListItem> CourseItems(db::Database& cn);

// "-" followed by "Code, Com" of each combination of the course, by Code.
QStringList CombinationItems(db::Database& cn, int course);

// How the students of a class list or subject list are narrowed: by the course alone, or by a
// combination code (the first 8 characters of the chosen combination entry, so that no entry
// chosen finds nothing).
struct StudentFilter {
    int course = 0;
    std::optional<QString> combination;  // nullopt: every combination of the course
};

// The filter of a combination entry's text: "-" narrows by the course, any other text by its
// first 8 characters.
StudentFilter FilterFor(int course, const QString& combinationText);

// The distinct class codes of the key list of the year whose students pass the filter, ascending.
QStringList ClassCodes(db::Database& cn, const QString& year, const StudentFilter& filter);

// The subject codes held in code strings of two-digit codes, piecesPerValue codes each: the
// numeric value of each piece (an empty or non-numeric piece counts 0), ascending, each once,
// zeros dropped.
std::vector<int> CollectSubjectCodes(const QStringList& values, int piecesPerValue);

// The subjects taken in a class: the language subjects (data 1) by code, then the core subjects
// (data 2) by code, as "Code, Title". A code without a Subjects row has no entry.
std::vector<ListItem> ClassSubjectItems(db::Database& cn, const QString& year, const QString& cls,
                                        const StudentFilter& filter);

// The subject code and the title of a subject entry ("01, English": "01" and " English").
inline QString SubjectCodeOf(const QString& item) { return item.left(2); }
inline QString SubjectTitleOf(const QString& item) { return item.mid(3); }

}  // namespace attendance

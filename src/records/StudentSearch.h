#pragma once
// The searches of the student reports window, in plain C++: the course, year and class lists,
// the students of an admission year or of a class, the name and admission-number searches, and
// the academic year and admission year of a chosen student. Every value is bound.

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

namespace db { class Database; }

namespace records {

// One row of the result list, as the query gives it.
struct FoundStudent {
    qint32 sid = 0;
    QString admitNo;
    bool hasAdmitNo = false;  // false when AdmitNo is Null
    QString name;             // as stored (Null as the empty text)
    QString father;
};

// A row of the result list as shown: serial, proper-case name, father ("-" when empty).
struct ListRow {
    QString serial;
    QString name;
    QString father;
    QString admitNo;
    bool hasAdmitNo = false;
    qint32 sid = 0;
};

// "001" for row 1; four digits from row 1000 on.
QString SerialText(int position);
QVector<ListRow> ListRows(const QVector<FoundStudent>& found);

enum class SearchMode { AdmissionReg = 0, KeyList = 1, Search = 2 };
enum class SearchField { None = -1, Name = 0, AdmitNo = 1 };

// The courses (text, scheme number) in scheme order.
QVector<std::pair<QString, qint32>> Courses(db::Database& db);
// The fee codes as listed: "05, Description", in code order.
QStringList FeeCodeItems(db::Database& db);
// The admission years of a register, newest first; empty years skipped.
QStringList AdmissionYears(db::Database& db, int ext);
// Every class of the academic year over all courses and registers.
QStringList YearClasses(db::Database& db, const QString& academicYear);
// The classes of a course and register in the academic year.
QStringList CourseClasses(db::Database& db, qint32 course, const QString& academicYear, int ext);

// Students of an admission year, course and register, by name and father.
QVector<FoundStudent> YearStudents(db::Database& db, int year, qint32 course, int ext);
// Students of a class of the academic year, by roll number, name and father.
QVector<FoundStudent> ClassStudents(db::Database& db, const QString& academicYear, const QString& cls,
                                    qint32 course, int ext);

struct SearchRequest {
    SearchMode mode = SearchMode::AdmissionReg;
    SearchField field = SearchField::None;
    QString text;  // used as typed
    std::optional<int> year;         // admission year (Admission Reg mode)
    std::optional<qint32> course;    // chosen course
    QString academicYear;
    QString cls;                     // chosen class (Key List mode)
};

enum class SearchOutcome { Ignored, NeedYear, Done };
// The search of the search box. Ignored: no field chosen, a text of blanks only, or no course
// where the mode needs one. NeedYear: a name search in Admission Reg mode without a year.
SearchOutcome SearchStudents(db::Database& db, const SearchRequest& request, QVector<FoundStudent>& found);

// The newest key-list year of a student, "-" when there is none.
QString NewestKeyYear(db::Database& db, qint32 sid);
// The calendar year of the student's admission date; 0 when there is none.
int AdmissionYearOf(db::Database& db, qint32 sid);

}  // namespace records

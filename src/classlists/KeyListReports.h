#pragma once
// The data work of the key-list report window: the classes of a course and register, the
// subject filter of a class, the "Class" parameter, and the record-selection formulas of the key
// lists and the address labels. Texts enter a formula as formula literals (a quote inside is
// doubled), so a stored value holding a quote selects exactly that value.

#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

namespace classlists {

// The class codes of the current academic year that hold students of the course in the
// register (a register of -1, none chosen, finds none). Throws db::Error.
QStringList ReportClasses(db::Database& db, int course, int ext, const QString& academicYear);

// An entry of the subject filter: "<Code>, <Title>" with its kind.
enum class SubjectKind { All = 0, Language = 1, Core = 2 };
struct SubjectItem {
    QString text;
    SubjectKind kind = SubjectKind::All;
};

// The subjects the students of the class take: the languages of their Lang codes, then the core
// subjects of their Comb codes, each kind in ascending code order and each code once; codes
// without a Subjects row are left out. "All" is not part of it. Throws db::Error.
QVector<SubjectItem> SubjectFilterItems(db::Database& db, int course, const QString& classCode,
                                        const QString& academicYear);

// "First PUC - " (class code starting with 1) or "Second PUC - ", and the course.
QString ClassParameter(const QString& classCode, const QString& courseName);

// What the report's selection is made of.
struct KeyListSelection {
    int course = 0;
    QString classCode;
    QString academicYear;
    SubjectKind subjectKind = SubjectKind::All;
    QString subjectText;   // the chosen subject item; its first two characters are the code
    bool supply = false;   // supplementary candidates only
    QString extra;         // an activity after "-"; empty: none
    QString caste;         // a caste after "None"; empty: none
    QString category;      // a category after "None"; empty: none
};

// The key lists' selection: subject, course, class and year, the status, activity, caste and category.
QString KeyListFormula(const KeyListSelection& s);
// The address labels' selection: subject, course, class and year, and the activity unless its
// text (listText, the activity list's text) is "-", "None" or empty (nothing chosen). No status,
// caste or category.
QString AddressLabelFormula(const KeyListSelection& s, const QString& listText);

}  // namespace classlists

#pragma once
// The data work of the class-list window: its choice lists, the source of students (an
// admission register year or a class of a key list), the target class of the current year, and
// adding, transferring, marking and removing students. Every value is bound; every change runs
// in one transaction. Functions throw db::Error.

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

namespace classlists {

struct Course {
    QString title;
    int number = 0;
};

// The courses by number.
QVector<Course> Courses(db::Database& db);
// The combination items of a course: "-", then "<code>, <titles>" by code.
QStringList CombinationItems(db::Database& db, int course);
// The combination code of an item: its first eight characters; empty for "-" (the whole course).
QString CombinationCode(const QString& item);
// The academic years of the key list, newest first (no empty year).
QStringList KeyListYears(db::Database& db);
// The class codes of one academic year's key list, in order.
QStringList KeyListClasses(db::Database& db, const QString& academicYear);

enum class SourceKind { AdmissionRegister, KeyList };

// What the source list shows.
struct SourceQuery {
    SourceKind kind = SourceKind::AdmissionRegister;
    int course = 0;
    QString comb;  // combination code; empty for the whole course
    int ext = 0;   // register
    int admissionYear = 0;
    QString keyListYear;
    QString keyListClass;
    bool girlsFirst = false;
    // The supplementary mode leaves out the candidates of currentYear.
    bool supplementary = false;
    QString currentYear;
};

struct SourceRow {
    qint32 sid = 0;
    QString slNo;  // position, or the roll number of a key-list source when not 0; three digits
    QString admitNo;
    QString name;    // proper case
    QString father;  // proper case
    QString comb;
    QString language;
};

QVector<SourceRow> SourceRows(db::Database& db, const SourceQuery& query);

// The target: one class of the current year, narrowed to the course or combination.
struct TargetQuery {
    QString currentYear;
    QString classCode;
    int course = 0;
    QString comb;
    bool supplementary = false;  // only the candidates
};

struct TargetLine {
    qint32 sid = 0;
    qint32 rollNo = 0;
    QString name;
    // "007,  Name".
    QString text() const;
};

QVector<TargetLine> TargetLines(db::Database& db, const TargetQuery& query);

// The roll number that follows the last line of a class: the next one, or 0 after a 0.
qint32 NextRollAfter(qint32 lastRoll);

// The answer to the start-roll question as a whole number; nullopt for an empty text, text or a
// number too large.
std::optional<qint32> ParseStartRoll(const QString& answer);

struct AddRequest {
    QString currentYear;
    QString classCode;
    QVector<qint32> sids;  // in list order
    qint32 firstRoll = 0;
    bool supplementary = false;
    // Only the first student is handled; when that student has a row of the current year, the
    // row moves to the class (its ML rows of the year with it) or, in the supplementary mode,
    // is marked a candidate.
    bool transfer = false;
};

struct AddResult {
    int added = 0;
    int skipped = 0;
    // The student moved by a transfer, who leaves the source.
    std::optional<qint32> transferred;
};

// Adds the students to the class, all in one transaction: a student who already has a row of the
// current year, in any class, is skipped.
AddResult AddToClass(db::Database& db, const AddRequest& request);

// "Total 2 students are added to keylist" with the skipped count on a second line when any;
// empty when nobody was added or skipped.
QString AddMessage(const AddResult& result);

// Removes the student from the class of the current year, or in the supplementary mode makes the
// candidate an ordinary member again.
void RemoveFromClass(db::Database& db, const QString& currentYear, const QString& classCode, qint32 sid,
                     bool supplementary);

}  // namespace classlists

#pragma once
// What the register window lists: the calendar years of the issue dates of one register kind
// and the certificates of every register, all of them or those issued in one year, by number.

#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
}

namespace records {

// The years (as text, newest first) of the certificates whose ext is the register kind; a row
// without an issue date gives none. Throws db::Error.
QStringList TCRegisterYears(db::Database& db, qint32 registerKind);

struct TCListRow {
    QString tcNo;
    QString tcDate;       // "dd-MMM-yyyy", empty without a date
    QString admitNo;
    QString name;
    QString fatherName;
    qint32 studentId = 0;
};

// The certificates joined with their students, ordered by number as text; year 0 lists all of
// them, another year those issued in that calendar year. Throws db::Error.
QVector<TCListRow> TCRegisterRows(db::Database& db, qint32 year);

// Removes every certificate row of the student; nothing else. Throws db::Error.
void DeleteTCOf(db::Database& db, qint32 studentId);

}  // namespace records

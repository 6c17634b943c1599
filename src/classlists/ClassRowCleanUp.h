#pragma once
// The clean-up of class rows left behind by students deleted from the admission register.
// Functions throw db::Error.

#include <QString>

namespace db {
class Database;
}

namespace classlists {

// Deletes a student's key-list rows of every year, the ML rows of that class in the academic
// year and every Attend row. Nothing is done for an empty class code.
void DeleteStudentClassRows(db::Database& db, qint32 sid, const QString& classCode, const QString& academicYear);

// Finds the key-list rows of the academic year whose student no longer exists and deletes that
// student's class rows for each, all in one transaction. Returns the number of rows found (a
// student with two rows in the year counts twice; a row with an empty class code counts but
// deletes nothing).
qint32 PurgeOrphanClassRows(db::Database& db, const QString& academicYear);

// The message for a clean-up that found rows: "Totally 3 mismatching entries are cleared".
QString PurgeMessage(qint32 count);

// The clean-up of the academic year with its message; empty when no row was found.
QString PurgeOrphanClassRowsTold(db::Database& db, const QString& academicYear);

}  // namespace classlists

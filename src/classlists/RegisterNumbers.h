#pragma once
// Register numbers of the students of an academic year's key list, and the rewrite of every
// admission number into the academic year. Functions throw db::Error; each runs in one transaction.

#include <QString>

namespace db {
class Database;
}

namespace classlists {

// The college code, the first calendar year of the academic year and the roll number in at
// least four digits: ("C", "2016-17", 7) -> "C20160007".
QString RegisterNumber(const QString& collegeCode, const QString& academicYear, qint64 rollNo);

// The first calendar year of an academic year as a number ("2016-17" -> 2016).
int FirstCalendarYear(const QString& academicYear);

// Gives every student with a key-list row of the year the register number of that row's roll
// number. Returns the number of rows written.
int AllotRegisterNumbers(db::Database& db, const QString& collegeCode, const QString& academicYear);

// Rewrites the admission number of every student of both registers as the leading number of the
// stored one in at least four digits, "/" and the academic year ("12/2012-13" -> "0012/2016-17").
int ResetAdmissionNumbers(db::Database& db, const QString& academicYear);

}  // namespace classlists

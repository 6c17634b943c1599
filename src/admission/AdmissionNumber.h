#pragma once
// Admission numbers: "<serial in four digits>/<year>-<last two digits of the next year>", the
// serial counted per admission year and register. The proposal for a new student, the short
// form that also counts as taken, and the register numbers made from the serials.

#include <QString>

#include <optional>

namespace db {
class Database;
}

namespace admission {

// 5 in 2012 -> "0005/2012-13"; 12 in 1999 -> "0012/1999-00"; a five-digit serial in full.
QString AdmissionNumberText(qint32 serial, int year);
// The short form: the serial without leading zeros and, before 2000, the year less 1900:
// 5 in 2012 -> "5/2012-13", 1 in 1998 -> "1/98-99".
QString AdmissionNumberShort(qint32 serial, int year);

// The next serial of the year in the register: the highest serial (the leading number of the
// admission numbers) plus 1, 1 when the year has none or only empty ones; none when the next
// serial would not fit 32 bits. Throws db::Error.
std::optional<qint32> NextAdmissionSerial(db::Database& db, int year, int ext);

// The proposal for a student admitted in year: the next number, or the empty text when a
// student of the register (in any year) already carries it or its short form. Throws db::Error.
QString ProposeAdmissionNumber(db::Database& db, int year, int ext);

// Gives every student admitted in year (both registers, by course, name and father's name) the
// register number college code, year and admission serial in four digits; one transaction.
// Returns the number of students numbered. Throws db::Error.
int SetRegisterNumbersFromAdmission(db::Database& db, int year, const QString& collegeCode);

}  // namespace admission

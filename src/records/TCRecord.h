#pragma once
// The transfer-certificate register (regTC): one row per student who was given a certificate.
// The rules here are what the issue window, the register window and the workbook import share:
// the columns a row takes from the entry boxes, the certificate numbers of a year, the "Left on"
// marks, the count of printed certificates and the writes of saving, printing, duplicates and
// unlocking, each in one transaction. No widgets.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace db {
class Database;
}

namespace records {

// The entry boxes of a certificate as the window holds them (texts as typed).
struct TCEntries {
    QString tcNo;             // txtTCNo
    QString slNo;             // txtSlNo, entry 1
    QString crNo;             // txtCRNo, cumulative record number
    QString promotion;        // txtFld2, entry 4
    QString dobWords;         // txtDOBWords, entry 2
    QString lastStandard;     // txtLastStandard, entry 3
    QString languages;        // txtLanguage, entry 5
    QString subjects;         // txtSubjects, entry 6
    QDate admitted;           // dtpFld7, entry 7
    QString feesPaid;         // txtFld8, entry 8
    QString concessions;      // txtFld9, entry 9
    QString scholarship;      // txtScholership, entry 10
    QString medical;          // txtFld11, entry 11
    QString conducted;        // txtClassConducted, entry 12
    QString attended;         // txtClassAttended, entry 12
    QDate lastAttended;       // dtpFld12, entry 13
    QDate applied;            // dptTCApplication, entry 14
    QDate issued;             // dtpTCIssue, entry 15
    QString character;        // txtCharecter, entry 16
};

// The columns a save writes for these entries, in the order they are set, each value cut or
// trimmed as the column takes it (dates as ISO text, no date as NULL): TCNo, slno, fld1 .. fld17.
QVector<std::pair<QString, QVariant>> TCColumnValues(const TCEntries& entries);

// "First" .. "Fifth" for 1 to 5; the empty text for any other number.
QString OrdinalWord(qint32 number);

// A certificate number: the serial with at least three digits, "/" and the academic year
// (7, "2016-17" -> "007/2016-17"; 1234 -> "1234/2016-17").
QString FormatTCNumber(qint32 serial, const QString& academicYear);

// The serial the next certificate of the year takes: Info.F3 of the year's row plus 1, an empty
// F3 counting as 0. None when the year has no Info row. Throws db::Error.
std::optional<qint32> NextTCSerial(db::Database& db, const QString& academicYear);

// The stored number of the student's certificate (first row); none when the student has no row.
// An empty number reads as the empty text. Throws db::Error.
std::optional<QString> StoredTCNumber(db::Database& db, qint32 studentId);

// The "Left on" mark of the admission register, with a blank before the date as "dd-MMM-yy" in
// English: "Left on 31-Mar-17" (the class list's has none: LeftOnStatus).
QString AdmStatusLeftOn(const QDate& lastAttended);

// The per-user count of confirmed original prints (FTCIC): read (a missing value or one that
// is not a number counts as 0), raised by one and stored; returns the new count.
qint32 CountPrintedTC();

// What the issue window reads of a student for a new certificate.
struct TCStudent {
    QString name;             // Students.Name (empty when NULL)
    bool complete = false;    // a row with a name and a subject combination
    QString subjectCodes;     // Lang followed by Comb
    std::optional<QDate> dob;
    std::optional<QDate> admitDate;
};
// None when there is no such student. Throws db::Error.
std::optional<TCStudent> ReadTCStudent(db::Database& db, qint32 studentId);

// The titles of the catalogue subjects whose two-character codes stand at the given 0-based
// positions of the code text, joined by ", "; a code not in the catalogue is left out.
QString SubjectTitles(db::Database& db, const QString& codes, std::initializer_list<int> positions);

// What a new entry's languages and subjects can hold in this college: the titles of the
// catalogue's language subjects, and the subjects of each of the college's combinations as
// SubjectTitles joins them. Throws db::Error.
QStringList LanguageTitles(db::Database& db);
QStringList CombinationSubjects(db::Database& db);

// "First PUC" / "Second PUC" from the student's highest class code of the class list; the empty
// text when the student has no class-list row. Throws db::Error.
QString LastStandardOf(db::Database& db, qint32 studentId);

// The student's first regTC row, every column by name; none when the student has none.
struct TCRow {
    qint64 id = 0;
    QVariantMap values;
    QString text(const QString& column, const QString& defaultText = QString()) const;
    std::optional<QDate> date(const QString& column) const;
    std::optional<QDateTime> dateTime(const QString& column) const;
};
std::optional<TCRow> ReadTCRow(db::Database& db, qint32 studentId);

// Save: the row's columns from the entries (inserting a row when rowId is none) and, when the
// number was proposed (serial not 0), the year's Info.F3 set to that serial, in one transaction;
// StudentID and ext (the student's own register kind) come with it. Returns the row's id.
// Throws db::Error with nothing written.
qint64 SaveTC(db::Database& db, std::optional<qint64> rowId, qint32 studentId, const TCEntries& entries,
              qint32 proposedSerial, const QString& academicYear);

// A confirmed original print: the row locked (orgissued 1, fld23 the moment), the student's
// class-list row of the year and admission status marked "Left on", in one transaction.
void ConfirmOriginalTC(db::Database& db, qint64 rowId, qint32 studentId, const QDate& lastAttended,
                       const QString& academicYear, const QDateTime& now);
// The number in the box kept as the duplicate's number (duptcno).
void RecordDuplicateNumber(db::Database& db, qint64 rowId, const QString& number);
// A confirmed duplicate: fld29 1 and DupIssued the moment.
void ConfirmDuplicateTC(db::Database& db, qint64 rowId, const QDateTime& now);
// TCNo set back (a duplicate not printed).
void RestoreTCNumber(db::Database& db, qint64 rowId, const QString& number);
// orgissued 0.
void UnlockTC(db::Database& db, qint64 rowId);

}  // namespace records

/*
 * Reads admission-register rows from a sheet and stores each one as a Students row. RecordRows
 * picks the rows to read. ImportRows opens one transaction and hands each row to a RowImporter,
 * which checks the row, turns its columns into StudentValues, and inserts or updates the matching
 * student inside its own savepoint. The free helpers SheetCourse, NormaliseAdmissionNumber and
 * CourseOfCell turn cell texts into their stored forms. Each row yields a RowResult whose status
 * and logLine report the outcome, and the transaction commits only after every row has been tried.
 */
#include "spreadsheets/AdmissionImport.h"

#include "common/NameHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/workbook/ImportDates.h"
#include "platform/workbook/Windows1252.h"
#include "spreadsheets/CourseCodes.h"

#include <QVariant>

#include <cmath>
#include <limits>
#include <map>

namespace admission_import {

namespace {

using workbook::Cell;
using workbook::CellKind;
using workbook::Sheet;

// Whole-number value of a text's leading number, limited to 32 bits (0 beyond).
qint64 wholeValue(const QString& text) {
    // The leading number is rounded first, so "12.6" gives 13. A non-finite value or one outside
    // the qint32 range gives 0, which callers treat like a missing number.
    const double v = vb::Round(vb::Val(text));
    if (!std::isfinite(v) || v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min()) return 0;
    return qint64(v);
}

// Imported texts leave out the control characters a cell may carry.
QString cellText(const Sheet& sheet, int row, int column) { return workbook::WithoutControls(sheet.text(row, column)); }
QString trimmedText(const Sheet& sheet, int row, int column) { return cellText(sheet, row, column).trimmed(); }

}  // namespace

std::vector<int> RecordRows(const Sheet& sheet, int firstRow) {
    std::vector<int> rows;
    int empty = 0;
    // Empty rows are counted over the whole walk, not in a run. With records in rows 4-6, blanks
    // in 7-15, a record in 16 and a blank in 17, row 17 is the tenth blank, so rows 4, 5, 6 and 16
    // are returned. The walk also ends at kMaxRows.
    for (int row = firstRow; empty < 10 && row <= workbook::kMaxRows; ++row) {
        // A row is empty when its column-1 cell is empty or reads as empty text. Only rows failing
        // both tests become records.
        if (sheet.cell(row, 1).isEmpty() || sheet.text(row, 1).isEmpty()) ++empty;
        else rows.push_back(row);
    }
    return rows;
}

int SheetCourse(const Sheet& sheet) {
    // Only the first character is read, so "12" gives 1 and "Science" gives 3 through "S". A
    // leading digit above 3 is returned as it is.
    const QString first = sheet.text(kFirstDataRow, 22).left(1).toUpper();
    const double value = vb::Val(first);
    if (value > 0) return int(value);
    if (first == u"A") return 1;
    if (first == u"C") return 2;
    if (first == u"S") return 3;
    return 0;
}

QString NormaliseAdmissionNumber(const QString& text, int admissionYear) {
    const qsizetype slash = text.indexOf(u'/');
    // The number is everything before the first slash, or the whole text when there is none. It is
    // zero-padded to four digits, so "37" becomes "0037". A number above 9999 keeps all its
    // digits.
    QString number = QStringLiteral("%1").arg(wholeValue(text.left(slash < 0 ? text.size() : slash)), 4, 10, QChar(u'0'));
    qint64 year = admissionYear;
    if (slash >= 0) {
        const QString rest = text.mid(slash + 1);
        // The year is the part after the slash up to its first hyphen. A short year such as 12
        // becomes 2012.
        year = wholeValue(rest.left(rest.indexOf(u'-') < 0 ? rest.size() : rest.indexOf(u'-')));
        if (year < 1900) year += 2000;
    }
    // The suffix is year - 1999 in two digits. For 2012 that is 13, so "37" with admissionYear
    // 2012 becomes "0037/2012-13".
    return number + u'/' + QString::number(year) + u'-' + QStringLiteral("%1").arg(year - 1999, 2, 10, QChar(u'0'));
}

int CourseOfCell(const Cell& cell) {
    const QString text = cell.toText().trimmed();
    if (text.isEmpty()) return 1;
    // A number cell, or a text starting with a digit, goes by its leading number. Anything but
    // exactly 1, 2 or 3 (0, 4, 2.5) falls back to 1, so every path returns 1 to 3.
    if (cell.kind == CellKind::Number || text.at(0).isDigit()) {
        const double value = vb::Val(text);
        return value == 1 || value == 2 || value == 3 ? int(value) : 1;
    }
    const QChar first = text.at(0).toUpper();
    if (first == u'A') return 1;
    if (first == u'C') return 2;
    return 3;
}

QString RowResult::logLine() const {
    // A stored row shows "+ " for a new student or "= " for an updated one, then its admission
    // number. A refused or failed row shows two spaces and its status instead.
    return serialText + u'\t' + (stored ? (newStudent ? QStringLiteral("+ ") : QStringLiteral("= ")) : QStringLiteral("  ")) +
           (stored ? admissionNumber : status) + u'\t' + name + QStringLiteral("\r\n");
}

namespace {

// The Students values of one row, in the order they are written.
struct StudentValues {
    // columns and values stay parallel because set appends to both. The insert and update texts
    // are built from columns in that order, so values[i] binds columns[i].
    QStringList columns;
    QVariantList values;
    void set(const char* column, const QVariant& value) {
        columns << QLatin1String(column);
        values << value;
    }
};

class RowImporter {
public:
    RowImporter(db::Database& database, const Sheet& sheet, int ext) : db_(database), sheet_(sheet), ext_(ext) {}

    // Checks run in a fixed order: admission year, serial, name, admission number. The first
    // failing check returns the row unstored with only that status. Problems found later become
    // warnings added to a stored row's status.
    RowResult run(int row) {
        RowResult r;
        r.row = row;
        // serialText and name are filled before any check, so the log can identify even a refused
        // row.
        r.serialText = vb::CStr(vb::Val(cellText(sheet_, row, 1)));
        r.name = cellText(sheet_, row, 3);

        QDate admitDate = workbook::ImportDate(sheet_.cell(row, 26));
        qint64 year = admitDate.isValid() ? admitDate.year() : 0;
        // The year comes from the admission date in column 26 when that date is valid and falls in
        // 1950 or later. Otherwise column 2 is read as a whole number, and if that is also below
        // 1950 the row is refused.
        if (year < 1950) year = wholeValue(cellText(sheet_, row, 2));
        if (year < 1950) return refuse(r, QStringLiteral("Admition Year Not Correct"));
        const qint64 serial = wholeValue(cellText(sheet_, row, 1));
        if (serial <= 0) return refuse(r, QStringLiteral("Incorrect Serial Number"));
        const QString name = trimmedText(sheet_, row, 3);
        if (name.isEmpty()) return refuse(r, QStringLiteral("Student Name is mandatory"));
        const QString admitText = trimmedText(sheet_, row, 27);
        if (vb::Val(admitText) <= 0) return refuse(r, QStringLiteral("Admission Number is mandatory - Not  imported"));
        r.admissionNumber = NormaliseAdmissionNumber(admitText, int(year));

        QStringList warnings;
        StudentValues v;
        // The order of the set calls fixes the column order of the SQL. DOB and Religion are set
        // only for some rows, so different rows can produce different statement texts.
        v.set("slno", serial);
        v.set("ext", ext_);
        v.set("AdmitClass", QStringLiteral("1"));
        v.set("AdmitNo", r.admissionNumber);
        v.set("Name", ProperCase(FormatPersonName(name)).left(50));
        v.set("Hesaru", workbook::BytesFromWindows1252(trimmedText(sheet_, row, 4)).left(50));
        v.set("mName", ProperCase(trimmedText(sheet_, row, 5)).left(50));
        v.set("fName", ProperCase(trimmedText(sheet_, row, 6)).left(50));
        if (!trimmedText(sheet_, row, 7).isEmpty()) {
            const QDate dob = workbook::ImportDate(sheet_.cell(row, 7));
            if (dob.isValid()) v.set("DOB", dob.toString(Qt::ISODate));
            else warnings << QStringLiteral("Error in Birth Date");
        }
        const QString sex = cellText(sheet_, row, 8).toUpper();
        // "0" and "1" are stored as those numbers, "B" as 1, and any other text as 0.
        v.set("Sex", sex == u"0" || sex == u"1" ? sex.toInt() : (sex == u"B" ? 1 : 0));
        const QString ph = cellText(sheet_, row, 9).toUpper();
        // Only "1", or a text starting with "Y", becomes "Other". "0" and everything else is "No".
        v.set("PH", ph == u"0" ? QStringLiteral("No")
                    : ph == u"1" || ph.startsWith(u'Y') ? QStringLiteral("Other")
                                                         : QStringLiteral("No"));
        v.set("SSLCRg", trimmedText(sheet_, row, 10).left(12));
        v.set("SSLCYr", vb::CStr(vb::Val(cellText(sheet_, row, 11))));
        const QString session = cellText(sheet_, row, 12);
        const QString sessionFirst = session.left(1).toUpper();
        // A session digit 1 or 2 also fixes the month, March or June. A text session is stored as
        // written, with a first letter M or A counting as session 1 and any other letter as 2.
        if (sessionFirst == u"1" || sessionFirst == u"2") {
            v.set("Sess", sessionFirst.toInt());
            v.set("sslcmn", sessionFirst == u"1" ? QStringLiteral("March") : QStringLiteral("June"));
        } else {
            v.set("Sess", sessionFirst == u"M" || sessionFirst == u"A" ? 1 : 2);
            v.set("sslcmn", session);
        }
        v.set("LMOI", LanguageName(cellText(sheet_, row, 13)));
        if (const auto religion = ReligionFromCode(cellText(sheet_, row, 14))) v.set("Religion", *religion);
        v.set("Caste", trimmedText(sheet_, row, 15).left(30));
        v.set("Category", NormaliseCategory(cellText(sheet_, row, 16)));
        QString address = trimmedText(sheet_, row, 17);
        const QString second = trimmedText(sheet_, row, 18);
        if (!second.isEmpty()) address += QStringLiteral("\r\n") + second;
        v.set("pAdd", address.left(99));
        v.set("pTaluk", trimmedText(sheet_, row, 19).left(25));
        v.set("pDist", trimmedText(sheet_, row, 20).left(25));
        v.set("pPhone", trimmedText(sheet_, row, 21).left(25));
        const int course = CourseOfCell(sheet_.cell(row, 22));
        v.set("Core", course);
        v.set("Comb", trimmedText(sheet_, row, 23).left(8));
        QString lang = trimmedText(sheet_, row, 24).left(4);
        bool digits = !lang.isEmpty();
        // digits stays true only if every character is an ASCII digit. So "102" is padded to
        // "0102", "K2" is kept as it is, and an empty cell becomes "0102".
        for (const QChar c : lang) digits = digits && c.isDigit() && c.unicode() < 128;
        if (lang.isEmpty()) lang = QStringLiteral("0102");
        else if (digits) lang = lang.rightJustified(4, u'0');
        v.set("Lang", lang);
        const QString cmoi = ProperCase(cellText(sheet_, row, 25));
        // "1", or a text starting with "K" after ProperCase, gives Kannada; everything else gives
        // English.
        v.set("CMOI", cmoi == u"1" ? QStringLiteral("Kannada")
                      : cmoi == u"2" ? QStringLiteral("English")
                      : cmoi.startsWith(u'K') ? QStringLiteral("Kannada")
                                              : QStringLiteral("English"));
        // The admission date: the column's date, or 1 June of the admission year; a date of
        // another year keeps its month and day in the admission year.
        if (!trimmedText(sheet_, row, 26).isEmpty() && !admitDate.isValid())
            warnings << r.admissionNumber + QStringLiteral(" - Error in Admition Date");
        if (!admitDate.isValid()) admitDate = QDate(int(year), 6, 1);
        // A year mismatch happens only when the date's own year is below 1950, so the year came
        // from column 2. For example, 29 Feb 1948 with 2013 in column 2 cannot be moved: it is
        // warned about and becomes 1 June 2013.
        if (admitDate.year() != year) {
            const QDate moved(int(year), admitDate.month(), admitDate.day());
            if (!moved.isValid()) warnings << r.admissionNumber + QStringLiteral(" - Error in Admition Date");
            admitDate = moved.isValid() ? moved : QDate(int(year), 6, 1);
        }
        v.set("AdmitDate", admitDate.toString(Qt::ISODate));
        v.set("BirthPlace", trimmedText(sheet_, row, 28));

        // Each row gets its own savepoint inside the run's transaction. Rolling back a failed row
        // undoes only that row's writes.
        db::Savepoint savepoint(db_, QStringLiteral("admission_row"));
        try {
            // An existing student matches on the year of its stored AdmitDate, the serial and ext.
            // When several match, the lowest ID wins.
            db::Statement& find = statement(QStringLiteral(
                "SELECT ID FROM Students WHERE CAST(substr(AdmitDate, 1, 4) AS INTEGER) = ? AND slno = ? AND ext = ? "
                "ORDER BY ID LIMIT 1"));
            find.bindAll({year, serial, ext_});
            qint64 id = 0;
            if (find.step()) id = find.value(0).toLongLong();
            find.reset();
            r.newStudent = id == 0;
            if (r.newStudent) {
                QStringList marks;
                for (qsizetype i = 0; i < v.columns.size(); ++i) marks << QStringLiteral("?");
                statement(QStringLiteral("INSERT INTO Students (%1) VALUES (%2)")
                              .arg(v.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))
                    .bindAll(v.values)
                    .run();
                // The new row's ID is needed for the sid update that follows.
                id = db_.lastInsertId();
            } else {
                QStringList sets;
                for (const QString& c : v.columns) sets << c + QStringLiteral(" = ?");
                QVariantList values = v.values;
                values << id;
                statement(QStringLiteral("UPDATE Students SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))))
                    .bindAll(values)
                    .run();
            }
            // sid is set to ID for new and updated rows alike.
            statement(QStringLiteral("UPDATE Students SET sid = ID WHERE ID = ?")).bindAll({id}).run();
            savepoint.release();
        } catch (const std::exception& e) {
            // Any std::exception undoes the row's writes and leaves it unstored, with the error
            // text in its status. The run carries on with the next row.
            savepoint.rollback();
            r.status = r.admissionNumber + QStringLiteral(" - Not imported: ") + QString::fromUtf8(e.what());
            return r;
        }
        r.stored = true;
        r.status = r.admissionNumber +
                   (course >= 1 && course <= 3 ? QStringLiteral(" - Imported Successfully") : QStringLiteral(" *Error in Course"));
        // Warnings follow the main status, separated by "; ".
        for (const QString& w : warnings) r.status += QStringLiteral("; ") + w;
        return r;
    }

private:
    // The statements of a run, prepared once: rows differ only in leaving out DOB or Religion,
    // so a few texts serve every row.
    db::Statement& statement(const QString& sql) {
        // Statements are keyed by their SQL text. Each new text is prepared once and kept for the
        // rest of the run.
        auto it = statements_.find(sql);
        if (it == statements_.end()) it = statements_.emplace(sql, db_.prepare(sql)).first;
        // The statement is reset and its bindings cleared before it is handed out, so the previous
        // row's cursor and values cannot leak into this use.
        it->second.reset();
        it->second.clearBindings();
        return it->second;
    }

    // Returns a copy of r with only the status set; stored stays false.
    static RowResult refuse(RowResult& r, const QString& status) {
        r.status = status;
        return r;
    }

    db::Database& db_;
    const Sheet& sheet_;
    int ext_;
    // The map owns the prepared statements for the importer's lifetime. References from statement
    // stay valid because map nodes do not move when others are inserted.
    std::map<QString, db::Statement> statements_;
};

}  // namespace

std::vector<RowResult> ImportRows(db::Database& database, const Sheet& sheet, const std::vector<int>& rows, int ext,
                                  const std::function<void(int, const RowResult&)>& progress) {
    std::vector<RowResult> results;
    results.reserve(rows.size());
    RowImporter importer(database, sheet, ext);
    // All rows share one transaction, committed after the loop, so a refused or rolled-back row
    // does not stop the others.
    db::Transaction transaction(database);
    for (size_t k = 0; k < rows.size(); ++k) {
        results.push_back(importer.run(rows[k]));
        // progress gets the position in rows, counted from 0, not the sheet row number.
        if (progress) progress(int(k), results.back());
    }
    transaction.commit();
    return results;
}

}  // namespace admission_import

/*
 * Imports the transfer-certificate rows of a workbook sheet into regTC. TCSerialRows first picks
 * the rows to read by following the serials in column A. ImportTCSheet then opens one transaction
 * and runs one TCRowImporter over those rows in order. For each row with a TC number in column J,
 * the importer checks under its own savepoint that the number is new, that column B's admission
 * number names a student, and that the student has no certificate yet, and then copies the row's
 * cells into a new regTC row. Each row's result text and font flag go back to the caller together
 * with the count of rows added.
 */
#include "records/TCImport.h"

#include "common/NumberWords.h"
#include "platform/db/Database.h"
#include "platform/db/RowWrites.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/workbook/ImportDates.h"
#include "records/TCRecord.h"

#include <optional>

namespace records {

namespace {

using workbook::Sheet;

constexpr int kTCEmptyRunEnd = 15;

// A cell that gives no valid date is stored as SQL NULL rather than as empty text.
QVariant importDateOrNull(const workbook::Cell& cell) {
    const QDate date = workbook::ImportDate(cell);
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

class TCRowImporter {
public:
    // The four statements are prepared once per import and reused for every row; first and add
    // reset them before and after each use.
    TCRowImporter(db::Database& database, const Sheet& sheet)
        : db_(database), sheet_(sheet),
          byNumber_(database.prepare(QStringLiteral("SELECT ID FROM regTC WHERE TCNo = ? LIMIT 1"))),
          byAdmission_(database.prepare(QStringLiteral("SELECT sid FROM Students WHERE AdmitNo = ? ORDER BY ID LIMIT 1"))),
          byStudent_(database.prepare(QStringLiteral("SELECT StudentID FROM regTC WHERE StudentID = ? LIMIT 1"))),
          student_(database.prepare(QStringLiteral("SELECT Lang, Comb, DOB, ext FROM Students WHERE sid = ? "
                                                   "ORDER BY ID LIMIT 1"))) {}

    TCImportRow run(int row) {
        TCImportRow r;
        r.row = row;
        const QString tcNo = cellText(row, 10).trimmed();
        // A row with no TC number returns an empty result, so ImportTCSheet leaves it out of the
        // outcome.
        if (tcNo.isEmpty()) return r;
        r.arialFont = true;
        // The savepoint lets a failing row be undone on its own while earlier rows stay in the
        // run's transaction.
        db::Savepoint savepoint(db_, QStringLiteral("tc_row"));
        try {
            r.result = check(row, tcNo);
            if (r.result.isEmpty()) {
                add(row, tcNo, sid_);
                r.added = true;
                r.result = QStringLiteral("Copied Successfully");
            }
            // The one result the register keeps the sheet's own font for.
            r.arialFont = r.result != kMultiple;
            savepoint.release();
        } catch (const std::exception& e) {
            savepoint.rollback();
            r.added = false;
            r.arialFont = true;
            r.result = QStringLiteral("Not Copied: ") + QString::fromUtf8(e.what());
        }
        return r;
    }

private:
    inline static const QString kMultiple = QStringLiteral("Not Copied: Multiple TC Being Issued");

    // A cell's text as it is stored: without the control characters a cell may carry.
    QString cellText(int row, int column) const { return workbook::WithoutControls(sheet_.text(row, column)); }

    // The checks in their order: the result that refuses the row, or the empty text (the
    // student found is then in sid_).
    QString check(int row, const QString& tcNo) {
        // The order sets which refusal a row gets: a row with a duplicate number and an unknown
        // admission number reports "Duplicate TC No".
        if (found(byNumber_, tcNo)) return QStringLiteral("Not Copied: Duplicate TC No");
        // When several students share the admission number, ORDER BY ID takes the lowest ID.
        const auto sid = first(byAdmission_, cellText(row, 2).trimmed());
        if (!sid) return QStringLiteral("Not Copied: AdmitNo Not found");
        // Any regTC row for the student refuses the row, including one added earlier in this same
        // run, because those inserts are visible inside the transaction.
        if (found(byStudent_, *sid)) return kMultiple;
        sid_ = *sid;
        return QString();
    }

    // Returns the first column of the first row, or none when there is no row. A Null value still
    // counts as found.
    static std::optional<QVariant> first(db::Statement& st, const QVariant& value) {
        st.reset();
        st.bind(1, value);
        std::optional<QVariant> result;
        if (st.step()) result = st.value(0);
        st.reset();
        return result;
    }
    static bool found(db::Statement& st, const QVariant& value) { return first(st, value).has_value(); }

    void add(int row, const QString& tcNo, const QVariant& sid) {
        student_.reset();
        student_.bind(1, sid);
        QString codes, dobWords;
        QVariant ext;
        // With no student row, codes, dobWords and ext stay empty or Null, and the certificate row
        // is still inserted.
        if (student_.step()) {
            codes = student_.text(0) + student_.text(1);
            // Only the first ten characters are read as an ISO date, so "2001-06-15 00:00:00"
            // gives 15 June 2001. Any other text leaves fld3 empty.
            const QDate dob = QDate::fromString(student_.text(2).left(10), Qt::ISODate);
            if (dob.isValid()) dobWords = DateInWords(dob);
            ext = student_.value(3);
        }
        student_.reset();
        // Each text is cut to its column's length, for example column D to 20 characters for fld1.
        const auto text = [&](int column, int length) { return cellText(row, column).left(length); };
        const QVariant applied = importDateOrNull(sheet_.cell(row, 9));
        const QVariant issued = importDateOrNull(sheet_.cell(row, kTCIssueDateColumn));
        db::insertRow(db_, QStringLiteral("regTC"),
                      {{QStringLiteral("TCNo"), tcNo},
                       {QStringLiteral("StudentID"), sid},
                       {QStringLiteral("fld1"), text(4, 20)},
                       {QStringLiteral("fld2"), text(7, 20)},
                       {QStringLiteral("fld3"), dobWords},
                       {QStringLiteral("fld4"), text(5, 20)},
                       {QStringLiteral("fld5"), SubjectTitles(db_, codes, {0, 2})},
                       {QStringLiteral("fld6"), SubjectTitles(db_, codes, {4, 6, 8, 10})},
                       {QStringLiteral("fld7"), importDateOrNull(sheet_.cell(row, 6))},
                       {QStringLiteral("fld8"), text(14, 25)},
                       {QStringLiteral("fld9"), text(15, 25)},
                       {QStringLiteral("fld10"), text(16, 25)},
                       {QStringLiteral("fld11"), text(17, 10)},
                       {QStringLiteral("fld12"), importDateOrNull(sheet_.cell(row, 8))},
                       {QStringLiteral("fld13"), applied},
                       {QStringLiteral("fld14"), issued.isNull() ? applied : issued},
                       {QStringLiteral("fld15"), text(11, 20)},
                       {QStringLiteral("fld16"), text(12, 20)},
                       {QStringLiteral("fld17"), cellText(row, 13).trimmed().left(25)},
                       {QStringLiteral("ext"), ext}});
    }

    db::Database& db_;
    const Sheet& sheet_;
    db::Statement byNumber_;
    db::Statement byAdmission_;
    db::Statement byStudent_;
    db::Statement student_;
    QVariant sid_;
};

}  // namespace

// Example: A3 "1", A4 "1", A5 "2" gives rows {3, 5}. Row 4 does not match the expected 2, so it is
// passed over. The walk also stops at workbook::kMaxRows.
std::vector<int> TCSerialRows(const Sheet& sheet) {
    std::vector<int> rows;
    qint32 run = 0;
    qint32 expected = 1;
    for (int row = kTCFirstRow; run < kTCEmptyRunEnd && row <= workbook::kMaxRows; ++row) {
        const QString serial = sheet.text(row, 1);
        if (serial.isEmpty()) {
            ++run;
            continue;
        }
        // Any filled cell resets the count before the sequence test. Ten empty rows followed by an
        // out-of-sequence serial leave run at 1, not 11.
        run = 0;
        if (vb::Val(serial) != expected) {
            ++run;
            continue;
        }
        ++expected;
        rows.push_back(row);
    }
    return rows;
}

int TCSheetIndex(const workbook::Workbook& book) {
    const QStringList names = book.sheetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(QStringLiteral("Sheet1"), Qt::CaseInsensitive) == 0) return i;
    return book.activeSheet();
}

TCImportOutcome ImportTCSheet(db::Database& database, const Sheet& sheet) {
    TCImportOutcome outcome;
    const std::vector<int> rows = TCSerialRows(sheet);
    // The per-row savepoints nest inside this single transaction. If the commit throws, none of
    // the run's rows are kept.
    db::Transaction transaction(database);
    TCRowImporter importer(database, sheet);
    for (int row : rows) {
        TCImportRow r = importer.run(row);
        if (r.added) ++outcome.added;
        // Refused and failed rows carry a result and are reported, while rows with no TC number
        // are not.
        if (!r.result.isEmpty()) outcome.rows.push_back(r);
    }
    transaction.commit();
    return outcome;
}

}  // namespace records

/*
 * Reads a filled-in marks-entry sheet back into the database. ImportMarks opens one transaction
 * and builds a MarksRowImporter, which prepares its MarksStatements up front; if that fails, every
 * row is marked failed with the same message. For each row, the importer finds the student by
 * admission number and combination. It writes the subject maxima from sheet row 2 into iam when
 * the row's subject codes differ from the previous row's. It then inserts or updates the student's
 * iao row, all under a per-row savepoint. MarksFields, RowMaxima and StatusColumn fix which
 * columns each SheetKind reads.
 */
#include "spreadsheets/MarksImport.h"

#include "common/MarkRows.h"
#include "common/NameHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <optional>

namespace marks_import {

namespace {

using workbook::Cell;
using workbook::CellKind;
using workbook::Sheet;

constexpr int kFirstMarksColumn = 8;

bool withPracticals(SheetKind kind) { return kind == SheetKind::MarksListWithPracticals; }

// The prepared statements of one run.
struct MarksStatements {
    explicit MarksStatements(db::Database& database)
        : student(database.prepare(QStringLiteral("SELECT sid, core FROM Students WHERE AdmitNo = ? AND Comb = ? "
                                                  "ORDER BY ID LIMIT 1"))),
          findMaximum(database.prepare(QStringLiteral("SELECT id FROM iam WHERE AccYear = ? AND SubCode = ? AND "
                                                      "cClass = ? AND Course = ? AND ma = 1 AND Item = ? "
                                                      "ORDER BY id LIMIT 1"))),
          addMaximum(database.prepare(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, Item, ma, MX, SubCode) "
                                                     "VALUES (?, ?, ?, ?, 1, ?, ?)"))),
          addPracticalMaximum(database.prepare(QStringLiteral(
              "INSERT INTO iam (AccYear, cClass, Course, Item, ma, MX, SubCode, MXL) VALUES (?, ?, ?, ?, 1, ?, ?, ?)"))),
          setMaximum(database.prepare(QStringLiteral("UPDATE iam SET AccYear = ?, cClass = ?, Course = ?, Item = ?, "
                                                     "ma = 1, MX = ?, SubCode = ? WHERE id = ?"))),
          setPracticalMaximum(database.prepare(QStringLiteral(
              "UPDATE iam SET AccYear = ?, cClass = ?, Course = ?, Item = ?, ma = 1, MX = ?, SubCode = ?, MXL = ? "
              "WHERE id = ?"))) {}

    db::Statement student;
    db::Statement findMaximum;
    db::Statement addMaximum;
    db::Statement addPracticalMaximum;
    db::Statement setMaximum;
    db::Statement setPracticalMaximum;
};

// The first row of a lookup (its first columns), or none.
std::optional<QVariantList> firstRow(db::Statement& st, const QVariantList& values, int columns) {
    // The statement is reset and cleared before binding, so one reused across rows never carries
    // old values. It is reset again afterwards so no cursor stays open between uses.
    st.reset();
    st.clearBindings();
    st.bindAll(values);
    std::optional<QVariantList> row;
    if (st.step()) {
        row.emplace();
        // Only the first `columns` values of the first result row are kept; later rows are
        // ignored.
        for (int c = 0; c < columns; ++c) row->append(st.value(c));
    }
    st.reset();
    return row;
}

void runWith(db::Statement& st, const QVariantList& values) {
    st.reset();
    st.clearBindings();
    st.bindAll(values);
    st.run();
    st.reset();
}

class MarksRowImporter {
public:
    MarksRowImporter(db::Database& database, const Sheet& sheet, SheetKind kind, const QString& year, int item)
        : db_(database), sheet_(sheet), kind_(kind), year_(year), item_(item), statements_(database),
          maxima_(RowMaxima(sheet, kind)), fields_(MarksFields(kind)) {}

    RowResult run(int row) {
        RowResult r;
        r.row = row;
        r.admissionNumber = sheet_.text(row, 2).trimmed();
        r.name = ProperCase(sheet_.text(row, 5));
        // A leading number of 0 (blank, or text such as "abc") refuses the row before any database
        // work, so no savepoint is taken.
        if (vb::Val(r.admissionNumber) == 0) {
            r.status = QStringLiteral("Admission Number Incorrect");
            return r;
        }
        const QString combination = sheet_.text(row, 7).trimmed();
        // codes joins column 6 (the language codes) and column 7 (the combination). "0102" and
        // "PCMB" give "0102PCMB", the six two-character subject codes that writeMaxima walks.
        const QString codes = sheet_.text(row, 6).trimmed() + combination;
        const QString classCode = sheet_.text(row, 1);

        db::Savepoint savepoint(db_, QStringLiteral("marks_row"));
        try {
            // The student must match on admission number and combination together; the lowest ID
            // wins.
            const auto student = firstRow(statements_.student, {r.admissionNumber, combination}, 2);
            if (!student) {
                // A missing student is not treated as a failure. The savepoint is released with
                // nothing written, and failed is not set.
                savepoint.release();
                r.status = QStringLiteral("Student not found");
                return r;
            }
            const QVariant sid = (*student)[0];
            const QVariant course = (*student)[1];
            if (!lastCodes_ || *lastCodes_ != codes) {
                // Maxima are written again only when the subjects change; a row rolled back
                // below forgets them, so the next row writes them again.
                lastCodes_ = codes;
                writeMaxima(codes, classCode, course);
            }
            // The result is the id of the student's existing marks row for this year, class and
            // item, or 0 when none exists, which leads to an insert.
            const qint64 marksRow = marks::FindValueRow(db_, {year_, classCode, marks::kMarks, item_}, sid.toLongLong());
            r.newRow = marksRow == 0;
            writeMarks(row, marksRow != 0 ? QVariant(marksRow) : QVariant(), classCode, sid);
            savepoint.release();
        } catch (const std::exception& e) {
            savepoint.rollback();
            lastCodes_.reset();
            r.newRow = false;
            r.failed = true;
            r.status = QStringLiteral("Not imported: ") + QString::fromUtf8(e.what());
            return r;
        }
        r.stored = true;
        r.status = QStringLiteral("Import Successful");
        return r;
    }

private:
    void writeMaxima(const QString& codes, const QString& classCode, const QVariant& course) {
        int j = 0;
        // Walks six codes at positions 0, 2, …, 10, with j indexing maxima. Without practicals,
        // code k uses maxima[k]. With practicals, the first two codes use 0 and 1, and each later
        // code takes a theory and a practical value: code 3 uses 2 and 3, code 4 uses 4 and 5, up
        // to code 6 with 8 and 9.
        for (int position = 0; position < 12; position += 2) {
            const QString code = codes.mid(position, 2);
            const QString theory = maximum(j);
            std::optional<QString> practical;
            if (withPracticals(kind_) && j >= 2) practical = maximum(++j);
            ++j;
            // An existing iam row for this year, code, class, course and item is updated in place;
            // otherwise a new one is added. MXL is written only when a practical maximum exists.
            const auto found = firstRow(statements_.findMaximum, {year_, code, classCode, course, item_}, 1);
            if (found) {
                if (practical)
                    runWith(statements_.setPracticalMaximum,
                            {year_, classCode, course, item_, theory, code, *practical, (*found)[0]});
                else
                    runWith(statements_.setMaximum, {year_, classCode, course, item_, theory, code, (*found)[0]});
            } else if (practical) {
                runWith(statements_.addPracticalMaximum, {year_, classCode, course, item_, theory, code, *practical});
            } else {
                runWith(statements_.addMaximum, {year_, classCode, course, item_, theory, code});
            }
        }
    }

    // An index past the maxima read from row 2 gives "0".
    QString maximum(int index) const { return index < maxima_.size() ? maxima_[index] : QStringLiteral("0"); }

    void writeMarks(int row, const QVariant& id, const QString& classCode, const QVariant& sid) {
        QVariantList values{year_, classCode, sid, item_};
        // Marks come from consecutive columns starting at 8, one per field. That is columns 8-13
        // normally, or 8-17 with practicals, ending just before StatusColumn.
        for (qsizetype i = 0; i < fields_.size(); ++i) values << MarksValue(sheet_.cell(row, kFirstMarksColumn + int(i)));
        // Values bind in the order of the statement texts below: year, class, student, item, then
        // the fields, and for an update the id last for the WHERE.
        db::Statement& st = id.isNull() ? insertMarks() : updateMarks();
        if (!id.isNull()) values << id;
        runWith(st, values);
    }

    db::Statement& insertMarks() {
        // Prepared on first use and reused for the rest of the run, because the field list is
        // fixed by the importer's kind.
        if (!insertMarks_) {
            QStringList marks;
            for (qsizetype i = 0; i < fields_.size(); ++i) marks << QStringLiteral("?");
            insertMarks_.emplace(db_.prepare(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, %1) "
                                                            "VALUES (?, ?, ?, 1, ?, %2)")
                                                 .arg(fields_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))));
        }
        return *insertMarks_;
    }

    db::Statement& updateMarks() {
        if (!updateMarks_) {
            QStringList sets;
            for (const QString& f : fields_) sets << f + QStringLiteral(" = ?");
            updateMarks_.emplace(db_.prepare(QStringLiteral("UPDATE iao SET AccYear = ?, cClass = ?, StudentID = ?, "
                                                            "ma = 1, Item = ?, %1 WHERE id = ?")
                                                 .arg(sets.join(QStringLiteral(", ")))));
        }
        return *updateMarks_;
    }

    db::Database& db_;
    const Sheet& sheet_;
    SheetKind kind_;
    QString year_;
    int item_;
    MarksStatements statements_;
    QStringList maxima_;
    QStringList fields_;
    std::optional<QString> lastCodes_;
    std::optional<db::Statement> insertMarks_;
    std::optional<db::Statement> updateMarks_;
};

}  // namespace

// The status column follows the last marks column: 8 + 6 = 14, or 8 + 10 = 18 with practicals.
int StatusColumn(SheetKind kind) { return withPracticals(kind) ? 18 : 14; }

QStringList MarksFields(SheetKind kind) {
    // With practicals, the field order matches the sheet columns and writeMaxima's order: from the
    // third subject on, each field (s3) is followed by the field in its practical position (s13).
    if (withPracticals(kind))
        return {QStringLiteral("s1"),  QStringLiteral("s2"), QStringLiteral("s3"),  QStringLiteral("s13"),
                QStringLiteral("s4"),  QStringLiteral("s14"), QStringLiteral("s5"), QStringLiteral("s15"),
                QStringLiteral("s6"),  QStringLiteral("s16")};
    return {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"),
            QStringLiteral("s4"), QStringLiteral("s5"), QStringLiteral("s6")};
}

QStringList RowMaxima(const Sheet& sheet, SheetKind kind) {
    QStringList maxima;
    const int count = withPracticals(kind) ? 11 : 7;
    for (int i = 0; i < count; ++i)
        maxima << vb::CStr(vb::Round(vb::Val(sheet.text(2, kFirstMarksColumn + i))));
    return maxima;
}

QVariant MarksValue(const Cell& cell) {
    // An empty cell, or one with empty text, gives a null value, which binds as NULL. Anything
    // else is stored as its text.
    if (cell.isEmpty()) return QVariant();
    const QString text = cell.toText();
    if (text.isEmpty()) return QVariant();
    return text;
}

QString RowResult::logLine(int index) const {
    // index counts from 0; the log numbers rows from 1.
    return QString::number(index + 1) + u'\t' + (newRow ? QStringLiteral("+ ") : QStringLiteral("= ")) + admissionNumber +
           u'\t' + name + QStringLiteral("\r\n");
}

Outcome ImportMarks(db::Database& database, const Sheet& sheet, SheetKind kind, const std::vector<int>& rows,
                    const QString& academicYear, int item, const std::function<void(int, const RowResult&)>& progress) {
    Outcome outcome;
    outcome.rows.reserve(rows.size());
    db::Transaction transaction(database);
    std::optional<MarksRowImporter> importer;
    QString setUpFailure;
    try {
        // Building the importer prepares every MarksStatement. If that throws, every row below is
        // reported failed with the same message and nothing is written for it.
        importer.emplace(database, sheet, kind, academicYear, item);
    } catch (const std::exception& e) {
        setUpFailure = QString::fromUtf8(e.what());
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        RowResult r;
        if (importer) {
            r = importer->run(rows[k]);
        } else {
            r.row = rows[k];
            r.failed = true;
            r.admissionNumber = sheet.text(rows[k], 2).trimmed();
            r.status = QStringLiteral("Not imported: ") + setUpFailure;
        }
        // anyFailed turns true with the first failed row and stays true.
        outcome.anyFailed = outcome.anyFailed || r.failed;
        outcome.rows.push_back(r);
        if (progress) progress(int(k), outcome.rows.back());
    }
    // The transaction commits even when rows failed, because each failed row was already rolled
    // back to its savepoint.
    transaction.commit();
    return outcome;
}

}  // namespace marks_import

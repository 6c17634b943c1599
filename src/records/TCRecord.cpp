/*
 * Holds the regTC rules shared by the certificate windows and the workbook import: the entry boxes
 * turned into column values, the certificate number and the per-year serial kept in Info.F3, reads
 * of students, subjects, class lists and regTC rows, and the writes of saving, printing,
 * duplicates and unlocking. Stored dates are read from their first ten characters as ISO text and
 * written as ISO text or NULL. Whole numbers held as text go through leadingWholeNumber. SaveTC
 * and ConfirmOriginalTC group their writes in a transaction, while the other writes are single
 * UPDATE statements. TCRow keys columns by lower-case name, so its accessors accept a name in any
 * case.
 */
#include "records/TCRecord.h"

#include "common/LeftOnStatus.h"
#include "common/NumberWords.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/db/RowWrites.h"
#include "platform/runtime/UserStore.h"
#include "platform/runtime/VbRuntime.h"

#include <QStringList>

#include <cmath>

namespace records {

namespace {

QVariant isoDateOrNull(const QDate& date) {
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

// Seconds precision, with no time zone, in the same form that TCRow::dateTime reads first.
QString isoMoment(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

std::optional<QDate> storedDate(const QVariant& value) {
    // Text after the first ten characters is ignored: "2017-03-31 00:00:00" gives 31 March 2017. A
    // Null value or text that does not start with an ISO date gives none.
    if (value.isNull()) return std::nullopt;
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// A text read as a whole number: its leading number, 0 when it has none or does not fit.
qint32 leadingWholeNumber(const QString& text) {
    // The number vb::Val reads is cut toward zero.
    const double value = std::trunc(vb::Val(text));
    // The negated test also sends NaN to 0. Any magnitude of 2147483647 or more gives 0, for
    // example "3000000000".
    if (!(std::fabs(value) < 2147483647.0)) return 0;
    return static_cast<qint32>(value);
}

}  // namespace

// slno is stored as a number, and a text with no leading number gives 0. tcNo, feesPaid and
// concessions are stored as typed and untrimmed, while crNo is cut to 15 characters without
// trimming.
QVector<std::pair<QString, QVariant>> TCColumnValues(const TCEntries& e) {
    return {
        {QStringLiteral("TCNo"), e.tcNo},
        {QStringLiteral("slno"), leadingWholeNumber(e.slNo)},
        {QStringLiteral("fld1"), e.crNo.left(15)},
        {QStringLiteral("fld2"), e.promotion.trimmed()},
        {QStringLiteral("fld3"), e.dobWords.trimmed()},
        {QStringLiteral("fld4"), e.lastStandard.trimmed()},
        {QStringLiteral("fld5"), e.languages.trimmed()},
        {QStringLiteral("fld6"), e.subjects.trimmed()},
        {QStringLiteral("fld7"), isoDateOrNull(e.admitted)},
        {QStringLiteral("fld8"), e.feesPaid},
        {QStringLiteral("fld9"), e.concessions},
        {QStringLiteral("fld10"), e.scholarship.trimmed()},
        {QStringLiteral("fld11"), e.medical.trimmed()},
        {QStringLiteral("fld12"), isoDateOrNull(e.lastAttended)},
        {QStringLiteral("fld13"), isoDateOrNull(e.applied)},
        {QStringLiteral("fld14"), isoDateOrNull(e.issued)},
        {QStringLiteral("fld15"), e.conducted.trimmed()},
        {QStringLiteral("fld16"), e.attended.trimmed()},
        {QStringLiteral("fld17"), e.character.trimmed()},
    };
}

QString OrdinalWord(qint32 number) {
    static const char* const words[] = {"First", "Second", "Third", "Fourth", "Fifth"};
    // The range is checked before indexing, so only 1 to 5 read the table.
    if (number < 1 || number > 5) return QString();
    return QString::fromLatin1(words[number - 1]);
}

QString FormatTCNumber(qint32 serial, const QString& academicYear) {
    return QStringLiteral("%1/").arg(serial, 3, 10, QLatin1Char('0')) + academicYear;
}

std::optional<qint32> NextTCSerial(db::Database& db, const QString& academicYear) {
    db::Statement st = db.prepare(QStringLiteral("SELECT F3 FROM Info WHERE AC=?"));
    st.bind(1, academicYear);
    if (!st.step()) return std::nullopt;
    const QString stored = db::FieldText(st.value(0), st.declaredType(0), QStringLiteral("0"));
    // A stored F3 of "12" gives serial 13. An F3 that is not a number counts as 0 and gives 1.
    return leadingWholeNumber(stored) + 1;
}

std::optional<QString> StoredTCNumber(db::Database& db, qint32 studentId) {
    // With several rows the lowest ID is used, the same first-row rule that ReadTCRow follows.
    db::Statement st = db.prepare(QStringLiteral("SELECT TCNo FROM regTC WHERE StudentID=? ORDER BY ID"));
    st.bind(1, studentId);
    if (!st.step()) return std::nullopt;
    return st.text(0);
}

QString AdmStatusLeftOn(const QDate& lastAttended) {
    return QStringLiteral("Left on ") + vb::FormatDate(lastAttended, u"dd-MMM-yy");
}

qint32 CountPrintedTC() {
    // The new count is stored as decimal text, so the next call reads it back: a stored "41"
    // becomes 42, which is both stored and returned.
    const qint32 count = leadingWholeNumber(settings::text(QStringLiteral("FTCIC"), QStringLiteral("0"))) + 1;
    settings::setText(QStringLiteral("FTCIC"), QString::number(count));
    return count;
}

std::optional<TCStudent> ReadTCStudent(db::Database& db, qint32 studentId) {
    db::Statement st =
        db.prepare(QStringLiteral("SELECT Name, Lang, Comb, dob, admitdate FROM Students WHERE sid=? ORDER BY ID"));
    st.bind(1, studentId);
    if (!st.step()) return std::nullopt;
    TCStudent student;
    student.name = st.text(0);
    const QString comb = st.text(2);
    // Only Name and Comb must be non-empty; Lang may be empty.
    student.complete = !student.name.isEmpty() && !comb.isEmpty();
    // Lang comes first, so SubjectTitles positions count from the start of Lang.
    student.subjectCodes = st.text(1) + comb;
    student.dob = storedDate(st.value(3));
    student.admitDate = storedDate(st.value(4));
    return student;
}

QString SubjectTitles(db::Database& db, const QString& codes, std::initializer_list<int> positions) {
    db::Statement st = db.prepare(QStringLiteral("SELECT Title FROM Subjects WHERE Code=? ORDER BY ID"));
    QStringList titles;
    for (int position : positions) {
        // One statement is reused for every position and reset before each bind. The titles keep
        // the order of positions, not the catalogue order.
        st.reset();
        st.bind(1, codes.mid(position, 2));
        if (st.step()) titles << st.text(0);
    }
    return titles.join(QStringLiteral(", "));
}

QStringList LanguageTitles(db::Database& db) {
    db::Statement st = db.prepare(QStringLiteral("SELECT Title FROM Subjects WHERE Lang=0 ORDER BY ID"));
    QStringList titles;
    while (st.step()) titles << st.text(0);
    return titles;
}

QStringList CombinationSubjects(db::Database& db) {
    db::Statement st = db.prepare(QStringLiteral("SELECT Code FROM Schemes"));
    QStringList subjects;
    while (st.step()) subjects << SubjectTitles(db, st.text(0), {0, 2, 4, 6});
    return subjects;
}

QString LastStandardOf(db::Database& db, qint32 studentId) {
    db::Statement st =
        db.prepare(QStringLiteral("SELECT cClass FROM KeyList WHERE StudentID=? ORDER BY cClass DESC"));
    st.bind(1, studentId);
    if (!st.step()) return QString();
    // The class text's leading number picks the word. A class with no leading number from 1 to 5
    // gives " PUC" alone, because OrdinalWord returns the empty text.
    return OrdinalWord(leadingWholeNumber(st.text(0))) + QStringLiteral(" PUC");
}

QString TCRow::text(const QString& column, const QString& defaultText) const {
    const auto it = values.constFind(column.toLower());
    // A column the row does not have gives the empty text. defaultText is passed to FieldText only
    // for a column that is present.
    if (it == values.constEnd()) return QString();
    return db::FieldText(it.value(), QString(), defaultText);
}

std::optional<QDate> TCRow::date(const QString& column) const { return storedDate(values.value(column.toLower())); }

std::optional<QDateTime> TCRow::dateTime(const QString& column) const {
    const QVariant value = values.value(column.toLower());
    if (value.isNull()) return std::nullopt;
    const QString text = value.toString().trimmed();
    // The full timestamp form is tried first; if it fails, a date-only value gives midnight of
    // that day.
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid()) {
        const auto day = storedDate(value);
        if (!day) return std::nullopt;
        moment = QDateTime(*day, QTime(0, 0));
    }
    return moment;
}

std::optional<TCRow> ReadTCRow(db::Database& db, qint32 studentId) {
    db::Statement st = db.prepare(QStringLiteral("SELECT * FROM regTC WHERE StudentID=? ORDER BY ID"));
    st.bind(1, studentId);
    if (!st.step()) return std::nullopt;
    TCRow row;
    // SELECT * with lower-cased names lets the accessors find any regTC column whatever its stored
    // case. A row with no id column gives id 0.
    for (int i = 0; i < st.columnCount(); ++i) row.values.insert(st.columnName(i).toLower(), st.value(i));
    row.id = row.values.value(QStringLiteral("id")).toLongLong();
    return row;
}

qint64 SaveTC(db::Database& db, std::optional<qint64> rowId, qint32 studentId, const TCEntries& entries,
              qint32 proposedSerial, const QString& academicYear) {
    db::ColumnValues columns = TCColumnValues(entries);
    db::Transaction transaction(db);
    // F3 is moved only when the number was proposed, so saving an existing or typed number leaves
    // the year's counter alone.
    if (proposedSerial != 0)
        db.exec(QStringLiteral("UPDATE Info SET F3=? WHERE AC=?"), {proposedSerial, academicYear});
    const QVariant ext = db.scalar(QStringLiteral("SELECT ext FROM Students WHERE sid=? ORDER BY ID"), {studentId});
    columns.append({QStringLiteral("StudentID"), studentId});
    // A missing student or a Null ext is stored as 0.
    columns.append({QStringLiteral("ext"), ext.isNull() ? QVariant(0) : ext});
    qint64 id = 0;
    // With a rowId the row is updated and that id is returned; otherwise the id comes from
    // insertRow.
    if (rowId) {
        db::updateRow(db, QStringLiteral("regTC"), columns, QStringLiteral("ID"), *rowId);
        id = *rowId;
    } else {
        id = db::insertRow(db, QStringLiteral("regTC"), columns);
    }
    transaction.commit();
    return id;
}

void ConfirmOriginalTC(db::Database& db, qint64 rowId, qint32 studentId, const QDate& lastAttended,
                       const QString& academicYear, const QDateTime& now) {
    // All three updates commit together. The KeyList update touches only the student's row for the
    // given academic year.
    db::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE regTC SET orgissued=1, fld23=? WHERE ID=?"), {isoMoment(now), rowId});
    db.exec(QStringLiteral("UPDATE KeyList SET Status=? WHERE StudentID=? AND AcYear=?"),
            {LeftOnStatus(lastAttended), studentId, academicYear});
    db.exec(QStringLiteral("UPDATE Students SET AdmStatus=? WHERE sid=?"), {AdmStatusLeftOn(lastAttended), studentId});
    transaction.commit();
}

void RecordDuplicateNumber(db::Database& db, qint64 rowId, const QString& number) {
    db.exec(QStringLiteral("UPDATE regTC SET duptcno=? WHERE ID=?"), {number, rowId});
}

void ConfirmDuplicateTC(db::Database& db, qint64 rowId, const QDateTime& now) {
    // The moment is written in the same form as fld23, so TCRow::dateTime reads either one.
    db.exec(QStringLiteral("UPDATE regTC SET fld29=1, DupIssued=? WHERE ID=?"), {isoMoment(now), rowId});
}

void RestoreTCNumber(db::Database& db, qint64 rowId, const QString& number) {
    db.exec(QStringLiteral("UPDATE regTC SET TCNo=? WHERE ID=?"), {number, rowId});
}

void UnlockTC(db::Database& db, qint64 rowId) {
    // Only the lock flag is cleared; fld23 keeps the moment of the original print.
    db.exec(QStringLiteral("UPDATE regTC SET orgissued=0 WHERE ID=?"), {rowId});
}

}  // namespace records

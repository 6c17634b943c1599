/*
 * Reads and writes per-student values in iao and maximum marks in iam. A value lives in a column
 * s<n>, where n comes from the subject's position in a code list. Rows are found or added by their
 * key, and then one column is updated. Maxima are kept as text in MX or MXL; a trailing "L" marks
 * a locked maximum, and the value is read back as its leading number.
 */
#include "common/MarkRows.h"

#include "common/MarkHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <algorithm>
#include <iterator>

namespace marks {

namespace {

// The six-part key of an iam row; maxKeyValues binds its values in this same order.
const QString kMaxWhere = QStringLiteral(" WHERE AccYear=? AND cClass=? AND Course=? AND SubCode=? AND Item=? AND ma=?");

QVariantList maxKeyValues(const MaxKey& key) {
    return {key.year, key.cls, key.course, key.subjectCode, key.item, key.ma};
}

QString maxColumn(bool practical) { return practical ? QStringLiteral("MXL") : QStringLiteral("MX"); }

}  // namespace

std::optional<QString> SubjectColumnName(int n) {
    // Only numbers listed in kSubjectColumns give a column name, so a computed number that is not
    // a real column is refused before any SQL is built.
    if (std::find(std::begin(kSubjectColumns), std::end(kSubjectColumns), n) == std::end(kSubjectColumns))
        return std::nullopt;
    return QStringLiteral("s") + QString::number(n);
}

std::optional<int> StudentSubjectColumn(const QString& code, const QString& codes, bool language, bool practical) {
    const int position = CodeIndex(code, codes);
    if (position == 0) return std::nullopt;
    // Languages use n = position. Other subjects are shifted by 2, and practicals by 10 more: the
    // second non-language code, as a practical, gives 2 + 2 + 10 = 14.
    const int n = position + (language ? 0 : 2) + (practical && !language ? 10 : 0);
    // Only the first two codes can map to language columns.
    if (language && position > 2) return std::nullopt;
    if (!SubjectColumnName(n)) return std::nullopt;
    return n;
}

qint64 FindValueRow(db::Database& cn, const ItemKey& key, qint64 studentId) {
    // With several matching rows, the lowest id is used; 0 means no row was found.
    const QVariant id = cn.scalar(QStringLiteral("SELECT id FROM iao WHERE accyear=? AND ma=? AND item=? AND cclass=? "
                                                 "AND studentid=? ORDER BY id LIMIT 1"),
                                  {key.year, key.ma, key.item, key.cls, studentId});
    return id.isNull() ? 0 : id.toLongLong();
}

qint64 AddValueRow(db::Database& cn, const ItemKey& key, qint64 studentId) {
    cn.exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item) VALUES (?, ?, ?, ?, ?)"),
            {key.year, key.cls, studentId, key.ma, key.item});
    return cn.lastInsertId();
}

bool StoreValue(db::Database& cn, qint64 rowId, int n, const QVariant& value) {
    const std::optional<QString> column = SubjectColumnName(n);
    if (!column) return false;
    // The column name is spliced into the SQL text because a name cannot be bound; n was checked
    // against kSubjectColumns first.
    cn.exec(QStringLiteral("UPDATE iao SET %1=? WHERE id=?").arg(*column), {value, rowId});
    return true;
}

StoredMax ReadMax(db::Database& cn, const MaxKey& key) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT MX, MXL FROM iam") + kMaxWhere + QStringLiteral(" ORDER BY id LIMIT 1"));
    st.bindAll(maxKeyValues(key));
    StoredMax stored;
    if (!st.step()) return stored;
    stored.found = true;
    stored.mx = st.value(0);
    stored.mxl = st.value(1);
    return stored;
}

bool AddMaxRowWhenMissing(db::Database& cn, const MaxKey& key) {
    if (!cn.scalar(QStringLiteral("SELECT id FROM iam") + kMaxWhere + QStringLiteral(" LIMIT 1"), maxKeyValues(key)).isNull())
        return false;
    cn.exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma) VALUES (?, ?, ?, ?, ?, ?)"),
            maxKeyValues(key));
    return true;
}

bool IsLockedText(const QVariant& text) { return !text.isNull() && text.toString().contains(u'L'); }

QString MaxNumberText(const QVariant& text) { return vb::CStr(vb::Val(text.toString())); }

PartMax MaxOfPart(const StoredMax& stored, bool practical) {
    PartMax part{false, kDefaultMax};
    if (!stored.found) return part;
    // A locked theory maximum also locks the practical part, but a locked practical maximum does
    // not lock theory.
    part.locked = IsLockedText(stored.mx) || (practical && IsLockedText(stored.mxl));
    const QVariant& own = practical ? stored.mxl : stored.mx;
    // A missing maximum keeps kDefaultMax; a present one shows only its leading number, so "100L"
    // shows as "100".
    if (!own.isNull()) part.shown = MaxNumberText(own);
    return part;
}

void StoreMax(db::Database& cn, const MaxKey& key, bool practical, double value) {
    // The row is made first, because the UPDATE alone would change nothing when no row has that
    // key.
    AddMaxRowWhenMissing(cn, key);
    cn.exec(QStringLiteral("UPDATE iam SET %1=?").arg(maxColumn(practical)) + kMaxWhere,
            QVariantList{vb::CStr(value)} + maxKeyValues(key));
}

void SetMaxLock(db::Database& cn, const MaxKey& key, bool practical, double value, bool locked) {
    // Unlike StoreMax, no row is added here, so on a missing row the update changes nothing.
    const QString text = vb::CStr(value) + (locked ? QStringLiteral("L") : QString());
    cn.exec(QStringLiteral("UPDATE iam SET %1=?").arg(maxColumn(practical)) + kMaxWhere,
            QVariantList{text} + maxKeyValues(key));
}

}  // namespace marks

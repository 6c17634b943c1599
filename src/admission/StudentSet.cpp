/*
 * Holds the ids and names of the Students rows that the admission window steps through, with a
 * current position counted from 1. take loads the list from a recordset. The moves, add and
 * removeCurrent keep the position between 1 and count, or at 0 when the list is empty.
 * readCurrent, writeCurrent and deleteCurrent reach the database only through the current row's
 * id. The window shares a single instance through admissionStudents.
 */
#include "admission/StudentSet.h"

#include "platform/db/Database.h"

#include <QStringList>

namespace admission {

void StudentSet::take(const db::RecordSet& rows) {
    entries_.clear();
    // A column missing from the recordset leaves its field at the default: id 0, empty name, no
    // hesaru.
    const int idColumn = rows.fieldIndex(QStringLiteral("ID"));
    const int nameColumn = rows.fieldIndex(QStringLiteral("Name"));
    const int hesaruColumn = rows.fieldIndex(QStringLiteral("Hesaru"));
    entries_.reserve(rows.recordCount());
    for (const QVariantList& row : rows.rows()) {
        StudentEntry e;
        e.id = idColumn >= 0 ? static_cast<qint32>(row.value(idColumn).toLongLong()) : 0;
        if (nameColumn >= 0) e.name = row.value(nameColumn).toString();
        // A Null Kannada name stays none, which keeps it apart from an empty text.
        if (hesaruColumn >= 0 && !row.value(hesaruColumn).isNull()) e.hesaru = row.value(hesaruColumn).toString();
        entries_.append(e);
    }
    // The first row becomes current when there is one; an empty result gives 0, where hasCurrent
    // is false.
    position_ = entries_.isEmpty() ? 0 : 1;
}

void StudentSet::clear() {
    entries_.clear();
    position_ = 0;
}

void StudentSet::moveFirst() {
    if (count() > 0) position_ = 1;
}

void StudentSet::moveLast() {
    if (count() > 0) position_ = count();
}

void StudentSet::moveNext() {
    // At the last row, moveNext stays there.
    if (count() > 0) position_ = std::min(position_ + 1, count());
}

void StudentSet::movePrevious() {
    if (count() > 0) position_ = std::max(position_ - 1, 1);
}

bool StudentSet::moveTo(int position) {
    if (position < 1 || position > count()) return false;
    position_ = position;
    return true;
}

void StudentSet::add(const StudentEntry& entry) {
    entries_.append(entry);
    position_ = count();
}

void StudentSet::removeCurrent() {
    if (!hasCurrent()) return;
    // Example: with 3 rows at position 2, removing the row leaves position 1; at position 1 it
    // stays 1, now the next row; removing the only row gives 0.
    entries_.removeAt(position_ - 1);
    if (entries_.isEmpty())
        position_ = 0;
    else
        position_ = std::max(position_ - 1, 1);
}

void StudentSet::setCurrentNames(const QString& name, const std::optional<QString>& hesaru) {
    if (!hasCurrent()) return;
    entries_[position_ - 1].name = name;
    entries_[position_ - 1].hesaru = hesaru;
}

db::RecordSet StudentSet::readCurrent(db::Database& db) const {
    db::RecordSet rs;
    rs.open(db, QStringLiteral("SELECT * FROM Students WHERE ID=?"), {currentId()});
    return rs;
}

void StudentSet::writeCurrent(db::Database& db, const QVariantMap& values) const {
    if (!hasCurrent() || values.isEmpty()) return;
    const QStringList columns = db.tableColumns(QStringLiteral("Students"));
    QStringList sets;
    QVariantList bound;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Keys match table columns without regard to case, and the table's own spelling goes into
        // the SQL.
        const auto known = std::find_if(columns.cbegin(), columns.cend(), [&](const QString& c) {
            return c.compare(it.key(), Qt::CaseInsensitive) == 0;
        });
        // An unknown key throws before any SQL runs, so nothing is written.
        if (known == columns.cend())
            throw db::Error(QStringLiteral("Students has no column ") + it.key(), 1);
        sets << *known + QStringLiteral("=?");
        bound << it.value();
    }
    // QVariantMap iterates in key order, and sets and bound follow that same order; the id is
    // bound last to match the WHERE placeholder.
    bound << currentId();
    db.exec(QStringLiteral("UPDATE Students SET ") + sets.join(u',') + QStringLiteral(" WHERE ID=?"), bound);
}

void StudentSet::deleteCurrent(db::Database& db) {
    if (!hasCurrent()) return;
    db.exec(QStringLiteral("DELETE FROM Students WHERE ID=?"), {currentId()});
    // The entry leaves the set only after the DELETE has run; when exec throws, the set is
    // unchanged.
    removeCurrent();
}

StudentSet& admissionStudents() {
    // A function-local static, built on the first call and shared by every caller.
    static StudentSet set;
    return set;
}

}  // namespace admission

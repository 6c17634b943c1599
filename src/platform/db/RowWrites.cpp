/*
 * Builds one INSERT or UPDATE from column/value pairs: the table and column names go into the
 * text, each value becomes a "?" bound in the same order, and the statement runs through
 * Database::exec.
 */
#include "platform/db/RowWrites.h"

#include <QStringList>

namespace db {

qint64 insertRow(Database& db, const QString& table, const ColumnValues& columns) {
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    // For columns {a, b} this runs INSERT INTO t (a,b) VALUES (?,?) with the two values in list
    // order.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), values);
    return db.lastInsertId();
}

int updateRow(Database& db, const QString& table, const ColumnValues& columns, const QString& keyColumn,
              const QVariant& key) {
    QStringList sets;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        sets << name + QStringLiteral("=?");
        values << value;
    }
    // The key is appended last because the WHERE placeholder comes after every SET placeholder.
    values << key;
    return db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, sets.join(u','), keyColumn), values);
}

}  // namespace db

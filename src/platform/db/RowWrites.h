#pragma once
// Writing one row from a list of columns and their values: the column and table names are the
// program's own fixed names, the values are bound.

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <utility>

namespace db {

// Columns by name with their values, in the order they are written.
using ColumnValues = QVector<std::pair<QString, QVariant>>;

// INSERT INTO table (columns) VALUES (values); returns the new row's id. Throws Error.
qint64 insertRow(Database& db, const QString& table, const ColumnValues& columns);
// UPDATE table SET column=value, ... WHERE keyColumn=key; returns the number of rows changed.
// Throws Error.
int updateRow(Database& db, const QString& table, const ColumnValues& columns, const QString& keyColumn,
              const QVariant& key);

}  // namespace db

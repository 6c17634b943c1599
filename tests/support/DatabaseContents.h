#pragma once
// A database as text, to compare one state of it with another: every entry of its schema and
// every row of every table.

#include "platform/db/Database.h"

#include <QStringList>

namespace testing_support {

struct DatabaseContents {
    // "type name on table: SQL", in name order.
    QStringList schema;
    // "table: value | value | ...", table by table in name order, rows in rowid order; each value
    // with its kind, so that 1 and '1' differ.
    QStringList rows;
};

DatabaseContents ContentsOf(db::Database& db);

}  // namespace testing_support

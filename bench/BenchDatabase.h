#pragma once
// The one way a benchmark opens its college: a copy of the program folder's database template,
// brought up to date by the schema upgrade as the program does at every start and kept under its
// write-ahead log, so that each benchmark measures the tables, indexes and commits an
// installation has. A copy of such a file is taken only once its connection is closed.

#include <QString>

#include <memory>

namespace db {
class Database;
}

namespace benchdb {

// Copies the template to path (replacing a file there), opens the copy and upgrades it. Throws
// db::Error when the copy cannot be made or opened.
std::unique_ptr<db::Database> OpenTemplateCopy(const QString& path);

}  // namespace benchdb

#pragma once
// The one way a benchmark opens its college: a copy of the program folder's database template
// (or of a college made from it), brought up to date by the schema upgrade as the program does
// at every start and kept under its write-ahead log, so that each benchmark measures the tables,
// indexes and commits an installation has. A copy of such a file is taken only once its
// connection is closed.

#include "common/AppState.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace db {
class Database;
}

namespace benchdb {

// The program folder's database template.
QString TemplatePath();

// Copies the file from to the path to (replacing a file there), readable and writable by its
// owner. Throws db::Error when the copy cannot be made.
void ReplaceWithCopy(const QString& from, const QString& to);

// Opens the database at path under the template's key and brings it up to date by the schema
// upgrade, its news answered without a dialog. Throws db::Error when it cannot be opened.
std::unique_ptr<db::Database> OpenUpgraded(const QString& path);

// Copies source to path, opens the copy, upgrades it and keeps it under the write-ahead log.
std::unique_ptr<db::Database> OpenUpgradedCopy(const QString& source, const QString& path);

// OpenUpgradedCopy of the template.
std::unique_ptr<db::Database> OpenTemplateCopy(const QString& path);

// A fresh copy of a college already made and upgraded (its connection closed), opened as it is:
// the set-up of a benchmark that changes the college in every iteration.
std::unique_ptr<db::Database> OpenFreshCopy(const QString& college, const QString& path);

// The college of a benchmark that works through the program's state: a template copy in a
// temporary data folder, opened into app.gCn, with the data folder in app.gDataFolder.
struct BenchCollege {
    BenchCollege();
    QTemporaryDir dir;
    AppState app;
};

}  // namespace benchdb

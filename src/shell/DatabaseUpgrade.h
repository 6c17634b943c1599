#pragma once
// Brings a database (a fresh template or one from an earlier version) to the current schema:
// creates the tables and columns later versions added, runs the data fixes that depend on the
// version last stored, and stamps the current version.

#include <QString>

namespace db {
class Database;
}

// Runs every step even when an earlier one failed; a failing statement is skipped with its
// message. The whole upgrade is one transaction, so an interrupted run leaves nothing half done.
void UpgradeDatabase(db::Database& cn);

// True when the stored version text is older than the threshold: it is read as a decimal number
// with "." as the separator, and a text that is no number (empty, "6.9.6") is older than any.
bool IsOlderVersion(const QString& stored, double threshold);

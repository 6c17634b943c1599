#pragma once
// Brings a database (a fresh template or one from an earlier version) to the current schema:
// creates the tables, columns and indexes later versions added, runs the data fixes that depend
// on the version last stored, and stamps the current version.

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// Runs every step even when an earlier one failed; a failing statement is skipped with its
// message. The upgrade is one transaction, so an interrupted run leaves nothing half done; the
// look-up indexes follow it, each made on its own, and one that cannot be made is skipped
// without a message (the next start makes it).
void UpgradeDatabase(db::Database& cn);

// True when the stored version text is older than the threshold: it is read as a decimal number
// with "." as the separator, and a text that is no number (empty, "6.9.6") is older than any.
bool IsOlderVersion(const QString& stored, double threshold);

// The names of the look-up indexes: those of the look-ups done once per row, student or class.
QStringList LookupIndexNames();

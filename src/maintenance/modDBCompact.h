#pragma once
// Compaction of a database file: its schema and rows are written into a new file under the same
// key, which leaves out the free pages. The source file is only read.

#include <QString>

// Compacts source into the new file target (which must not exist) under password. The new file
// is opened and checked before this returns true. Throws MaintenanceError; a failure leaves no
// target behind.
bool CompactDatabase(const QString& source, const QString& password, const QString& target);

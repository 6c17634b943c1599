#pragma once
// Files and folders that hold the college's personal data (the database, its work copies, the
// backups, the photo archive) are the user's alone: owner-only (0600 for a file, 0700 for a
// folder). A file system without modes (a memory stick) is not an error.

#include <QString>

namespace paths {

// Makes path owner-only; false when the mode could not be set (nothing else is done about it).
bool MakeOwnerOnly(const QString& path);

// Makes folder with any missing parents; when folder itself was made, it is owner-only.
bool MakeOwnerOnlyFolder(const QString& folder);

}  // namespace paths

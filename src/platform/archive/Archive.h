#pragma once
// ZIP archives written and read inside the program: a database file stored with or without a
// password (AES-256), a folder of pictures added to an archive, one member extracted, and the
// archive comment read back.
//
// Every write goes to a new file beside the archive, under the program's own hidden name
// (platform/runtime/ReplacementFile.h), which replaces the archive only when it is complete: a
// failed or killed write leaves an existing archive as it was, and what a killed write left
// carries that name and nothing else's. An archive added to is opened only for reading. Every
// failure throws ArchiveError.

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace archive {

class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Every archive written and every file extracted is owner-only.
//
// Writes the archive anew with file as its one member memberName (no folder part), stored without
// compression (the files archived this way are encrypted databases, which do not compress); an
// existing archive is replaced, a file there that is not an archive is refused. With a password the member is encrypted with
// AES-256. A comment, when given, becomes the archive comment (UTF-8, at most 65535 bytes).
void addFile(const QString& archivePath, const QString& file, const QString& memberName,
             const QString& password = QString(), const std::optional<QString>& comment = std::nullopt);

// Adds every file under folder, with its sub-folders, to the archive under the folder's own name
// ("Photo/1.jpg"), each stored without compression; the archive is made when it is missing. A
// member of the same name is replaced; members whose file is no longer in the folder stay, copied
// as they are stored (data, name, time, attributes, comment), as does the archive comment. A
// folder without files leaves the archive as it was (and makes none). A file there that is not an
// archive is refused, as are an empty folder name and a missing folder. Returns the number of
// files added.
int addFolder(const QString& archivePath, const QString& folder, const QString& password = QString());

// Extracts the one member whose name without folders matches memberName (letter case ignored)
// into targetFile, replacing it only when the whole member has been read and checked. No other
// member is written anywhere. Throws for a missing member, a wrong password or damaged data, a
// member larger than the free space of the target's disk (less a margin) or than it declares,
// and a WinZip AES entry of the AE-2 kind (named as such).
void extractMember(const QString& archivePath, const QString& memberName, const QString& password,
                   const QString& targetFile);

// The archive comment, empty when there is none.
QString comment(const QString& archivePath);

// The names of the members, as stored.
QStringList memberNames(const QString& archivePath);

}  // namespace archive

#pragma once
// Files and folders: existence tests, copying, making folder trees, the special folders and
// the lookup of a file whose name the program spells in several letter cases.
//
// Paths use "/". A relative path is relative to the current folder; callers resolve folder
// names from the database against the data folder first.

#include <QString>

#include <stdexcept>

// A file operation that failed; what() names the operation and the path.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Copies source to destination, replacing a destination file of that name. The destination
// is written in full before it replaces the old one, so a failed copy leaves the old file as
// it was. Throws FileError for a missing source or a destination that cannot be written.
void CopyFileTo(const QString& source, const QString& destination);

// Creates every missing folder of path below its first part (which is taken as existing: "/"
// for an absolute path). False for an empty path or a folder that cannot be made.
bool CreateFolderTree(const QString& path);

// Creates every missing folder of path from its second part on, then tells whether the whole
// path exists as a folder. A path of one part ("Photo") is never created. False for an empty
// path or on failure.
bool MakeFolderPath(const QString& path);

// Whether path names an existing folder / an existing file (a folder is not a file).
bool FolderExists(const QString& path);
bool FileExists(const QString& path);

// The folder numbers the program asks for.
inline constexpr qint32 CSIDL_DRIVES = 17;
inline constexpr qint32 CSIDL_COMMON_APPDATA = 35;

// CSIDL_COMMON_APPDATA: the folder that holds the data folder (the parent of paths::dataFolder());
// every other number (the drives list included) gives the empty text.
QString GetSpecialFolderPath(qint32 csidl);

// The path of an existing file or folder whose name matches path when letter case is ignored
// in every part ("Tools/AdmReg.XLT" finds "tools/AdmReg.xlt"); an exact match is preferred.
// Empty when there is none.
QString FindIgnoringCase(const QString& path);

// A folder name as the program keeps it: one trailing "/" removed when asked (but "/" stays "/"),
// and a relative name resolved against the data folder. Empty stays empty.
QString ResolveFolder(const QString& folder, const QString& dataFolder, bool stripTrailingSlash);

// A folder picked by the user as it is stored: one inside the data folder relative to it (the data
// folder differs per user, so a database restored elsewhere still finds its own folders); any
// other folder, and the data folder itself, as picked.
QString FolderForStoring(const QString& folder, const QString& dataFolder);

// The photo folder a use reads or archives: a relative name against the data folder, an empty one
// as "<data>/Photo" (the default name), never the process's current folder. No trailing "/".
QString PhotoFolderInUse(const QString& photoFolder, const QString& dataFolder);

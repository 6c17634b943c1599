#pragma once
// A file written anew (an archive, a user's workbook) is first written whole beside it under a
// hidden name of the program's own and then renamed over it, so the file is never missing nor
// half written, and whatever a killed write leaves carries the program's name: a clean-up removes
// exactly that and never a file of the user's, whatever its name.
//
// The work file is ".tarneva-save.", the target's name, "." and six letters or digits. A writer
// that writes it through a temporary file of its own (libzip does: the work file's name, "." and
// six more) and is killed leaves that beside it too.

#include <QString>
#include <QStringList>

namespace paths {

class ReplacementFile {
public:
    // Removes what killed writes of this target left, then makes the work file beside the target
    // (empty, owner-only). isMade() tells whether it could be made.
    explicit ReplacementFile(const QString& target);
    // The work file goes unless it has replaced the target.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isMade() const { return !path_.isEmpty(); }
    // Where the new file is written.
    const QString& path() const { return path_; }
    // Renames the work file over the target (one step, same folder). False with errorString()
    // when it cannot; the target is then as it was.
    bool replaceTarget();
    const QString& errorString() const { return error_; }

private:
    QString target_;
    QString path_;
    QString error_;
    bool replaced_ = false;
};

// The files in folder that killed writes left for targets whose names match targetNames (a
// regular expression that must match the whole name), as paths.
QStringList FilesLeftByKilledWrites(const QString& folder, const QString& targetNames);

}  // namespace paths

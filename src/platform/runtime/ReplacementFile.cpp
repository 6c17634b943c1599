/*
 * Writes a file by replacement. The constructor removes work files that killed writes of the same
 * target left and opens a fresh work file beside it; the caller writes to path() and then calls
 * replaceTarget(), which renames the work file over the target. The destructor removes the work
 * file when no rename took place. FilesLeftByKilledWrites finds the leftovers by the hidden
 * prefix, the target's name and the random suffixes.
 */
#include "platform/runtime/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace paths {

namespace {

// The hidden prefix of the work files, before the target's name.
constexpr const char* kWorkPrefix = ".tarneva-save.";

}  // namespace

ReplacementFile::ReplacementFile(const QString& target) : target_(target) {
    const QFileInfo info(target);
    // The name is escaped, so a target named "a+b.xlsx" matches only that name.
    for (const QString& left : FilesLeftByKilledWrites(info.absolutePath(), QRegularExpression::escape(info.fileName())))
        QFile::remove(left);
    // A name of our own beside the target, so that the rename stays within one file system.
    QTemporaryFile work(info.absolutePath() + u'/' + QLatin1String(kWorkPrefix) + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    // Kept after the QTemporaryFile goes out of scope; the destructor decides whether it is
    // removed.
    work.setAutoRemove(false);
    if (!work.open()) {
        error_ = work.errorString();
        return;
    }
    path_ = work.fileName();
}

ReplacementFile::~ReplacementFile() {
    if (isMade() && !replaced_) QFile::remove(path_);
}

bool ReplacementFile::replaceTarget() {
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    replaced_ = true;
    return true;
}

QStringList FilesLeftByKilledWrites(const QString& folder, const QString& targetNames) {
    // For target "marks.xlsx" this matches ".tarneva-save.marks.xlsx.a1B2c3" and libzip's
    // ".tarneva-save.marks.xlsx.a1B2c3.Zz9Yy8".
    const QRegularExpression left(QStringLiteral("^%1(%2)\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$")
                                      .arg(QRegularExpression::escape(QLatin1String(kWorkPrefix)), targetNames));
    const QDir dir(folder);
    QStringList files;
    // Hidden is needed because every work name begins with a dot.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (left.match(name).hasMatch()) files << dir.filePath(name);
    return files;
}

}  // namespace paths

/*
 * Implements the file and folder helpers on QFile, QFileInfo, QDir and QSaveFile. CopyFileTo
 * streams through a QSaveFile, so the destination changes only on commit. The folder builders walk
 * a path part by part and create what is missing. FindIgnoringCase resolves a path one part at a
 * time, matching names regardless of case. The resolve and storing helpers convert folder names
 * between their stored, data-folder-relative form and usable paths.
 */
#include "common/FileHelpers.h"

#include "platform/runtime/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

FileError::FileError(const QString& message) : std::runtime_error(message.toStdString()) {}

void CopyFileTo(const QString& source, const QString& destination) {
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("File not found: ") + source);
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") +
                        out.errorString());
    // Copies in 64 KiB blocks: a negative read is an error and zero marks the end of the source.
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            // Discards the partial copy, so the existing destination is left untouched.
            out.cancelWriting();
            throw FileError(QStringLiteral("Cannot read ") + source + QStringLiteral(": ") +
                            in.errorString());
        }
        if (n == 0) break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            throw FileError(QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") +
                            out.errorString());
        }
    }
    if (!out.commit())
        throw FileError(QStringLiteral("Cannot write ") + destination + QStringLiteral(": ") +
                        out.errorString());
}

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool CreateFolderTree(const QString& path) {
    if (path.isEmpty()) return false;
    const QStringList parts = path.split(u'/');
    // The first part is taken as existing. For "/a/b" it is empty, so the walk starts at "/a". For
    // "a/b" the walk starts at "a/b" without making "a".
    QString prefix = parts.first() + u'/';
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString folder = prefix + parts.at(i);
        if (!FolderExists(folder) && !QDir().mkdir(folder)) return false;
        prefix = folder + u'/';
    }
    return true;
}

bool MakeFolderPath(const QString& path) {
    if (path.isEmpty()) return false;
    const QStringList parts = path.split(u'/');
    if (parts.size() > 1) {
        QString prefix = parts.first();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            prefix += u'/' + parts.at(i);
            if (!FolderExists(prefix) && !QDir().mkdir(prefix)) return false;
        }
    }
    // A one-part path is only checked, never made, so "Photo" is true only when it already exists.
    return FolderExists(path);
}

QString GetSpecialFolderPath(qint32 csidl) {
    // Only the common application data number is answered, as the absolute parent of the data
    // folder.
    if (csidl != CSIDL_COMMON_APPDATA) return QString();
    return QFileInfo(paths::dataFolder()).absolutePath();
}

QString FindIgnoringCase(const QString& path) {
    if (path.isEmpty()) return QString();
    if (QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith(u'/');
    QString found;  // the part of the path found so far
    // When nothing has been found yet, join keeps the leading "/" of an absolute path; "." and
    // ".." parts are kept as written.
    const auto join = [&](const QString& name) {
        return found.isEmpty() ? (absolute ? u'/' + name : name) : found + u'/' + name;
    };
    for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u"." || name == u"..") {
            found = join(name);
            continue;
        }
        if (QFileInfo::exists(join(name))) {
            found = join(name);
            continue;
        }
        // An empty found means this is the first part: it is looked up in "/" for an absolute path
        // and in the current folder otherwise.
        const QString parent = found.isEmpty() ? (absolute ? QStringLiteral("/") : QStringLiteral("."))
                                               : found;
        const QStringList entries = QDir(parent).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString match;
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        // A part with no match in any letter case ends the search with the empty text.
        if (match.isEmpty()) return QString();
        found = join(match);
    }
    return found;
}

QString FolderForStoring(const QString& folder, const QString& dataFolder) {
    if (dataFolder.isEmpty() || QDir::isRelativePath(folder)) return folder;
    const QString base = QDir::cleanPath(dataFolder);
    const QString path = QDir::cleanPath(folder);
    // Only paths strictly inside the data folder become relative. With data "/d", "/d/p/x" gives
    // "p/x", while "/d" itself and "/dx/p" are returned as given.
    if (path.size() > base.size() + 1 && path.startsWith(base + u'/')) return path.mid(base.size() + 1);
    return folder;
}

QString PhotoFolderInUse(const QString& photoFolder, const QString& dataFolder) {
    QString folder = photoFolder;
    folder.replace(u'\\', u'/');
    if (folder.isEmpty()) folder = QStringLiteral("Photo");
    folder = ResolveFolder(folder, dataFolder, false);
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

QString ResolveFolder(const QString& folder, const QString& dataFolder, bool stripTrailingSlash) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    if (stripTrailingSlash && f.size() > 1 && f.endsWith(u'/')) f.chop(1);
    // A relative name is joined to dataFolder: "Photo" with data "/d" gives "/d/Photo".
    if (QDir::isRelativePath(f)) f = dataFolder + u'/' + f;
    return f;
}

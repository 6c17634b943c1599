/*
 * Finds, loads, replaces and deletes staff photo and signature files, matching names without
 * regard to letter case. matchingNames lists every entry whose name equals the wanted one when
 * case is ignored, with the exact spelling first. FindPicture, AttachPicture and RemovePicture all
 * build on it, so they agree on which file is meant.
 */
#include "settings/StaffPhotos.h"

#include "common/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace staff {

namespace {

QStringList matchingNames(const QString& folder, const QString& name) {
    QStringList found;
    // Hidden and system files are listed too, so they are matched like any other file.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        // With "12.jpg" and "12.JPG" both present, "12.jpg" comes first when that exact name is
        // asked for.
        if (entry == name)
            found.prepend(entry);
        else
            found << entry;
    }
    return found;
}

}  // namespace

QString StaffPictureFolder(const QString& photoFolder, const QString& dataFolder) {
    const QString base = PhotoFolderInUse(photoFolder, dataFolder);
    // A base of "D:/Photos/" gives "D:/Photos/Staff", and "D:/Photos" gives the same result.
    return base + (base.endsWith(u'/') ? QStringLiteral("Staff") : QStringLiteral("/Staff"));
}

bool MakeStaffPictureFolder(const QString& folder) {
    if (FolderExists(folder)) return true;
    // Existence is checked again after creating, so the result is true only when the folder is
    // really there.
    return CreateFolderTree(folder) && FolderExists(folder);
}

QString PhotoFileName(qint64 id) { return QString::number(id) + QStringLiteral(".jpg"); }

QString SignFileName(qint64 id) { return QString::number(id) + QStringLiteral("S.jpg"); }

QString FindPicture(const QString& folder, const QString& name) {
    const QStringList found = matchingNames(folder, name);
    return found.isEmpty() ? QString() : folder + u'/' + found.first();
}

QImage LoadPicture(const QString& folder, const QString& name) {
    const QString path = FindPicture(folder, name);
    if (path.isEmpty()) return QImage();
    QImageReader reader(path);
    // Reading by content lets a bitmap saved under a ".jpg" name decode. Auto-transform applies
    // the orientation stored in the image.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

void AttachPicture(const QString& source, const QString& folder, const QString& name) {
    const QString existing = FindPicture(folder, name);
    // Writes over the existing spelling, so a second file differing only in case is never created.
    CopyFileTo(source, existing.isEmpty() ? folder + u'/' + name : existing);
}

QString PictureDialogFilter() {
    return QStringLiteral("JPEG Image Files (*.JPG *.jpg);;Bitmap images (*.BMP *.bmp)");
}

bool RemovePicture(const QString& folder, const QString& name) {
    const QStringList found = matchingNames(folder, name);
    if (found.isEmpty()) return false;
    // Every case variant is tried; one failure makes the result false, but the others are still
    // deleted.
    bool removed = true;
    for (const QString& entry : found)
        if (!QFile::remove(folder + u'/' + entry)) removed = false;
    return removed;
}

}  // namespace staff

/*
 * Finds, reads, writes and deletes picture files by name without regard to letter case.
 * matchingPictureNames lists a folder and puts the exact spelling first; FindPicture tries the
 * exact path before listing, and LoadPicture, AttachPicture and RemovePicture build on these two.
 * PictureFinder keeps one listing per folder in listings_, so repeated look-ups read each folder
 * once until clear() is called.
 */
#include "common/PictureFiles.h"

#include "common/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace pictures {

namespace {

QStringList matchingPictureNames(const QString& folder, const QString& name) {
    QStringList found;
    // Hidden and system files are listed too, so a picture carrying those attributes is still
    // found and can be removed.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
        // Prepending keeps the exact spelling first, so FindPicture's first() picks it over other
        // cases.
        if (entry == name)
            found.prepend(entry);
        else
            found << entry;
    }
    return found;
}

}  // namespace

namespace {
// A folder below the photo folder, with one "/" between them.
QString photoSubfolder(const QString& photoFolder, const QString& dataFolder, const QString& name) {
    const QString base = PhotoFolderInUse(photoFolder, dataFolder);
    // A photo folder ending in "/" gets no second one: "P/" and "P" both give "P/Staff".
    return base.endsWith(u'/') ? base + name : base + u'/' + name;
}
}  // namespace

QString StaffPictureFolder(const QString& photoFolder, const QString& dataFolder) {
    return photoSubfolder(photoFolder, dataFolder, QStringLiteral("Staff"));
}

QString StudentPictureFolder(const QString& photoFolder, const QString& dataFolder, int admissionYear) {
    return photoSubfolder(photoFolder, dataFolder, QString::number(admissionYear));
}

bool MakePictureFolder(const QString& folder) {
    if (FolderExists(folder)) return true;
    // Existence is checked again after creating, so a create that reports success without a folder
    // still gives false.
    return CreateFolderTree(folder) && FolderExists(folder);
}

QString PhotoFileName(qint64 id) { return QString::number(id) + QStringLiteral(".jpg"); }

QString SignFileName(qint64 id) { return QString::number(id) + QStringLiteral("S.jpg"); }

QString FindPicture(const QString& folder, const QString& name) {
    // The exact spelling wins, and needs no listing of a folder of thousands of pictures.
    const QString exact = folder + u'/' + name;
    if (QFileInfo(exact).isFile()) return exact;
    const QStringList found = matchingPictureNames(folder, name);
    return found.isEmpty() ? QString() : folder + u'/' + found.first();
}

QImage ReadPicture(const QString& path) {
    if (path.isEmpty()) return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage LoadPicture(const QString& folder, const QString& name) { return ReadPicture(FindPicture(folder, name)); }

void AttachPicture(const QString& source, const QString& folder, const QString& name) {
    const QString existing = FindPicture(folder, name);
    // Copying onto the existing name, whatever its case, keeps one file per picture; the given
    // spelling is used only when none exists.
    CopyFileTo(source, existing.isEmpty() ? folder + u'/' + name : existing);
}

QString PictureDialogFilter() {
    return QStringLiteral("JPEG Image Files (*.JPG *.jpg);;Bitmap images (*.BMP *.bmp)");
}

bool RemovePicture(const QString& folder, const QString& name) {
    const QStringList found = matchingPictureNames(folder, name);
    if (found.isEmpty()) return false;
    bool removed = true;
    // Every case variant is tried even after one fails, and the result is false if any of them
    // stayed.
    for (const QString& entry : found)
        if (!QFile::remove(folder + u'/' + entry)) removed = false;
    return removed;
}

QString PictureFinder::find(const QString& folder, const QString& name) {
    auto it = listings_.find(folder);
    // The key is the folder text as passed, so two spellings of one folder are listed separately.
    if (it == listings_.end()) {
        QHash<QString, QStringList> names;
        // FindIgnoringCase gives the folder's real path; when it is empty an empty listing is
        // cached, and a folder made later is not seen until clear().
        const QString actual = FindIgnoringCase(folder);
        if (!actual.isEmpty()) {
            const QDir dir(actual);
            for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                names[entry.toLower()] << dir.filePath(entry);
        }
        it = listings_.insert(folder, names);
    }
    const QStringList found = it->value(name.toLower());
    if (found.isEmpty()) return QString();
    // An exact spelling wins over another letter case of the same name.
    for (const QString& path : found)
        if (path.endsWith(u'/' + name)) return path;
    return found.first();
}

}  // namespace pictures

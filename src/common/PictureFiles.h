#pragma once
// The picture files kept beside the database, under the photo folder:
//   students: <photo folder>/<admission year>/<sid>.jpg (photo) and <sid>S.jpg (signature);
//   staff:    <photo folder>/Staff/<ID>.jpg and <ID>S.jpg.
// Names are found without regard to letter case (".JPG" and ".jpg" are one file); writers
// replace an existing file of any case instead of adding a second; readers decode a picture by
// its content, so a bitmap kept under the ".jpg" name shows as well.

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace pictures {

// The folders below the photo folder in use (common/FileHelpers.h PhotoFolderInUse).
// The staff picture folder, <photo folder>/Staff.
QString StaffPictureFolder(const QString& photoFolder, const QString& dataFolder);
// A student's picture folder, <photo folder>/<admission year>.
QString StudentPictureFolder(const QString& photoFolder, const QString& dataFolder, int admissionYear);

// Makes the folder with every missing parent; true when it exists afterwards.
bool MakePictureFolder(const QString& folder);

QString PhotoFileName(qint64 id);  // "12.jpg"
QString SignFileName(qint64 id);   // "12S.jpg"

// The path of the file in folder whose name is name when letter case is ignored (an exact
// match first); empty when there is none.
QString FindPicture(const QString& folder, const QString& name);

// A picture file decoded by its content; a null image when it is not a picture.
QImage ReadPicture(const QString& path);
// The picture of that name decoded by content; a null image when there is no file or it is
// not a picture.
QImage LoadPicture(const QString& folder, const QString& name);

// Copies source over the picture of that name: an existing file of any letter case is
// replaced, never joined by a second one. Throws FileError when the source cannot be read or
// the folder cannot be written; the old picture is then as it was.
void AttachPicture(const QString& source, const QString& folder, const QString& name);

// The filter of the picture file dialog; its patterns take both letter cases.
QString PictureDialogFilter();

// Deletes the picture of that name (every letter case of it). False when there was none or
// one could not be deleted.
bool RemovePicture(const QString& folder, const QString& name);

// FindPicture for many look-ups into the same folders (a register of thousands of students):
// each folder's listing is read once, until clear().
class PictureFinder {
public:
    QString find(const QString& folder, const QString& name);
    void clear() { listings_.clear(); }

private:
    QHash<QString, QHash<QString, QStringList>> listings_;  // folder -> lower-case name -> paths
};

}  // namespace pictures

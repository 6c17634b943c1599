#pragma once
// The staff pictures: <photo folder>/Staff/<ID>.jpg for the photo and <ID>S.jpg for the
// signature. Names are found without regard to letter case; a picture is decoded by its
// content, so a bitmap kept under the ".jpg" name shows as well.

#include <QImage>
#include <QString>

namespace staff {

// The staff picture folder under the photo folder, with one "/" before "Staff" whatever the
// photo folder ends with. A relative photo folder is taken under dataFolder.
QString StaffPictureFolder(const QString& photoFolder, const QString& dataFolder);

// Makes the folder with every missing parent; true when it exists afterwards.
bool MakeStaffPictureFolder(const QString& folder);

QString PhotoFileName(qint64 id);  // "12.jpg"
QString SignFileName(qint64 id);   // "12S.jpg"

// The path of the file in folder whose name is name when letter case is ignored (an exact
// match first); empty when there is none.
QString FindPicture(const QString& folder, const QString& name);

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

}  // namespace staff

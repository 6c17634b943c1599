// The admission window's picture menu: attach and remove the student's photo and signature,
// and the recommended sizes.

#include "admission/StudentCodes.h"
#include "admission/frmStudents.h"

#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "common/PictureFiles.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

// Builds the right-click menu for the photo and signature boxes; it must run after imgStudent and
// imgSign exist, because it installs the window as their event filter so their mouse releases
// reach the window's eventFilter and from there pictureEvent.
void frmStudents::buildPhotoMenu() {
    mnuPhoto = new QMenu(QStringLiteral("Photo"), this);
    mnuPhoto->setObjectName(QStringLiteral("mnuPhoto"));
    // Each action gets an object name so findChild can locate it, and is connected with the window
    // as context, so the handler is dropped when the window is destroyed.
    const auto item = [this](const char* name, const QString& caption, auto handler) {
        QAction* action = mnuPhoto->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    mnuStudent = item("mnuStudent", QStringLiteral("Attach Photo"), [this] { attachPicture(false); });
    mnuStudentRem = item("mnuStudentRem", QStringLiteral("Remove Photo"), [this] { removePicture(false); });
    mnuSign = item("mnuSign", QStringLiteral("Attach Signature"), [this] { attachPicture(true); });
    mnuSignRem = item("mnuSignRem", QStringLiteral("Remove Sign"), [this] { removePicture(true); });
    mnuInstruction = item("mnuInstruction", QStringLiteral("Instruction"), [this] { mnuInstructionClick(); });
    imgStudent->installEventFilter(this);
    imgSign->installEventFilter(this);
}

// Returns false for any other object or event so Qt delivers it as usual; every mouse release on
// either picture box is consumed, even when no menu appears, so only a right-button release that
// gets this far opens the menu.
bool frmStudents::pictureEvent(QObject* watched, QEvent* event) {
    if ((watched != imgStudent && watched != imgSign) || event->type() != QEvent::MouseButtonRelease) return false;
    // In mode 1 the release is swallowed and no menu is shown.
    if (mode_ == 1) return true;
    if (mode_ == 2) {
        // A new student is stored before it gets pictures, whichever button was released.
        bool stored = false;
        try {
            stored = SaveStudentRecord();
        } catch (const std::exception& e) {
            ui::warn(admission::FailureText(e), ui::kAppTitle, this);
        }
        // A refused or failed save leaves no stored row, so the menu stays closed and no picture
        // can be filed for an unsaved student.
        if (!stored) return true;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) mnuPhoto->popup(mouse->globalPosition().toPoint());
    return true;
}

// Returns nothing when there is no current row or AdmitDate is not a readable date; otherwise the
// folder is chosen by admission year. Worked case: sid empty and ID "57" give id 57 and sid 57;
// both empty with fallbackId 12 give id 12 and sid 12.
std::optional<frmStudents::PictureSpot> frmStudents::pictureSpot(const db::RecordSet& rs, qint32 fallbackId) const {
    if (!rs.hasCurrent()) return std::nullopt;
    const std::optional<QDate> admitted =
        admission::StoredDate(db::FieldText(rs, QStringLiteral("AdmitDate"), QString()));
    if (!admitted) return std::nullopt;
    PictureSpot spot;
    spot.folder = pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, admitted->year());
    spot.sid = static_cast<qint64>(vb::Val(db::FieldText(rs, QStringLiteral("sid"), QString())));
    spot.id = static_cast<qint64>(vb::Val(db::FieldText(rs, QStringLiteral("ID"), QString())));
    if (spot.id == 0) spot.id = fallbackId;
    if (spot.sid == 0) spot.sid = spot.id;
    return spot;
}

// A cancelled file dialog returns an empty name and ends quietly; every later failure, from a
// missing admission year to an unreadable image, ends in the same single message.
void frmStudents::attachPicture(bool signature) {
    const QString source = ui::prompter().openFileName(QStringLiteral("Browse Student Photo"), QString(),
                                                       pictures::PictureDialogFilter(), this);
    if (source.isEmpty()) return;
    QLabel* box = signature ? imgSign : imgStudent;
    try {
        // The year of the stored admission date, not of an unsaved entry in the window.
        const std::optional<PictureSpot> spot = pictureSpot(set_.readCurrent(app_.db()), set_.currentId());
        if (!spot) throw FileError(QStringLiteral("no admission year to file the picture under"));
        if (!MakeFolderPath(spot->folder)) throw FileError(QStringLiteral("cannot make ") + spot->folder);
        // Attached files are named by the spot's sid.
        const QString name = signature ? pictures::SignFileName(spot->sid) : pictures::PhotoFileName(spot->sid);
        pictures::AttachPicture(source, spot->folder, name);
        // The box shows the stored copy read back from the folder, not the chosen source, so a
        // copy that cannot be read as an image counts as a failure.
        const QImage image = pictures::LoadPicture(spot->folder, name);
        if (image.isNull()) throw FileError(QStringLiteral("not a picture: ") + source);
        box->setPixmap(QPixmap::fromImage(image));
    } catch (const std::exception&) {
        ui::msgBox(QStringLiteral("Failed to load photo"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Student Photo"), this);
    }
}

// The box is cleared before removal is tried and stays cleared even when the removal fails; the
// file name here is built from the spot's id.
void frmStudents::removePicture(bool signature) {
    (signature ? imgSign : imgStudent)->clear();
    bool removed = false;
    try {
        if (const std::optional<PictureSpot> spot = pictureSpot(set_.readCurrent(app_.db()), set_.currentId()))
            removed = pictures::RemovePicture(spot->folder, signature ? pictures::SignFileName(spot->id)
                                                                      : pictures::PhotoFileName(spot->id));
    } catch (const std::exception&) {
        removed = false;
    }
    // No spot, an exception or a false result from RemovePicture all lead to this one message.
    if (!removed)
        ui::msgBox(QStringLiteral("<#7513> Sorry failed to remove student photo"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Error"), this);
}

void frmStudents::mnuInstructionClick() {
    ui::msgBox(QStringLiteral("Student photo: Size 3.5cm x 4.5cm @ 300dpi\r\nSignature : Size 3.5cm x 1cm @ 300dpi"),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Instruction - Photo & Sign"), this);
}

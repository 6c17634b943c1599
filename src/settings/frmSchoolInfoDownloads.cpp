// The settings window's two downloads: the fee structure of the heads and the sample fee codes of
// the college's type. The request runs while the window goes on handling its events; both Download
// buttons, the two fee tabs' edits, Close, Save & Exit and the type of college are disabled until
// the download has ended.
#include "settings/frmSchoolInfo.h"

#include "platform/db/Database.h"
#include "platform/net/Download.h"
#include "platform/net/NetSettings.h"
#include "platform/ui/Prompts.h"
#include "settings/FeeDownloads.h"
#include "settings/SettingsError.h"
#include "common/AppState.h"
#include "common/DatabaseStep.h"
#include "common/ProgramClip.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace schoolinfo;

namespace {

// The caption lblSync_ gets back once a download has ended. It is the same text the label is given
// when the fee-heads tab is built.
const QString kRestingCaption = QStringLiteral("Fee Structure from Internet");
// The delay in milliseconds before endDownload restores the window. It is file-scoped, so
// setRestPause changes it for every window, not just one.
int restPauseMs = 1000;

// Adds a second line to a failure message to tell the user that the stored settings stay as they
// were.
QString nothingChanged(const QString& what) { return what + QStringLiteral("\r\nNothing was changed."); }

}  // namespace

void frmSchoolInfo::setRestPause(int milliseconds) { restPauseMs = milliseconds; }

// currentIndex is -1 when the combo has nothing selected. Clamping makes that case type 0, so
// paths, reading and preview titles always get an index of 0 or more.
int frmSchoolInfo::collegeType() const { return std::max(0, lstCollegeType_->currentIndex()); }

// Enables or disables all the listed widgets together. With running true, both fee tabs' edits,
// the new-head panel, both Download buttons, Save & Exit, Close and the college type are disabled;
// false enables every one of them again.
void frmSchoolInfo::setDownloadRunning(bool running) {
    for (QWidget* w : std::initializer_list<QWidget*>{feeHeadsEdits_, feeCodesEdits_, fraFee_, cmdSync_, cmdDownload_,
                                                      cmdSave_, cmdClose_, lstCollegeType_})
        w->setEnabled(!running);
}

// Returns the body as UTF-8 text only when the answer is Found. Every other outcome returns
// nullopt, after a caption or message, or silently on cancel. Each caller must then call
// endDownload, because this leaves downloading_ set and the widgets disabled.
std::optional<QString> frmSchoolInfo::fetchFeeFile(QLabel* animation, const QString& path) {
    // Set before events are processed, so a second click on either Download button returns at
    // once.
    downloading_ = true;
    cancelRequested_ = false;
    // From here until the answer is in, the close box stops the request instead of closing.
    requestRunning_ = true;
    setDownloadRunning(true);
    PlayProgramClip(animation, QStringLiteral("net.dat"));
    lblSync_->setText(QStringLiteral("Checking server connection"));
    // Lets the caption and clip be painted before the request starts; a cancel can also arrive
    // here.
    QApplication::processEvents();

    const QString base = net::serverBaseUrl();
    // A cancel made during processEvents returns quietly without fetching. An empty server address
    // shows a message instead.
    if (base.isEmpty() || cancelRequested_) {
        requestRunning_ = false;
        if (cancelRequested_) return std::nullopt;
        ui::msgBox(nothingChanged(QStringLiteral("The address of the server is not set.")), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kFeeStructureTitle, this);
        return std::nullopt;
    }
    QByteArray body;
    // The lambda passed last gives the fetch the current value of cancelRequested_.
    const net::Result result = net::fetch(base + path, body, net::defaultOptions(), {}, [this] { return cancelRequested_; });
    // Cleared as soon as the answer is in, so that reading and storing the answer run outside the
    // cancellable window.
    requestRunning_ = false;
    switch (ClassifyAnswer(result, body)) {
    case AnswerKind::Found:
        return QString::fromUtf8(body);
    case AnswerKind::NotFound:
        // A missing file only changes the caption; no message box is shown.
        lblSync_->setText(QStringLiteral("Not found on server"));
        return std::nullopt;
    case AnswerKind::Failed:
        ui::msgBox(nothingChanged(QStringLiteral("The server could not be reached:\r\n") + result.error), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kFeeStructureTitle, this);
        return std::nullopt;
    case AnswerKind::Cancelled:
        return std::nullopt;
    }
    // Reached only if ClassifyAnswer gives a value outside the four cases above.
    return std::nullopt;
}

void frmSchoolInfo::endDownload() {
    // Waits restPauseMs before restoring, so the last caption stays visible for the pause. Both
    // clips are closed whichever one played. downloading_ is cleared last, after the widgets are
    // enabled again.
    QTimer::singleShot(restPauseMs, this, [this] {
        for (QLabel* animation : {Animation1_, Animation2_}) CloseProgramClip(animation);
        lblSync_->setText(kRestingCaption);
        setDownloadRunning(false);
        downloading_ = false;
    });
}

// Reads the fee structure for the chosen college type and stores it only after two Yes answers:
// first to a differing academic year, when it differs, then to the preview. Every early exit goes
// through endDownload; success closes the window instead.
void frmSchoolInfo::cmdSync_Click() {
    if (downloading_) return;
    // The download lets events run; the fee structure is read and stored after it.
    const DatabaseStep step(app_);
    // The same type index is used for reading the structure and for the preview title.
    const int type = collegeType();
    const std::optional<QString> answer = fetchFeeFile(Animation1_, FeeStructurePath());
    if (!answer) return endDownload();
    try {
        const FeeStructure structure = ReadFeeStructure(app_.db(), *answer, type);
        // Only a year that differs from app_.gAcademicYear asks first; No ends the download with
        // nothing stored.
        if (structure.year != app_.gAcademicYear &&
            ui::msgBox(OtherYearQuestion(structure), ui::Buttons::YesNo, ui::Icon::None, kFeeStructureTitle, this) !=
                ui::Answer::Yes)
            return endDownload();
        if (ui::msgBox(FeeStructurePreview(structure), ui::Buttons::YesNo, ui::Icon::None,
                       FeeStructurePreviewTitle(lstCollegeType_->itemText(type), structure.year),
                       this) != ui::Answer::Yes)
            return endDownload();
        ApplyFeeStructure(app_.db(), structure);
    } catch (const SettingsError& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, e.title(), this);
        return endDownload();
    } catch (const db::Error& e) {
        ui::msgBox(nothingChanged(QStringLiteral("The fee structure could not be stored:\r\n") + e.message()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kFeeStructureTitle, this);
        return endDownload();
    }
    lblSync_->setText(QStringLiteral("Fee Structure loaded"));
    ui::msgBox(QStringLiteral("Fee Structure has been updated !\r\nThis window will be closed to apply settings"),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Fee Settings"), this);
    // No endDownload timer runs on success, so the flag is cleared here directly before closing.
    downloading_ = false;
    close();
}

// Same flow for the sample fee codes of the chosen college type, but without a preview: only a
// differing year asks before storing.
void frmSchoolInfo::cmdDownload_Click() {
    if (downloading_) return;
    const DatabaseStep step(app_);
    const std::optional<QString> answer = fetchFeeFile(Animation2_, FeeCodesPath(collegeType()));
    if (!answer) return endDownload();
    try {
        const FeeCodeFile file = ReadFeeCodeFile(app_.db(), *answer);
        if (file.year != app_.gAcademicYear &&
            ui::msgBox(OtherYearQuestion(file), ui::Buttons::YesNo, ui::Icon::None, kFeeStructureTitle, this) !=
                ui::Answer::Yes)
            return endDownload();
        ApplyFeeCodeFile(app_.db(), file);
    } catch (const SettingsError& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, e.title(), this);
        return endDownload();
    } catch (const db::Error& e) {
        ui::msgBox(nothingChanged(QStringLiteral("The fee codes could not be stored:\r\n") + e.message()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kFeeStructureTitle, this);
        return endDownload();
    }
    downloading_ = false;
    close();
}

// The admission window: load, activation, modes and commands.

#include "admission/frmStudents.h"

#include "admission/AdmissionLists.h"
#include "admission/StudentCodes.h"
#include "common/AppState.h"
#include "common/UserRights.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Beep.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WindowActivation.h"
#include "shell/MainWindowServices.h"
#include "shell/YearMenus.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A function-local static shared by every frmStudents window: empty until setSaveStudentRecord
// stores a replacement, and created on first use, so it exists before any window does.
frmStudents::SaveStudentRecordFn& studentSaver() {
    static frmStudents::SaveStudentRecordFn save;
    return save;
}

// Reads the button's "Tag" property as a number. Any nonzero value counts as set, so the "1"
// written by admSetFlag reads as on and "0" reads as off.
bool admFlag(const QPushButton* button) { return vb::Val(button->property("Tag").toString()) != 0; }

// Writes "1" or "0" so that admFlag reads the same flag back. The three entry flags live on
// cmdNew, cmdEdit and cmdCancel.
void admSetFlag(QPushButton* button, bool on) { button->setProperty("Tag", on ? QStringLiteral("1") : QStringLiteral("0")); }

}  // namespace

// The stored function is tested only for emptiness in SaveStudentRecord, so moving in an empty
// function restores the window's own storeEntry.
void frmStudents::setSaveStudentRecord(SaveStudentRecordFn save) { studentSaver() = std::move(save); }

bool frmStudents::SaveStudentRecord() {
    // A stored replacement alone decides the result, and storeEntry is not called at all.
    if (const SaveStudentRecordFn& replaced = studentSaver()) return replaced(*this);
    return storeEntry();
}

// set_ is bound to the shared set from admissionStudents(). The controls must exist before the
// menus, the connections and load use them, so the order of these calls matters.
frmStudents::frmStudents(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), set_(admission::admissionStudents()) {
    buildWindow();
    buildPhotoMenu();
    wireCommands();
    wireEntry();
    load();
    // activate runs again on each activation, so the date limits, the rights and the caption are
    // reapplied every time.
    ui::onActivation(this, [this] { activate(); });
}

frmStudents::~frmStudents() = default;

QWidget* MakeStudentsWindow(AppState& app, QWidget* parent) { return new frmStudents(app, parent); }

void frmStudents::wireCommands() {
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNewClick(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEditClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDelClick(); });
    connect(cmdMoveFirst, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("cmdMoveFirst")); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("cmdPrev")); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("cmdNext")); });
    connect(cmdMoveLast, &QPushButton::clicked, this, [this] { navigate(QStringLiteral("cmdMoveLast")); });
    connect(cmdPayBill, &QPushButton::clicked, this, [this] { cmdPayBillClick(); });
    connect(cmdAutoNo, &QPushButton::clicked, this, [this] { cmdAutoNoClick(); });
    connect(mnuSortName, &QAction::triggered, this, [this] { sortBy(true); });
    connect(mnuSortAdmit, &QAction::triggered, this, [this] { sortBy(false); });
    for (QComboBox* list : {lstEName, lstKName})
        connect(list, &QComboBox::activated, this, [this, list](int index) {
            // A choice in either name list jumps only in browse or empty mode. During a new entry
            // (2) or an edit (3) it is ignored, so unsaved input is never replaced by another row.
            // The item data holds the position handed to GotoStudent.
            if (mode_ == 2 || mode_ == 3 || index < 0) return;
            GotoStudent(list->itemData(index).toInt());
        });
}

// ---- load and activation ---------------------------------------------------------------------

void frmStudents::load() {
    // loading_ stays true from here until the end of load and marks the span in which the lists
    // are filled.
    loading_ = true;
    mode_ = 0;
    // Each list that fails reports its own message and load goes on, so one table that cannot be
    // read does not stop the window from opening.
    auto listFailed = [this](const QString& list, const std::exception& e) {
        ui::warn(QStringLiteral("The list \"%1\" could not be filled: %2").arg(list, admission::FailureText(e)),
                 ui::kAppTitle, this);
    };
    try {
        lstFeeCode->clear();
        // "None" takes index 0, and New selects it. The fee codes follow in code order, shown by
        // their description; rows with a blank description are skipped.
        lstFeeCode->addItem(QStringLiteral("None"));
        auto st = app_.db().prepare(QStringLiteral("SELECT code, descr FROM feecode WHERE descr<>'' ORDER BY code"));
        while (st.step()) lstFeeCode->addItem(st.text(1));
    } catch (const std::exception& e) {
        listFailed(QStringLiteral("Fee Code"), e);
    }
    // The fee list starts with no selection. A record display or New chooses the entry later.
    lstFeeCode->setCurrentIndex(-1);
    listGuard_ = false;
    try {
        LoadDistrictInfo(0);
    } catch (const std::exception& e) {
        listFailed(QStringLiteral("District"), e);
    }
    LoadTalukInfo(0);
    try {
        LoadSubjectsAndSchemes();
    } catch (const std::exception& e) {
        listFailed(QStringLiteral("Combination"), e);
    }
    LockStudentFields(true);
    imgName->setVisible(true);
    // The SORT setting, "Name" by default, is mapped to a column. The name item is checked only
    // for "Name"; any other column checks the admission-number item.
    const QString column = StudentSortColumn(settings::text(QStringLiteral("SORT"), QStringLiteral("Name")));
    order_ = QStringLiteral(" ORDER BY ") + column;
    mnuSortName->setChecked(column == QLatin1String("Name"));
    mnuSortAdmit->setChecked(column != QLatin1String("Name"));
    takeStudents();
    tabInfo->setCurrentIndex(0);
    loading_ = false;
}

void frmStudents::takeStudents() {
    // The set is taken now, so any deferred take is settled.
    pendingSet_ = false;
    set_.take(app_.gRsStudent);
    // Empty set: nothing is shown, Edit is disabled and the window drops to mode 0. The fields are
    // cleared only when something was shown before.
    if (set_.count() == 0) {
        shownId_ = 0;
        clearNameLists();
        if (mode_ != 0) ClearStudentFields();
        mode_ = 0;
        cmdEdit->setEnabled(false);
        showRecordPosition();
        return;
    }
    // A failure to show the row is reported, but the window still enters browse mode with Edit
    // enabled, because the set does hold rows.
    try {
        ShowStudentRecord();
        FillNameList();
    } catch (const std::exception& e) {
        ui::warn(admission::FailureText(e), ui::kAppTitle, this);
    }
    mode_ = 1;
    cmdEdit->setEnabled(true);
}

void frmStudents::studentsChanged() {
    // The Cancel flag is set during a new entry or an edit. Taking the set then would overwrite
    // unsaved fields, so the take waits until OK stores the entry or Cancel ends it; both take a
    // pending set.
    if (admFlag(cmdCancel))
        pendingSet_ = true;  // taken when the entry ends
    else
        takeStudents();
    activate();
}

void frmStudents::activate() {
    const QDate today = QDate::currentDate();
    // The TC date may not be before 1970, and none of the three dates may be after today. This is
    // recomputed on each activation, so the limit follows the calendar.
    dtpTCDate->setFirstDate(QDate(1970, 1, 1));
    for (ui::DateBox* box : {dtpTCDate, dtpDateAdmit, dtpDOB}) box->setLastDate(today);
    const qint16 rights = app_.gUserRights;
    using admission::HasRight;
    // Edit needs the correction or manager right, New needs the new-admission or manager right,
    // and Delete needs the manager right alone. Only visibility changes here; the mode logic sets
    // the enabled states on its own.
    cmdEdit->setVisible(HasRight(rights, rights::kAdmissionCorrection) || HasRight(rights, rights::kSoftwareManager));
    cmdNew->setVisible(HasRight(rights, rights::kSoftwareManager) || HasRight(rights, rights::kNewAdmission));
    cmdDel->setVisible(HasRight(rights, rights::kSoftwareManager));
    setWindowTitle(admission::AdmissionCaption(static_cast<int>(app_.gExt), property("Tag").toString()));
    // Pay Fee is usable only when the main window has registered a fee-receipt service.
    cmdPayBill->setEnabled(static_cast<bool>(mainWindowServices().showFeeReceiptForm));
}

void frmStudents::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activate();
}

void frmStudents::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activate();
}

void frmStudents::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape acts through the Cancel button: it cancels an entry, or closes the window when no
        // entry is open.
        cmdCancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmStudents::eventFilter(QObject* watched, QEvent* event) {
    // The entry handling sees each event first, then the picture menu, then the sort picture.
    // Returning true consumes the event, so later handlers never see it.
    if (entryEvent(watched, event)) return true;
    if (pictureEvent(watched, event)) return true;
    if (watched == imgName && event->type() == QEvent::MouseButtonPress) {
        mnuSort->popup(QCursor::pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmStudents::LockStudentFields(bool lock) {
    // fraGuardian and fraFinalTC are not in this list; ShowStudentRecord sets the guardian frame
    // from whether a guardian name is stored.
    for (QGroupBox* frame : {fraStuInfo, fraFitness, fraPerm, fraTemp, fraMother, fraFather, fraEdu, fraOffice})
        frame->setEnabled(!lock);
}

void frmStudents::showRecordPosition() {
    // For example, row 3 of a 120-row set shows "3/120".
    lblRecPos->setText(QStringLiteral("%1/%2").arg(set_.position()).arg(set_.count()));
}

// ---- New, Next, Edit, Back, OK, Cancel, Close ------------------------------------------------

void frmStudents::cmdNewClick() {
    // Each step runs even when an earlier one failed, so the window still switches to entry mode.
    // Only the last failure is kept, and its number alone is shown.
    std::optional<std::pair<int, QString>> failure;
    auto attempt = [&](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            failure = std::make_pair(admission::FailureNumber(e), admission::FailureText(e));
        }
    };
    // The first press (flag off) starts a new entry. Later presses, captioned "Next >>", step
    // through the tabs.
    if (!admFlag(cmdNew)) {
        attempt([this] { LoadCasteList(); });
        chkTransfer->setEnabled(false);
        chkTransfer->setChecked(false);
        // Index 0 is the "None" entry that load puts first.
        lstFeeCode->setCurrentIndex(lstFeeCode->count() > 0 ? 0 : -1);
        lstRes->setCurrentIndex(0);
        tabInfo->setCurrentIndex(0);
        mode_ = 2;
        admSetFlag(cmdNew, true);
        cmdNew->setText(QStringLiteral("Next >>"));
        cmdEdit->setText(QStringLiteral("<< Back"));
        cmdDel->setEnabled(false);
        attempt([this] { ClearStudentFields(); });
        cmdCancel->setText(QStringLiteral("&Cancel"));
        cmdCancel->setToolTip(QStringLiteral("Cancel Entry"));
        admSetFlag(cmdCancel, true);
        LockStudentFields(false);
        // OK stays disabled until the last tab is reached.
        cmdOK->setEnabled(false);
    } else {
        // The tabs run from 0 to 4. For example, Next on tab 2 goes to tab 3. Reaching tab 4
        // enables OK and disables Next, so a new student can be stored only from the last tab.
        if (tabInfo->currentIndex() < 4) tabInfo->setCurrentIndex(tabInfo->currentIndex() + 1);
        cmdEdit->setEnabled(true);
        if (tabInfo->currentIndex() == 4) {
            cmdOK->setEnabled(true);
            cmdNew->setEnabled(false);
        }
    }
    // This runs in both branches, so no name-list jump can happen during an entry.
    lstEName->setEnabled(false);
    if (failure)
        ui::msgBox(QStringLiteral("<#7519>") + QString::number(failure->first), ui::Buttons::Ok, ui::Icon::Exclamation,
                   ui::kAppTitle, this);
}

void frmStudents::cmdEditClick() {
    if (set_.count() == 0) return;
    // The caste text is kept across the refill of the caste list and put back as edit text, so the
    // shown caste survives.
    const QString caste = lstCaste->currentText();
    try {
        LoadCasteList();
    } catch (const std::exception& e) {
        ui::warn(admission::FailureText(e), ui::kAppTitle, this);
    }
    lstCaste->setEditText(caste);
    // During a new entry this button is "<< Back": it steps one tab back, is disabled on tab 0,
    // and enables Next again.
    if (admFlag(cmdNew)) {
        if (tabInfo->currentIndex() >= 1) tabInfo->setCurrentIndex(tabInfo->currentIndex() - 1);
        if (tabInfo->currentIndex() == 0) cmdEdit->setEnabled(false);
        cmdNew->setEnabled(true);
    } else if (!admFlag(cmdEdit)) {
        LockStudentFields(false);
        mode_ = 3;
        cmdNew->setEnabled(false);
        cmdDel->setEnabled(false);
        cmdEdit->setEnabled(false);
        admSetFlag(cmdEdit, true);
        cmdCancel->setText(QStringLiteral("Cancel"));
        cmdCancel->setToolTip(QStringLiteral("Cancel Entry"));
        admSetFlag(cmdCancel, true);
    }
    lstEName->setEnabled(false);
}

// Called after a stored save or a cancelled entry. It clears all three flags and restores the
// browse captions, the enabled states, mode 1 and the locked frames.
void frmStudents::endEntry() {
    chkTransfer->setEnabled(true);
    chkTransfer->setChecked(false);
    cmdCancel->setText(QStringLiteral("&Close"));
    cmdCancel->setToolTip(QStringLiteral("E&xit"));
    admSetFlag(cmdCancel, false);
    admSetFlag(cmdNew, false);
    cmdNew->setEnabled(true);
    cmdNew->setText(QStringLiteral("&New"));
    cmdEdit->setText(QStringLiteral("&Edit"));
    admSetFlag(cmdEdit, false);
    cmdEdit->setEnabled(true);
    cmdDel->setEnabled(true);
    cmdOK->setEnabled(true);
    mode_ = 1;
    LockStudentFields(true);
    lstEName->setEnabled(true);
}

void frmStudents::cmdOKClick() {
    // OK stores only while the New or Edit flag is set; in browse mode it closes the window.
    if (admFlag(cmdEdit) || admFlag(cmdNew)) {
        bool stored = false;
        try {
            stored = SaveStudentRecord();
        } catch (const std::exception& e) {
            ui::warn(admission::FailureText(e), ui::kAppTitle, this);
        }
        // When the save is refused or throws, the entry stays open with its fields as typed, so
        // the user can correct them and retry.
        if (!stored) return;
        endEntry();
        // A set that arrived during the entry replaces the row just stored on screen.
        if (pendingSet_) takeStudents();
        return;
    }
    close();
}

void frmStudents::cmdCancelClick() {
    if (admFlag(cmdCancel)) {
        endEntry();
        // A pending set is shown instead of the current row. Otherwise the current row is read
        // again, which discards what was typed.
        if (pendingSet_) {
            takeStudents();
        } else if (set_.hasCurrent()) {
            try {
                ShowStudentRecord();
            } catch (const std::exception& e) {
                ui::warn(admission::FailureText(e), ui::kAppTitle, this);
            }
        }
        return;
    }
    // Close: the main window re-tests its "Office Use" item against the students present.
    if (mdiMain* main = mdiMain::instance()) {
        try {
            // A failed refresh is reported, and the window still closes.
            main->RefreshStudentMenus();
        } catch (const std::exception& e) {
            ui::warn(admission::FailureText(e), ui::kAppTitle, this);
        }
    }
    close();
}

// ---- Delete ----------------------------------------------------------------------------------

void frmStudents::cmdDelClick() {
    if (!set_.hasCurrent()) return;
    try {
        // The question names the text in txtEName, which is the name of the shown student.
        if (!ui::askYesNo(QStringLiteral("Are you sure to delete ") + txtEName->text() + QStringLiteral(" permanently"),
                          QStringLiteral("Delete Confirmation"), ui::Icon::Information, this))
            return;
        // The student shown is the one the question names.
        if (set_.currentId() != shownId_) {
            // Positions are 1-based, while entries() is 0-based. If no entry carries shownId_, the
            // check below returns without deleting anything.
            for (int p = 1; p <= set_.count(); ++p)
                if (set_.entries()[p - 1].id == shownId_) set_.moveTo(p);
        }
        if (set_.currentId() != shownId_) return;
        // Afterwards the set may have another current row, or none once the last row is gone.
        set_.deleteCurrent(app_.db());
        if (set_.hasCurrent()) {
            ShowStudentRecord();
        } else {
            ClearStudentFields();
            shownId_ = 0;
            showRecordPosition();
        }
        // The name lists are refilled so that the deleted name disappears from them.
        FillNameList();
    } catch (const std::exception& e) {
        // Any failure from the question, the move, the delete or the redisplay ends up in this
        // message with its failure number.
        ui::msgBox(QStringLiteral("<#7516>This record cannot be deleted now try restarting the application(") +
                       QString::number(admission::FailureNumber(e)),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Delete"), this);
    }
}

// ---- navigation, sort, Pay Fee ---------------------------------------------------------------

void frmStudents::navigate(const QString& command) {
    if (set_.count() == 0) return;
    const bool step = command == QLatin1String("cmdNext") || command == QLatin1String("cmdPrev");
    // Outside browse mode the navigation does nothing. Only Next and Prev beep.
    if (mode_ != 1) {
        if (step) ui::beep();
        return;
    }
    const int last = set_.position();
    if (command == QLatin1String("cmdMoveFirst")) set_.moveFirst();
    else if (command == QLatin1String("cmdMoveLast")) set_.moveLast();
    else if (command == QLatin1String("cmdNext")) set_.moveNext();
    else set_.movePrevious();
    // When the position does not change, for example Next on the last row, nothing is read or
    // shown again.
    if (set_.position() == last) return;
    try {
        ShowStudentRecord();
    } catch (const std::exception& e) {
        ui::msgBox(QStringLiteral("<#7520>") + admission::FailureText(e), ui::Buttons::Ok, ui::Icon::Exclamation,
                   ui::kAppTitle, this);
    }
}

void frmStudents::sortBy(bool byName) {
    mnuSortName->setChecked(byName);
    mnuSortAdmit->setChecked(!byName);
    const QString column = byName ? QStringLiteral("Name") : QStringLiteral("AdmitNo");
    order_ = QStringLiteral(" ORDER BY ") + column;
    // The column is stored as SORT, so the next load starts in this order.
    settings::setText(QStringLiteral("SORT"), column);
    const QString reg = settings::text(QStringLiteral("REG"), QStringLiteral("0"));
    // When the stored REG value is zero, only the menu checks, order_ and the setting change, and
    // no set is reopened.
    if (static_cast<int>(vb::Val(reg)) == 0) return;
    try {
        OpenRegisterYear(app_, reg, static_cast<int>(app_.gExt));
        // After OpenRegisterYear, gRsStudent is taken now, or when the entry ends during an entry,
        // as in studentsChanged.
        if (admFlag(cmdCancel))
            pendingSet_ = true;
        else
            takeStudents();
    } catch (const std::exception& e) {
        ui::warn(admission::FailureText(e), ui::kAppTitle, this);
    }
}

void frmStudents::cmdPayBillClick() {
    const auto& show = mainWindowServices().showFeeReceiptForm;
    // Both the service and a current row are needed. The current row's id is passed on.
    if (!show || !set_.hasCurrent()) return;
    show(app_, set_.currentId());
}

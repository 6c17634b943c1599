/*
 * Drives the staff register window: it builds three tabs of fields, a navigation and command bar
 * and a picture menu, then loads the designations and staff rows into list_ and shows one row at a
 * time. The window has three modes, Browse, New and Edit. New and Edit unlock the fields and
 * rename OK and Close to Save and Cancel, and cmdOK_Click and cmdCancel_Click test those captions
 * to choose between saving, reverting and closing. A save gathers the boxes into a StaffEntry,
 * runs the staff:: checks and writes through app_.db(), then replaces or appends the row in list_
 * instead of reading the table again. The rights checkboxes mirror the rights_ model, and photo
 * and signature files are named after the row id, so pressing a picture box on an unsaved new row
 * saves it first.
 */
#include "settings/frmStaff.h"

#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/ui/Prompts.h"
#include "common/PictureFiles.h"
#include "platform/ui/DateBox.h"
#include "common/AppState.h"
#include "common/FileHelpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Staff Details");
const QString kSave = QStringLiteral("Save");
// Shown by SaveStaffRecord when CheckStaffSave reports NoUserId. That box carries the kSave title,
// not kTitle.
const QString kNoUserId = QStringLiteral("Specify User ID to this staff before saving");
// Shared by the focus-out user-id check and the save check, so both tell the user the same thing.
const QString kTaken = QStringLiteral("This User ID is already selected by some one else\r\nTry different one");
const QString kProtected =
    QStringLiteral("Only a Software Manager may change or delete the account of a Software Manager");

// Applied by the textChanged handler in buildContactTab, which cuts longer text back to this many
// characters.
constexpr int kAddressLength = 100;
// Given to txtPhone1_ through setMaxLength.
constexpr int kPhoneLength = 50;
constexpr int kEmailLength = 50;
// txtUID_ refuses typing beyond 15 characters.
constexpr int kUserIdLength = 15;

// Draws one 16x16 status mark on a transparent ground. When taken is true it is a red disk with a
// white cross, otherwise a black tick. buildSoftwareTab gives the cross to imgStatus_[0] and the
// tick to imgStatus_[1].
QPixmap statusIcon(bool taken) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (taken) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else {
        p.setPen(QPen(Qt::black, 2.5));
        p.drawLine(QPointF(2, 8), QPointF(6, 13));
        p.drawLine(QPointF(6, 13), QPointF(14, 3));
    }
    return pixmap;
}

// Treats the main Return key and the keypad Enter key alike for the field-to-field moves in
// eventFilter.
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

// app_ is a reference, so the AppState must outlive this window. With WA_DeleteOnClose the object
// is freed when the window closes.
frmStaff::frmStaff(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmStaff"));
    setWindowTitle(QStringLiteral("Staff details"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The widgets must exist before load(), which fills and hides them.
    buildWindow();
    load();
}

void frmStaff::buildWindow() {
    auto* lblName = new QLabel(QStringLiteral("Name"), this);
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtHesaru_ = new QLineEdit(this);
    txtHesaru_->setObjectName(QStringLiteral("txtHesaru"));
    // The Kannada name box takes its font from kannada::font applied to the box's own font,
    // enlarged to 11.25 points.
    QFont kannadaFont = kannada::font(txtHesaru_->font());
    kannadaFont.setPointSizeF(11.25);
    txtHesaru_->setFont(kannadaFont);

    ctrTab_ = new QTabWidget(this);
    ctrTab_->setObjectName(QStringLiteral("ctrTab"));
    ctrTab_->addTab(buildPersonalTab(), QStringLiteral("Personal Information"));
    ctrTab_->addTab(buildContactTab(), QStringLiteral("Contact Details"));
    ctrTab_->addTab(buildSoftwareTab(), QStringLiteral("Software Settings"));

    // The four captions map to indexes 0..3, which cmdMove_Click passes unchanged to list_.move.
    const char* moves[4] = {"<<", "<", ">", ">>"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdMove_[i] = new QPushButton(QString::fromLatin1(moves[i]), this);
        cmdMove_[i]->setObjectName(QStringLiteral("cmdMove_%1").arg(i));
        // i is captured by value, so each button reports its own index.
        connect(cmdMove_[i], &QPushButton::clicked, this, [this, i] { cmdMove_Click(i); });
        buttons->addWidget(cmdMove_[i]);
    }
    buttons->addStretch();
    // Creates a command button on the bar and stores it through the pointer reference, so the
    // members below are set before they are connected.
    auto button = [&](QPushButton*& b, const QString& caption, const QString& name) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
    };
    button(cmdEdit_, QStringLiteral("&Edit"), QStringLiteral("cmdEdit"));
    button(cmdNew_, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    button(cmdDelete_, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    button(cmdOK_, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    button(cmdCancel_, QStringLiteral("Close"), QStringLiteral("cmdCancel"));
    connect(cmdEdit_, &QPushButton::clicked, this, &frmStaff::cmdEdit_Click);
    connect(cmdNew_, &QPushButton::clicked, this, &frmStaff::cmdNew_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmStaff::cmdDelete_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmStaff::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmStaff::cmdCancel_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(lblName);
    top->addWidget(txtName_, 3);
    top->addWidget(txtHesaru_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ctrTab_);
    layout->addLayout(buttons);

    // The picture menu is never in a menu bar: it only pops up over the picture boxes.
    mnuPhoto_ = new QMenu(QStringLiteral("Photo"), this);
    mnuPhoto_->setObjectName(QStringLiteral("mnuPhoto"));
    // Adds one menu entry and wires it to a member slot, named so the entry can be found by object
    // name.
    auto item = [this](const QString& caption, const QString& name, void (frmStaff::*slot)()) {
        QAction* a = mnuPhoto_->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    item(QStringLiteral("Attach Photo"), QStringLiteral("mnuPhotoAttach"), &frmStaff::mnuPhotoAttach_Click);
    item(QStringLiteral("Remove Photo"), QStringLiteral("mnuPhotoDetach"), &frmStaff::mnuPhotoDetach_Click);
    item(QStringLiteral("Attach Sign"), QStringLiteral("mnuSignAttach"), &frmStaff::mnuSignAttach_Click);
    item(QStringLiteral("Remove Sign"), QStringLiteral("mnuSignDetach"), &frmStaff::mnuSignDetach_Click);
    item(QStringLiteral("Instrcution"), QStringLiteral("mnuInstruction"), &frmStaff::mnuInstruction_Click);

    // All these widgets must already exist, which is why this comes after the tabs are built. The
    // filter drives the Enter chain and the picture presses in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{txtName_, txtHesaru_, optSex_[0], optSex_[1], txtEmpCode_,
                                                      lstDesgn_, lstQualification_, txtPhone_, txtPhone1_,
                                                      imgStaff_, imgSign_})
        w->installEventFilter(this);
    // An editable combo box has an inner line edit that receives the keys, so the filter is also
    // installed there. It is skipped when lineEdit() returns null.
    if (QLineEdit* edit = lstQualification_->lineEdit()) edit->installEventFilter(this);

    // The user-id check runs when the focus moves from the box to another control of this
    // window, not when a message box or another window takes it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Validation needs all four conditions: the user-id box lost focus, focus went somewhere,
        // it did not come straight back, and the new owner lies inside this window.
        if (old == txtUID_ && now && now != txtUID_ && isAncestorOf(now)) txtUID_Validate();
    });
}

// The focus moves while the window's widgets are taken down: this half-destroyed window must not
// hear of it.
frmStaff::~frmStaff() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

QWidget* frmStaff::buildPersonalTab() {
    auto* page = new QWidget;
    fraPersonal_ = new QGroupBox(page);
    fraPersonal_->setObjectName(QStringLiteral("fraPersonal"));
    auto* grid = new QGridLayout(fraPersonal_);
    int row = 0;

    grid->addWidget(new QLabel(QStringLiteral("Sex"), fraPersonal_), row, 0);
    // Button ids 0 and 1 match optSex_ indexes. A QButtonGroup is exclusive by default, so only
    // one radio stays checked.
    sexGroup_ = new QButtonGroup(this);
    auto* sexRow = new QHBoxLayout;
    const char* sexes[2] = {"Male", "Female"};
    for (int i = 0; i < 2; ++i) {
        optSex_[i] = new QRadioButton(QString::fromLatin1(sexes[i]), fraPersonal_);
        optSex_[i]->setObjectName(QStringLiteral("optSex_%1").arg(i));
        sexGroup_->addButton(optSex_[i], i);
        sexRow->addWidget(optSex_[i]);
    }
    // Male is the starting choice until a row sets it.
    optSex_[0]->setChecked(true);
    grid->addLayout(sexRow, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Employee Code"), fraPersonal_), row, 0);
    txtEmpCode_ = new QLineEdit(fraPersonal_);
    txtEmpCode_->setObjectName(QStringLiteral("txtEmpCode"));
    grid->addWidget(txtEmpCode_, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Date of Birth"), fraPersonal_), row, 0);
    // Each DateBox takes its parent, an object name and a starting date.
    dtpDOB_ = new ui::DateBox(fraPersonal_, QStringLiteral("dtpDOB"), QDate(1945, 1, 1), true);
    grid->addWidget(dtpDOB_, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Date of Appointment in this Razuvo"), fraPersonal_), row, 0);
    DTPicker1_ = new ui::DateBox(fraPersonal_, QStringLiteral("DTPicker1"), QDate(1945, 1, 1), false);
    grid->addWidget(DTPicker1_, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Date of Appointment"), fraPersonal_), row, 0);
    dtpDOA_ = new ui::DateBox(fraPersonal_, QStringLiteral("dtpDOA"), QDate(1950, 1, 1), true);
    grid->addWidget(dtpDOA_, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Designation"), fraPersonal_), row, 0);
    lstDesgn_ = new QComboBox(fraPersonal_);
    lstDesgn_->setObjectName(QStringLiteral("lstDesgn"));
    grid->addWidget(lstDesgn_, row++, 1);

    grid->addWidget(new QLabel(QStringLiteral("Qualification"), fraPersonal_), row, 0);
    lstQualification_ = new QComboBox(fraPersonal_);
    lstQualification_->setObjectName(QStringLiteral("lstQualification"));
    lstQualification_->setEditable(true);
    lstQualification_->setInsertPolicy(QComboBox::NoInsert);
    // Four stock qualifications are offered, but any text may be typed; NoInsert keeps typed
    // values out of the list.
    lstQualification_->addItems({QStringLiteral("Master Degree"), QStringLiteral("Bechular Degree"),
                                 QStringLiteral("PUC"), QStringLiteral("SSLC")});
    // The combo would otherwise select its first item, so this starts it with nothing chosen.
    lstQualification_->setCurrentIndex(-1);
    grid->addWidget(lstQualification_, row++, 1);
    // The extra stretch row keeps the fields packed at the top of the frame.
    grid->setRowStretch(row, 1);

    // The pictures sit beside the frame so that they show in full colour while it is locked.
    imgStaff_ = new QLabel(page);
    imgStaff_->setObjectName(QStringLiteral("imgStaff"));
    imgStaff_->setToolTip(QStringLiteral("Right Click to Modify Photo"));
    // showPicture scales images to the inside of these fixed boxes.
    imgStaff_->setFixedSize(105, 135);
    imgSign_ = new QLabel(page);
    imgSign_->setObjectName(QStringLiteral("imgSign"));
    imgSign_->setToolTip(QStringLiteral("Right Click to Modify Sign"));
    imgSign_->setFixedSize(105, 40);
    for (QLabel* box : {imgStaff_, imgSign_}) {
        box->setFrameShape(QFrame::Box);
        box->setAlignment(Qt::AlignCenter);
    }
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(imgStaff_);
    pictures->addWidget(imgSign_);
    pictures->addStretch();

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(fraPersonal_, 1);
    layout->addLayout(pictures);
    return page;
}

QWidget* frmStaff::buildContactTab() {
    auto* page = new QWidget;
    fraContact_ = new QGroupBox(page);
    fraContact_->setObjectName(QStringLiteral("fraContact"));
    auto* address = new QGroupBox(QStringLiteral("Address"), fraContact_);
    address->setObjectName(QStringLiteral("fraAddress"));
    auto* grid = new QGridLayout(address);
    grid->addWidget(new QLabel(QStringLiteral("Permanent"), address), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Correspondence"), address), 0, 2);

    auto addressBox = [&](const QString& name) {
        auto* box = new QPlainTextEdit(address);
        box->setObjectName(name);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The connection is owned by the box, so it ends with it. setPlainText fires textChanged
        // again, but the text is then exactly 100 characters and the handler returns. Pasting 130
        // characters leaves the first 100 with the cursor at the end.
        connect(box, &QPlainTextEdit::textChanged, box, [box] {
            const QString text = box->toPlainText();
            if (text.size() <= kAddressLength) return;
            box->setPlainText(text.left(kAddressLength));
            box->moveCursor(QTextCursor::End);
        });
        return box;
    };
    grid->addWidget(new QLabel(QStringLiteral("Address"), address), 1, 0);
    txtCorr_ = addressBox(QStringLiteral("txtCorr"));
    txtPerm_ = addressBox(QStringLiteral("txtPerm"));
    grid->addWidget(txtCorr_, 1, 1);
    grid->addWidget(txtPerm_, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Phone"), address), 2, 0);
    txtPhone1_ = new QLineEdit(address);
    txtPhone1_->setObjectName(QStringLiteral("txtPhone1"));
    txtPhone1_->setMaxLength(kPhoneLength);
    txtPhone_ = new QLineEdit(address);
    txtPhone_->setObjectName(QStringLiteral("txtPhone"));
    grid->addWidget(txtPhone1_, 2, 1);
    grid->addWidget(txtPhone_, 2, 2);

    auto* email = new QHBoxLayout;
    email->addWidget(new QLabel(QStringLiteral("Email"), fraContact_));
    txtEmail_ = new QLineEdit(fraContact_);
    txtEmail_->setObjectName(QStringLiteral("txtEmail"));
    txtEmail_->setMaxLength(kEmailLength);
    email->addWidget(txtEmail_);

    auto* frame = new QVBoxLayout(fraContact_);
    frame->addWidget(address);
    frame->addLayout(email);
    frame->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraContact_);
    return page;
}

QWidget* frmStaff::buildSoftwareTab() {
    auto* page = new QWidget;
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("User ID"), page));
    txtUID_ = new QLineEdit(page);
    txtUID_->setObjectName(QStringLiteral("txtUID"));
    txtUID_->setMaxLength(kUserIdLength);
    idRow->addWidget(txtUID_);
    for (int i = 0; i < 2; ++i) {
        imgStatus_[i] = new QLabel(page);
        imgStatus_[i]->setObjectName(QStringLiteral("imgStatus_%1").arg(i));
        // i == 0 draws the taken mark, so box 0 means the user id is taken and box 1 that it is
        // free.
        imgStatus_[i]->setPixmap(statusIcon(i == 0));
        idRow->addWidget(imgStatus_[i]);
    }
    cmdUpdate_ = new QPushButton(QStringLiteral("Update"), page);
    cmdUpdate_->setObjectName(QStringLiteral("cmdUpdate"));
    idRow->addWidget(cmdUpdate_);
    idRow->addStretch();

    fraRights_ = new QGroupBox(QStringLiteral("User Rights"), page);
    fraRights_->setObjectName(QStringLiteral("fraRights"));
    auto* grid = new QGridLayout(fraRights_);
    // The caption list must hold at least kRightsBoxes entries, since at() is read for each box.
    const QStringList& captions = staff::RightsCaptions();
    for (int k = 0; k < staff::kRightsBoxes; ++k) {
        chkRights_[k] = new QCheckBox(captions.at(k), fraRights_);
        chkRights_[k]->setObjectName(QStringLiteral("chkRights_%1").arg(k));
        // Boxes fill columns of four from top to bottom. Box 5 lands at row 5 % 4 = 1, column 5 /
        // 4 = 1.
        grid->addWidget(chkRights_[k], k % 4, k / 4);
        // Each user click goes to the rights_ model first; the boxes are then redrawn from it.
        connect(chkRights_[k], &QCheckBox::toggled, this, [this, k](bool on) { onRightsBoxToggled(k, on); });
    }

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(idRow);
    layout->addWidget(fraRights_);
    layout->addStretch();
    return page;
}

void frmStaff::load() {
    // Neither status mark shows until a user id has been checked.
    imgStatus_[0]->hide();
    imgStatus_[1]->hide();

    pictureFolder_ = pictures::StaffPictureFolder(app_.gPhotoFolder, app_.gDataFolder);
    // A failed folder is reported but loading goes on, so the rows can still be browsed.
    if (!pictures::MakePictureFolder(pictureFolder_))
        ui::msgBox(QStringLiteral("The staff picture folder could not be made: ") + pictureFolder_,
                   ui::Buttons::Ok, ui::Icon::Exclamation, kTitle, this);

    setMode(Mode::Browse);
    // Clearing first keeps a repeated load from listing the designations twice.
    lstDesgn_->clear();
    try {
        // Both reads share one try. If the staff read fails, the designations already added stay
        // and list_ keeps what it held before.
        lstDesgn_->addItems(staff::LoadDesignations(app_.db()));
        list_ = staff::StaffList(staff::LoadStaff(app_.db()));
    } catch (const db::Error& e) {
        reportDatabaseError(QStringLiteral("The staff register could not be read."), e.message());
    }
    // Adding items to an empty pick-only combo selects the first one, so the selection is dropped
    // here.
    lstDesgn_->setCurrentIndex(-1);

    ShowStaffRecord();
    LockStaffFields(true);
    ctrTab_->setCurrentIndex(0);
}

// Only records the mode. Captions, buttons and locks are set by each caller.
void frmStaff::setMode(Mode mode) { mode_ = mode; }

void frmStaff::reportDatabaseError(const QString& what, const QString& message) {
    ui::msgBox(what + QStringLiteral("\r\n") + message, ui::Buttons::Ok, ui::Icon::Exclamation, kTitle, this);
}

// A locked box is read-only and painted with the window's button colour so it looks inactive. An
// unlocked box gets the application's normal base colour back.
void frmStaff::setUidLocked(bool locked) {
    txtUID_->setReadOnly(locked);
    QPalette p = txtUID_->palette();
    p.setColor(QPalette::Base, locked ? palette().color(QPalette::Button)
                                      : QApplication::palette().color(QPalette::Base));
    txtUID_->setPalette(p);
}

// Gives 0 when no row is current, so the account checks in Edit and Delete then work on no rights
// at all.
qint16 frmStaff::shownRowRights() const {
    return list_.hasCurrent() ? staff::StoredRights(list_.current(), app_.gCipherKey) : qint16(0);
}

void frmStaff::ShowStaffRecord() {
    // With no rows the boxes keep whatever they showed; only Edit and Delete are disabled.
    if (list_.empty()) {
        cmdEdit_->setEnabled(false);
        cmdDelete_->setEnabled(false);
        return;
    }
    cmdEdit_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    if (!list_.hasCurrent()) return;
    const staff::StaffRow& row = list_.current();

    // A row that already has a user id gets a read-only box. A row without one can be given one.
    setUidLocked(!row.uid.isEmpty());
    txtName_->setText(row.name);
    txtHesaru_->setText(row.hesaru);
    txtUID_->setText(row.uid);
    dtpDOB_->setValue(row.dob);
    txtEmpCode_->setText(row.ecd);
    // A designation that is not in the list (or none) selects nothing.
    lstDesgn_->setCurrentIndex(row.desn.isEmpty() ? -1 : lstDesgn_->findText(row.desn, Qt::MatchFixedString));
    // Clearing the index before setting the edit text lets a qualification outside the list show
    // as typed.
    lstQualification_->setCurrentIndex(-1);
    lstQualification_->setEditText(row.quali);
    dtpDOA_->setValue(row.doa);
    optSex_[row.male ? 0 : 1]->setChecked(true);
    txtPerm_->setPlainText(row.padd);
    txtPhone_->setText(row.phone);
    txtCorr_->setPlainText(row.cadd);
    txtPhone1_->setText(row.cPhone);
    // Sets the rights boxes from the row's stored rights, then loads its photo and signature from
    // the picture folder.
    ShowRightsChecks(staff::StoredRights(row, app_.gCipherKey));
    loadPictures();
}

void frmStaff::ShowRightsChecks(qint16 rights) {
    // The model applies its rules for the new number first; the boxes then copy its checked and
    // enabled states.
    rights_.ShowRightsChecks(rights);
    syncRightsBoxes();
}

void frmStaff::syncRightsBoxes() {
    for (int k = 0; k < staff::kRightsBoxes; ++k) {
        // Blocking signals stops setChecked from firing toggled, which would call
        // onRightsBoxToggled and redraw the boxes from inside this loop.
        const QSignalBlocker block(chkRights_[k]);
        chkRights_[k]->setChecked(rights_.checked(k));
        chkRights_[k]->setEnabled(rights_.enabled(k));
    }
}

void frmStaff::onRightsBoxToggled(int box, bool on) {
    // The model may change other boxes because of this one, so every box is redrawn, not only the
    // one clicked.
    rights_.setChecked(box, on);
    syncRightsBoxes();
}

void frmStaff::LockStaffFields(bool lock) {
    // The picture boxes are outside these frames, so they stay active either way.
    fraPersonal_->setEnabled(!lock);
    fraContact_->setEnabled(!lock);
    // Only a Software Manager gives rights.
    fraRights_->setEnabled(!lock && staff::MayChangeRights(app_.gUserRights));
    txtName_->setReadOnly(lock);
    txtHesaru_->setReadOnly(lock);
    // Navigation works only while the fields are locked. Moving to another row during New or Edit
    // would overwrite the unsaved boxes.
    for (QPushButton* b : cmdMove_) b->setEnabled(lock);
}

staff::StaffEntry frmStaff::entryFromBoxes() {
    staff::StaffEntry e;
    e.name = txtName_->text().trimmed();
    e.hesaru = txtHesaru_->text().trimmed();
    // The trimmed user id is written back into the box, so what is shown matches what is checked
    // and saved.
    txtUID_->setText(txtUID_->text().trimmed());
    e.uid = txtUID_->text();
    e.ecd = txtEmpCode_->text().trimmed();
    // With no designation selected the entry gets an empty string. currentText would otherwise
    // still return text.
    e.desn = lstDesgn_->currentIndex() < 0 ? QString() : lstDesgn_->currentText();
    // The editable combo's current text is whatever was typed or picked.
    e.quali = lstQualification_->currentText();
    e.doa = dtpDOA_->value();
    e.dob = dtpDOB_->value();
    e.male = optSex_[0]->isChecked();
    e.padd = txtPerm_->toPlainText();
    e.phone = txtPhone_->text();
    e.cadd = txtCorr_->toPlainText();
    e.cPhone = txtPhone1_->text();
    e.rights = RightsFromChecks();
    return e;
}

bool frmStaff::SaveStaffRecord(bool isNew) {
    // Editing with no current row fails silently; there is nothing to tell the user.
    if (!isNew && !list_.hasCurrent()) return false;
    staff::StaffEntry entry = entryFromBoxes();
    // For an edit, stored points at the list row being replaced. CheckStaffSave and RightsToWrite
    // compare the entry against it.
    const staff::StaffRow* stored = isNew ? nullptr : &list_.current();
    // A stored designation the list does not hold is kept unless the user picks another.
    if (stored && lstDesgn_->currentIndex() < 0) entry.desn = stored->desn;
    try {
        switch (staff::CheckStaffSave(app_.db(), entry, stored, app_.gUserRights, app_.gCipherKey)) {
        case staff::SaveCheck::Ok:
            break;
        case staff::SaveCheck::NoUserId:
            ui::msgBox(kNoUserId, ui::Buttons::Ok, ui::Icon::Information, kSave, this);
            return false;
        case staff::SaveCheck::UserIdTaken:
            ui::msgBox(kTaken, ui::Buttons::Ok, ui::Icon::Information, kTitle, this);
            // Tab 2 is Software Settings, where the user-id box sits, and the taken mark is shown
            // beside it.
            ctrTab_->setCurrentIndex(2);
            txtUID_->setFocus();
            showStatus(true);
            return false;
        case staff::SaveCheck::AccountProtected:
            ui::msgBox(kProtected, ui::Buttons::Ok, ui::Icon::Information, kTitle, this);
            return false;
        }
        // A new row writes 0 when no rights value comes back. An edit passes the optional on
        // unchanged to UpdateStaff and RowFromEntry.
        const std::optional<qint16> rights = staff::RightsToWrite(isNew, entry.rights, app_.gUserRights);
        if (isNew) {
            const qint64 id = staff::InsertStaff(app_.db(), entry, rights.value_or(0), app_.gCipherKey);
            // The id returned by the insert becomes the row's id, which the picture file names
            // rely on.
            list_.append(staff::RowFromEntry(id, entry, nullptr, rights.value_or(0), app_.gCipherKey));
        } else {
            // A false result means the row was not updated in the register; the list row stays as
            // it was.
            if (!staff::UpdateStaff(app_.db(), stored->id, entry, rights, app_.gCipherKey)) {
                ui::msgBox(QStringLiteral("The staff record could not be saved: it is no longer in the register."),
                           ui::Buttons::Ok, ui::Icon::Exclamation, kTitle, this);
                return false;
            }
            list_.current() = staff::RowFromEntry(stored->id, entry, stored, rights, app_.gCipherKey);
        }
    } catch (const db::Error& e) {
        // Any database error leaves list_ untouched and the window in its current mode, so the
        // user can retry.
        reportDatabaseError(QStringLiteral("The staff record could not be saved."), e.message());
        return false;
    }
    return true;
}

void frmStaff::showStatus(bool taken) {
    // Exactly one mark is visible: the cross when taken is true, the tick otherwise.
    imgStatus_[0]->setVisible(taken);
    imgStatus_[1]->setVisible(!taken);
}

void frmStaff::cmdMove_Click(int index) {
    // Only reached in Browse, since LockStaffFields disables the move buttons while editing.
    list_.move(index);
    ShowStaffRecord();
}

void frmStaff::cmdNew_Click() {
    // Starts on the first tab, where typing begins.
    ctrTab_->setCurrentIndex(0);
    setMode(Mode::New);
    cmdEdit_->setEnabled(false);
    cmdNew_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    cmdOK_->setText(kSave);
    cmdCancel_->setText(QStringLiteral("Cancel"));
    LockStaffFields(false);
    txtUID_->clear();
    setUidLocked(false);
    // These boxes are emptied for the new row. The dates, sex, designation, qualification and
    // pictures are not reset here.
    for (QLineEdit* box : {txtName_, txtHesaru_, txtEmpCode_, txtPhone_, txtPhone1_, txtEmail_}) box->clear();
    txtCorr_->clear();
    txtPerm_->clear();
    // The model sets its new-account state, which syncRightsBoxes then copies onto the boxes.
    rights_.setAccountLocked();
    syncRightsBoxes();
}

void frmStaff::cmdEdit_Click() {
    setMode(Mode::Edit);
    cmdEdit_->setEnabled(false);
    cmdNew_->setEnabled(false);
    cmdDelete_->setEnabled(false);
    cmdOK_->setText(kSave);
    cmdCancel_->setText(QStringLiteral("Cancel"));
    LockStaffFields(false);
    // A Software Manager's account stays as it is for other users.
    if (!staff::MayChangeAccount(app_.gUserRights, shownRowRights())) setUidLocked(true);
}

void frmStaff::cmdOK_Click() {
    // The caption reads Save only in New or Edit, so in Browse this button closes the window.
    if (cmdOK_->text() != kSave) {
        close();
        return;
    }
    // A refused or failed save returns here and leaves the window in its mode, with the user's
    // input kept for correction.
    if (!SaveStaffRecord(mode_ == Mode::New)) return;
    cmdEdit_->setEnabled(true);
    cmdNew_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    cmdOK_->setText(QStringLiteral("OK"));
    cmdCancel_->setText(QStringLiteral("Close"));
    setMode(Mode::Browse);
    LockStaffFields(true);
    // After a save the user id is read-only until Edit unlocks it again.
    setUidLocked(true);
}

void frmStaff::cmdCancel_Click() {
    // The caption reads Cancel only in New or Edit. Otherwise it reads Close and shuts the window.
    if (cmdCancel_->text() != QLatin1String("Cancel")) {
        close();
        return;
    }
    cmdNew_->setEnabled(true);
    cmdEdit_->setEnabled(true);
    cmdDelete_->setEnabled(true);
    cmdOK_->setText(QStringLiteral("OK"));
    cmdCancel_->setText(QStringLiteral("Close"));
    setMode(Mode::Browse);
    setUidLocked(true);
    LockStaffFields(true);
    // Showing the current row again puts back its stored values and drops what was typed.
    ShowStaffRecord();
}

void frmStaff::cmdDelete_Click() {
    if (!list_.hasCurrent()) return;
    // The dialog titles use the name in the box, which in Browse is the current row's.
    const QString title = QStringLiteral("Delete ") + txtName_->text();
    // The account check comes before the confirmation, so a protected row is refused without the
    // question being asked.
    if (!staff::MayChangeAccount(app_.gUserRights, shownRowRights())) {
        ui::msgBox(kProtected, ui::Buttons::Ok, ui::Icon::Information, title, this);
        return;
    }
    if (!ui::askYesNo(QStringLiteral("The current record will be deleted permanently\r\nAre you sure to delete"),
                      title, ui::Icon::Information, this))
        return;
    try {
        // A row already gone from the table leaves the list all the same.
        staff::DeleteStaff(app_.db(), list_.current().id);
    } catch (const db::Error& e) {
        reportDatabaseError(QStringLiteral("The staff record could not be deleted."), e.message());
        return;
    }
    // The list decides which row becomes current. ShowStaffRecord shows it, or disables Edit and
    // Delete when the list is now empty.
    list_.removeCurrent();
    ShowStaffRecord();
}

void frmStaff::txtUID_Validate() {
    const QString uid = txtUID_->text().trimmed();
    // An empty user id is not checked here; SaveStaffRecord reports it at save time.
    if (uid.isEmpty()) return;
    // Outside New mode, with a current row, that row's id goes with the lookup. Otherwise 0 is
    // passed.
    const qint64 shown = mode_ != Mode::New && list_.hasCurrent() ? list_.current().id : 0;
    bool taken = false;
    try {
        taken = staff::UserIdTaken(app_.db(), uid, shown);
    } catch (const db::Error& e) {
        reportDatabaseError(QStringLiteral("The user id could not be looked up."), e.message());
        return;
    }
    if (taken) {
        ui::msgBox(kTaken, ui::Buttons::Ok, ui::Icon::Information, kTitle, this);
        // Focus goes back to the box. The focus handler then sees no move away from it, so the
        // check does not repeat.
        txtUID_->setFocus();
    }
    showStatus(taken);
}

void frmStaff::loadPictures() {
    if (!list_.hasCurrent()) return;
    const qint64 id = list_.current().id;
    // Photo and signature file names are both derived from the row id inside pictureFolder_. A
    // missing file gives a null image and a blank box.
    showPicture(imgStaff_, pictures::LoadPicture(pictureFolder_, pictures::PhotoFileName(id)));
    showPicture(imgSign_, pictures::LoadPicture(pictureFolder_, pictures::SignFileName(id)));
}

void frmStaff::showPicture(QLabel* box, const QImage& image) {
    if (image.isNull()) {
        box->clear();
        return;
    }
    // contentsRect excludes the box frame. KeepAspectRatio fits the image within that space, so a
    // square photo in the 105x135 box fills the width and leaves space above and below.
    const QSize room = box->contentsRect().size();
    box->setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void frmStaff::picturePressed(bool signature, Qt::MouseButton button, const QPoint& globalPos) {
    Q_UNUSED(signature);
    // Browse ignores the press, so no menu appears while the fields are locked.
    if (mode_ == Mode::Browse) return;
    // The Save caption confirms the new row has not been saved yet.
    if (mode_ == Mode::New && cmdOK_->text() == kSave) {
        // The pictures are named after the row's ID, so a new row is saved first.
        if (!SaveStaffRecord(true)) return;
        // Switching to Edit makes a second press use the saved row instead of inserting another.
        setMode(Mode::Edit);
        // Its initial password is the id just saved; the id stays as it was saved.
        setUidLocked(true);
    }
    // Any press on an unsaved new row saves it, but only the right button opens the menu.
    if (button == Qt::RightButton) mnuPhoto_->popup(globalPos);
}

void frmStaff::attach(bool signature) {
    // Needs a current row for the file name, and refuses in Browse, so pictures change only while
    // editing.
    if (!list_.hasCurrent() || mode_ == Mode::Browse) return;
    const QString file = ui::prompter().openFileName(
QStringLiteral("Browse Staff Photo"), QString(), pictures::PictureDialogFilter(), this);
    // An empty name from the dialog ends here without changes.
    if (file.isEmpty()) return;
    const qint64 id = list_.current().id;
    const QString name = signature ? pictures::SignFileName(id) : pictures::PhotoFileName(id);
    try {
        pictures::AttachPicture(file, pictureFolder_, name);
    } catch (const FileError& e) {
        ui::msgBox(QStringLiteral("The picture could not be attached.\r\n") + e.message(), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kTitle, this);
        return;
    }
    // The box is reloaded from the copy in the picture folder, not from the chosen file, so it
    // shows what was stored.
    showPicture(signature ? imgSign_ : imgStaff_, pictures::LoadPicture(pictureFolder_, name));
}

void frmStaff::detach(bool signature) {
    if (!list_.hasCurrent() || mode_ == Mode::Browse) return;
    const qint64 id = list_.current().id;
    QLabel* box = signature ? imgSign_ : imgStaff_;
    // The box is cleared before the removal, so it stays blank even when the removal reports
    // failure.
    box->clear();
    if (!pictures::RemovePicture(pictureFolder_, signature ? pictures::SignFileName(id) : pictures::PhotoFileName(id)))
        ui::msgBox(QStringLiteral("<#7513> Sorry failed to remove student photo"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Error"), this);
}

void frmStaff::mnuPhotoAttach_Click() { attach(false); }
void frmStaff::mnuPhotoDetach_Click() { detach(false); }
void frmStaff::mnuSignAttach_Click() { attach(true); }
void frmStaff::mnuSignDetach_Click() { detach(true); }

void frmStaff::mnuInstruction_Click() {
    ui::msgBox(QStringLiteral("Staff photo: Size 3.5cm x 4.5cm @ 300dpi\r\nSignature : Size 3.5cm x 1cm @ 300dpi"),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Instruction - Photo & Sign"), this);
}

bool frmStaff::eventFilter(QObject* watched, QEvent* event) {
    // Picture presses return false so the label still receives the press after the menu logic
    // runs.
    if (event->type() == QEvent::MouseButtonPress && (watched == imgStaff_ || watched == imgSign_)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        picturePressed(watched == imgSign_, mouse->button(), mouse->globalPosition().toPoint());
        return false;
    }
    // Every event other than a key press goes to the base filter untouched.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);

    // Enter moves on and the space bar drops a list down; the key goes on to the control too.
    const auto* key = static_cast<QKeyEvent*>(event);
    // The qualification combo is editable, so its keys can reach either the combo or its inner
    // line edit; both count.
    const bool qualification = watched == lstQualification_ || watched == lstQualification_->lineEdit();
    if (isEnter(key)) {
        if (watched == txtName_) {
            txtHesaru_->setFocus();
        } else if (watched == txtHesaru_) {
            // The sex buttons sit on the first tab, which must be current before they can take
            // focus.
            ctrTab_->setCurrentIndex(0);
            optSex_[0]->setFocus();
        } else if (watched == optSex_[0] || watched == optSex_[1]) {
            txtEmpCode_->setFocus();
        } else if (watched == txtEmpCode_) {
            dtpDOB_->setFocus();
        } else if (watched == lstDesgn_) {
            lstQualification_->setFocus();
        } else if (watched == txtPhone_) {
            txtCorr_->setFocus();
        } else if (watched == txtPhone1_) {
            txtEmail_->setFocus();
        }
    } else if (key->key() == Qt::Key_Space && qualification) {
        // The pick-only designation list drops down on the space bar by itself.
        lstQualification_->showPopup();
    }
    // The base filter passes the key on, so Enter and Space still reach the control after the
    // moves above.
    return QWidget::eventFilter(watched, event);
}

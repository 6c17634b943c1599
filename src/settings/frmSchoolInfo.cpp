/*
 * Builds and drives the college information window. It has eight tabs of boxes filled from the
 * database when the window opens, a floating course editor over the Courses tab, and in-cell
 * percentage editing on the two reservation grids. Save && Exit gathers every box into one
 * SchoolInfoChanges for SaveSchoolInfo. Loading runs each part as a separate step, so one failed
 * read leaves the other tabs filled and is reported in one message at the end. Course combinations
 * live in schemes_: the editor begins, accepts or cancels an edit there, and the list is redrawn
 * from it.
 */
#include "settings/frmSchoolInfo.h"

#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "settings/SchoolInfoDetails.h"
#include "settings/SchoolInfoSave.h"
#include "settings/SettingsError.h"
#include "common/AppState.h"
#include "common/BrowseForFolder.h"
#include "shell/MainWindowServices.h"
#include "settings/ColumnWidths.h"
#include "settings/TypingLimit.h"
#include "common/FileHelpers.h"
#include "common/UserSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace schoolinfo;

namespace {

// A QPointer, so it goes null by itself when the window is deleted on close, and showWindow then
// builds a new one.
QPointer<frmSchoolInfo> theWindow;

// The tab indexes, in the order the pages are added in the constructor.
enum Tab {
    kGeneral = 0,
    kAcademic = 1,
    kCourses = 2,
    kReservation = 3,
    kFeeHeads = 4,
    kFeeCodes = 5,
    kContact = 6,
    kSms = 7,
    kTabCount = 8
};

// A one-line box whose limit holds for typing only (a stored text is shown and kept whole).
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    LimitTyping(e, maxLength);
    return e;
}

// A several-line box that takes at most maxLength typed characters.
LimitedTextBox* textBox(QWidget* parent, const char* name, int maxLength) {
    auto* e = new LimitedTextBox(maxLength, parent);
    e->setObjectName(QString::fromLatin1(name));
    // Tab moves focus to the next box instead of inserting a tab character into the text.
    e->setTabChangesFocus(true);
    return e;
}

QComboBox* choiceList(QWidget* parent, const char* name, const QStringList& entries) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(entries);
    return c;
}

QLabel* label(QWidget* parent, const QString& caption) { return new QLabel(caption, parent); }

QLabel* kannadaLabel(QWidget* parent, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setFont(kannada::font(l->font()));
    return l;
}

QDateEdit* datePicker(QWidget* parent, const QString& name) {
    // A starting date is shown until showYearFields puts in the chosen year's dates.
    auto* d = new ui::DateBox(parent, name, ui::EarliestDate(), false);
    d->setDate(QDate(2009, 7, 19));
    return d;
}

}  // namespace

frmSchoolInfo* frmSchoolInfo::showWindow(AppState& app, QWidget* parent) {
    // Reuses the open window when there is one, so only one window is shown this way.
    if (!theWindow) theWindow = new frmSchoolInfo(app, parent);
    theWindow->show();
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow;
}

// Null when no window is open.
frmSchoolInfo* frmSchoolInfo::instance() { return theWindow; }

QWidget* MakeSchoolInfoWindow(AppState& app, QWidget* parent) {
    auto* w = new frmSchoolInfo(app, parent);
    // The title goes to the parent's top-level window. The QPointer lets the connection outlive
    // that window without touching it once it is gone.
    QPointer<QWidget> titled = parent ? parent->window() : nullptr;
    QObject::connect(w, &frmSchoolInfo::mainTitleChanged, w, [titled](const QString& title) {
        if (titled) titled->setWindowTitle(title);
    });
    return w;
}

frmSchoolInfo::frmSchoolInfo(AppState& app, QWidget* parent) : QWidget(parent, Qt::Window), app_(app) {
    // Set here as well, so a window made through MakeSchoolInfoWindow is also the one instance()
    // and showWindow find.
    theWindow = this;
    setObjectName(QStringLiteral("frmSchoolInfo"));
    setWindowTitle(QStringLiteral("College Information"));
    // Closing deletes the window, which clears theWindow.
    setAttribute(Qt::WA_DeleteOnClose);

    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    const std::array<QString, kTabCount> captions = {
        QStringLiteral("General"),   QStringLiteral("Academic"),     QStringLiteral("Courses"),
        QStringLiteral("Reservation"), QStringLiteral("Fee Heads"), QStringLiteral("Fee Stucture"),
        QStringLiteral("Contact"),   QStringLiteral("SMS")};
    std::array<QWidget*, kTabCount> pages{};
    for (int i = 0; i < kTabCount; ++i) {
        pages[i] = new QWidget(SSTab1_);
        SSTab1_->addTab(pages[i], captions[i]);
    }
    buildGeneralTab(pages[kGeneral]);
    buildAcademicTab(pages[kAcademic]);
    buildCoursesTab(pages[kCourses]);
    buildReservationTab(pages[kReservation]);
    buildFeeHeadsTab(pages[kFeeHeads]);
    buildFeeCodesTab(pages[kFeeCodes]);
    buildContactTab(pages[kContact]);
    buildSmsTab(pages[kSms]);

    cmdNewCourse_ = new QPushButton(QStringLiteral("New Course"), this);
    cmdNewCourse_->setObjectName(QStringLiteral("cmdNewCourse"));
    cmdRefresh_ = new QPushButton(QStringLiteral("&Refresh List"), this);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    // The button stays hidden, but its click is still connected to cmdRefresh_Click below.
    cmdRefresh_->hide();
    cmdSave_ = new QPushButton(QStringLiteral("Save && Exit"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdSave_->setAutoDefault(false);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setAutoDefault(false);
    // Escape clicks Close, so it takes the same way out, through closeEvent. The shortcut holds
    // while focus is anywhere in the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdClose_, &QPushButton::click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewCourse_);
    buttons->addWidget(cmdRefresh_);
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1_);
    layout->addLayout(buttons);

    // The editor and fee panel are children of the window but not in its layout, so they float
    // over the tabs. They are built after the layout, and placement is left to setEditorOpen.
    buildCourseEditor();
    buildFeePanel();

    connect(cmdSave_, &QPushButton::clicked, this, &frmSchoolInfo::cmdSave_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNewCourse_, &QPushButton::clicked, this, &frmSchoolInfo::cmdNewCourse_Click);
    connect(cmdRefresh_, &QPushButton::clicked, this, &frmSchoolInfo::cmdRefresh_Click);
    connect(SSTab1_, &QTabWidget::currentChanged, this, &frmSchoolInfo::tabChanged);

    resize(720, 520);
    // Loading comes last because it touches every box, the buttons and the course editor, so all
    // of them must already exist.
    loadAll();
}

frmSchoolInfo::~frmSchoolInfo() = default;

// ---- building the tabs ----

void frmSchoolInfo::buildGeneralTab(QWidget* page) {
    lblCollege_ = new QLabel(page);
    lblCollege_->setObjectName(QStringLiteral("lblCollege"));
    txtClgCode_ = lineEdit(page, "txtClgCode", 20);
    // The college code is shown greyed and cannot be typed; only the load sets it.
    txtClgCode_->setReadOnly(true);
    txtClgCode_->setStyleSheet(QStringLiteral("background: #d4d0c8"));
    chkComposit_ = new QCheckBox(QStringLiteral("Composit College"), page);
    chkComposit_->setObjectName(QStringLiteral("chkComposit"));
    lstArea_ = choiceList(page, "lstArea", AreaCodes());
    lstCollegeType_ = choiceList(page, "lstCollegeType", CollegeTypes());
    lstManagement_ = choiceList(page, "lstManagement", Managements());
    // Management starts with no choice shown.
    lstManagement_->setCurrentIndex(-1);
    lstEduType_ = choiceList(page, "lstEduType", EducationTypes());
    txtHesaru_ = lineEdit(page, "txtHesaru", 50);
    kannada::setKannadaTyping(txtHesaru_, true);
    txtSthala_ = lineEdit(page, "txtSthala", 50);
    kannada::setKannadaTyping(txtSthala_, true);
    imgSchoolLogo_ = new QLabel(page);
    imgSchoolLogo_->setObjectName(QStringLiteral("imgSchoolLogo"));
    imgSchoolLogo_->setFixedSize(120, 120);
    imgSchoolLogo_->setFrameShape(QFrame::Box);
    imgSchoolLogo_->setScaledContents(true);
    imgSchoolLogo_->setToolTip(QStringLiteral("Double-click to choose the college logo"));
    // Double-clicks on the logo are caught in eventFilter, which opens the file chooser.
    imgSchoolLogo_->installEventFilter(this);

    auto* form = new QFormLayout;
    form->addRow(label(page, QStringLiteral("College Name")), lblCollege_);
    form->addRow(label(page, QStringLiteral("College Code")), txtClgCode_);
    form->addRow(QString(), chkComposit_);
    form->addRow(label(page, QStringLiteral("Area Code")), lstArea_);
    auto* type = new QHBoxLayout;
    type->addWidget(lstCollegeType_);
    type->addWidget(lstManagement_);
    form->addRow(label(page, QStringLiteral("Type of College")), type);
    form->addRow(label(page, QStringLiteral("Education")), lstEduType_);
    form->addRow(kannadaLabel(page, KannadaNameCaption()), txtHesaru_);
    form->addRow(kannadaLabel(page, KannadaPlaceCaption()), txtSthala_);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(form, 1);
    layout->addWidget(imgSchoolLogo_, 0, Qt::AlignTop);
}

void frmSchoolInfo::buildAcademicTab(QWidget* page) {
    lstAccYear_ = new QComboBox(page);
    lstAccYear_->setObjectName(QStringLiteral("lstAccYear"));
    cmdNewAccYear_ = new QPushButton(QStringLiteral("..."), page);
    cmdNewAccYear_->setObjectName(QStringLiteral("cmdNewAccYear"));
    cmdNewAccYear_->setAutoDefault(false);
    // Index 0 of each pair is the first semester and index 1 the second, matching the grid columns
    // below.
    for (int i = 0; i < 2; ++i) {
        dtpStart_[i] = datePicker(page, QStringLiteral("dtpStart_%1").arg(i));
        dtpEnd_[i] = datePicker(page, QStringLiteral("dtpEnd_%1").arg(i));
    }
    txtYRCode_ = lineEdit(page, "txtYRCode", 20);
    txtYRCode_->setReadOnly(true);
    txtTCNumber_ = lineEdit(page, "txtTCNumber", 20);
    txtGO_ = textBox(page, "txtGO", 255);
    txtGO_->setMaximumHeight(60);
    // Both paths are read-only, so only the browse buttons change them; the limit is QLineEdit's
    // top length.
    txtPhotoPath_ = lineEdit(page, "txtPhotoPath", 32767);
    txtPhotoPath_->setReadOnly(true);
    txtBackupPath_ = lineEdit(page, "txtBackupPath", 32767);
    txtBackupPath_->setReadOnly(true);
    for (int i = 0; i < 2; ++i) {
        cmdBrowse_[i] = new QPushButton(QStringLiteral("..."), page);
        cmdBrowse_[i]->setObjectName(QStringLiteral("cmdBrowse_%1").arg(i));
        cmdBrowse_[i]->setAutoDefault(false);
        // Each button passes its own index: 0 browses for the photo folder, 1 for the backup
        // folder.
        connect(cmdBrowse_[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
    }
    chkNudi_ = new QCheckBox(QStringLiteral("Start Nudi on Startup"), page);
    chkNudi_->setObjectName(QStringLiteral("chkNudi"));
    chkAskPhoto_ = new QCheckBox(QStringLiteral("Ask to take photo backup"), page);
    chkAskPhoto_->setObjectName(QStringLiteral("chkAskPhoto"));
    chkBackupPhoto_ = new QCheckBox(QStringLiteral("Include Photo's in the Backup"), page);
    chkBackupPhoto_->setObjectName(QStringLiteral("chkBackupPhoto"));

    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(label(page, QStringLiteral("Academic Year")), row, 0);
    auto* year = new QHBoxLayout;
    year->addWidget(lstAccYear_, 1);
    year->addWidget(cmdNewAccYear_);
    grid->addLayout(year, row++, 1, 1, 2);
    auto* sem0 = label(page, QStringLiteral("First Semester"));
    sem0->setObjectName(QStringLiteral("lblSem_0"));
    auto* sem1 = label(page, QStringLiteral("Second Semester"));
    sem1->setObjectName(QStringLiteral("lblSem_1"));
    grid->addWidget(sem0, row, 1);
    grid->addWidget(sem1, row++, 2);
    grid->addWidget(label(page, QStringLiteral("Class Opening Date")), row, 0);
    grid->addWidget(dtpStart_[0], row, 1);
    grid->addWidget(dtpStart_[1], row++, 2);
    grid->addWidget(label(page, QStringLiteral("Class Closing Date")), row, 0);
    grid->addWidget(dtpEnd_[0], row, 1);
    grid->addWidget(dtpEnd_[1], row++, 2);
    grid->addWidget(label(page, QStringLiteral("Starting TC Number")), row, 0);
    auto* tc = new QHBoxLayout;
    tc->addWidget(txtYRCode_);
    tc->addWidget(label(page, QStringLiteral("/")));
    tc->addWidget(txtTCNumber_);
    grid->addLayout(tc, row++, 1, 1, 2);
    grid->addWidget(label(page, QStringLiteral("Students Approval Order number and Date")), row, 0);
    grid->addWidget(txtGO_, row++, 1, 1, 2);
    grid->addWidget(label(page, QStringLiteral("Photo Directory")), row, 0);
    auto* photo = new QHBoxLayout;
    photo->addWidget(txtPhotoPath_, 1);
    photo->addWidget(cmdBrowse_[0]);
    grid->addLayout(photo, row++, 1, 1, 2);
    grid->addWidget(label(page, QStringLiteral("Data Backup")), row, 0);
    auto* backup = new QHBoxLayout;
    backup->addWidget(txtBackupPath_, 1);
    backup->addWidget(cmdBrowse_[1]);
    grid->addLayout(backup, row++, 1, 1, 2);
    grid->addWidget(chkNudi_, row++, 0, 1, 3);
    grid->addWidget(chkAskPhoto_, row++, 0, 1, 3);
    grid->addWidget(chkBackupPhoto_, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);

    // activated fires only on a user's choice, not on setCurrentIndex. The code that changes the
    // list itself calls lstAccYear_Click directly.
    connect(lstAccYear_, &QComboBox::activated, this, &frmSchoolInfo::lstAccYear_Click);
    connect(cmdNewAccYear_, &QPushButton::clicked, this, &frmSchoolInfo::cmdNewAccYear_Click);
    connect(chkAskPhoto_, &QCheckBox::toggled, this, &frmSchoolInfo::chkAskPhoto_Click);
    // The option is stored on each click. The save does not carry it, so Close keeps it too.
    connect(chkNudi_, &QCheckBox::clicked, this, [](bool on) { StoreNudiOption(on); });
}

void frmSchoolInfo::buildCoursesTab(QWidget* page) {
    lstSchemes_ = new QTreeWidget(page);
    lstSchemes_->setObjectName(QStringLiteral("lstSchemes"));
    lstSchemes_->setRootIsDecorated(false);
    lstSchemes_->setHeaderLabels({QStringLiteral("Course"), QStringLiteral("Core Sub 1"), QStringLiteral("Core Sub 2"),
                                  QStringLiteral("Core Sub 3"), QStringLiteral("Core Sub 4"),
                                  QStringLiteral("Max Intake")});
    // The Delete key on the list is caught in eventFilter and removes the selected combination.
    lstSchemes_->installEventFilter(this);
    connect(lstSchemes_, &QTreeWidget::itemDoubleClicked, this, [this] { lstSchemes_DblClick(); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lstSchemes_);
}

void frmSchoolInfo::buildCourseEditor() {
    picCourse_ = new QFrame(this);
    picCourse_->setObjectName(QStringLiteral("picCourse"));
    picCourse_->setFrameShape(QFrame::Panel);
    picCourse_->setFrameShadow(QFrame::Raised);
    picCourse_->setAutoFillBackground(true);
    lstCourse_ = choiceList(picCourse_, "lstCourse", CourseNames());
    // No course is chosen at first, so choosing any course fires lstCourse_Click.
    lstCourse_->setCurrentIndex(-1);
    auto* form = new QFormLayout(picCourse_);
    form->addRow(label(picCourse_, QStringLiteral("Course")), lstCourse_);
    for (int k = 0; k < 4; ++k) {
        lstSubjects_[k] = new QComboBox(picCourse_);
        lstSubjects_[k]->setObjectName(QStringLiteral("lstSubjects_%1").arg(k));
        // The subjects differ per course: the list grows to its longest.
        lstSubjects_[k]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        form->addRow(label(picCourse_, QStringLiteral("Subject - %1").arg(k + 1)), lstSubjects_[k]);
        // Any change in a subject list enables OK. Filling in lstCourse_Click blocks these
        // signals, so only real choices count.
        connect(lstSubjects_[k], &QComboBox::currentIndexChanged, this, [this](int) { cmdUpdate_->setEnabled(true); });
    }
    txtIntake_ = new QSpinBox(picCourse_);
    txtIntake_->setObjectName(QStringLiteral("txtIntake"));
    // Intake ranges from 0 to 150 and starts at 30 for a new course.
    txtIntake_->setRange(0, 150);
    txtIntake_->setValue(30);
    form->addRow(label(picCourse_, QStringLiteral("Max Intake")), txtIntake_);
    cmdUpdate_ = new QPushButton(QStringLiteral("OK"), picCourse_);
    cmdUpdate_->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate_->setAutoDefault(false);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), picCourse_);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate_);
    buttons->addWidget(cmdCancel_);
    form->addRow(buttons);
    picCourse_->adjustSize();
    picCourse_->hide();
    // The button is created before the list's first change, so the change enables it.
    cmdUpdate_->setEnabled(false);

    // This fires for both user choices and the setCurrentIndex in lstSchemes_DblClick, refilling
    // the subject lists each time.
    connect(lstCourse_, &QComboBox::currentIndexChanged, this, &frmSchoolInfo::lstCourse_Click);
    connect(cmdUpdate_, &QPushButton::clicked, this, &frmSchoolInfo::cmdUpdate_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSchoolInfo::cmdCancel_Click);
}

void frmSchoolInfo::buildReservationTab(QWidget* page) {
    // Both reservation grids have the same form: key, name and percent columns. They are
    // read-only, because percentages go through the txtEntry_ editor instead.
    auto grid = [page](const char* name, int nameWidth, const QString& nameHeader) {
        auto* g = new QTableWidget(0, 3, page);
        g->setObjectName(QString::fromLatin1(name));
        g->setHorizontalHeaderLabels({QStringLiteral("No"), nameHeader, QStringLiteral("% Reservation")});
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        // Twips to pixels at 15 twips a pixel.
        g->setColumnWidth(0, 550 / 15);
        // 1000 twips give 66 pixels for Category and 5500 give 366 for the sub-reservation name;
        // column 0 gets 36 and column 2 gets 100.
        g->setColumnWidth(1, nameWidth / 15);
        g->setColumnWidth(2, 1500 / 15);
        // Room for every column beside the scroll bar: the grid opens at its first column.
        g->setMinimumWidth(g->horizontalHeader()->length() + 2 * g->frameWidth() +
                           g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g));
        return g;
    };
    gdCategory_ = grid("gdCategory", 1000, QStringLiteral("Category"));
    gdReservation_ = grid("gdReservation", 5500, QStringLiteral("Sub Reservation Parameter"));
    // One editor serves both grids; placeEntry moves it onto the current grid's percent cell.
    txtEntry_ = new QLineEdit(gdCategory_->viewport());
    txtEntry_->setObjectName(QStringLiteral("txtEntry"));
    // Up to three digits, and empty is also acceptable. returnPressed fires only when the
    // validator accepts the text.
    txtEntry_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), txtEntry_));
    txtEntry_->hide();
    // Enter in the editor saves the cell through SaveReservationCell.
    connect(txtEntry_, &QLineEdit::returnPressed, this, &frmSchoolInfo::SaveReservationCell);

    // Key presses on both grids go through eventFilter.
    for (auto [g, table] : {std::pair{gdCategory_, PercentTable::Category},
                            std::pair{gdReservation_, PercentTable::Reservation}}) {
        g->installEventFilter(this);
        // Copies are captured because a lambda cannot capture the structured bindings themselves.
        // Pressing any cell moves to that row's percent cell and puts the editor on it.
        connect(g, &QTableWidget::cellPressed, this, [this, table = table, g = g](int row, int) {
            g->setCurrentCell(row, 2);
            placeEntry(table);
        });
    }
    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(label(page, QStringLiteral("Category")));
    left->addWidget(gdCategory_);
    auto* right = new QVBoxLayout;
    right->addWidget(label(page, QStringLiteral("Sub Reservation")));
    right->addWidget(gdReservation_);
    layout->addLayout(left, 1);
    // Sub reservations get three parts of the width and categories one.
    layout->addLayout(right, 3);
}

void frmSchoolInfo::buildContactTab(QWidget* page) {
    txtAddress_ = textBox(page, "txtAddress", 150);
    txtVilasa_ = textBox(page, "txtVilasa", 150);
    kannada::setKannadaTyping(txtVilasa_, true);
    txtTaluk_ = lineEdit(page, "txtTaluk", 25);
    txtDistrict_ = lineEdit(page, "txtDistrict", 25);
    txtState_ = lineEdit(page, "txtState", 25);
    // A default shown until the load writes the stored state.
    txtState_->setText(QStringLiteral("KARNATAKA"));
    // PIN is typed up to 6 characters.
    txtPinCode_ = lineEdit(page, "txtPinCode", 6);
    txtPhone_ = lineEdit(page, "txtPhone", 25);
    txtFax_ = lineEdit(page, "txtFax", 25);
    txtMobile_ = lineEdit(page, "txtMobile", 25);
    txtMobile_->setToolTip(QStringLiteral("Mobile number of Institution Head"));
    txtEmail_ = lineEdit(page, "txtEmail", 50);
    auto* form = new QFormLayout(page);
    form->addRow(label(page, QStringLiteral("Address")), txtAddress_);
    form->addRow(kannadaLabel(page, KannadaAddressCaption()), txtVilasa_);
    auto* place = new QHBoxLayout;
    place->addWidget(txtTaluk_);
    place->addWidget(txtDistrict_);
    form->addRow(label(page, QStringLiteral("Taluk / District")), place);
    form->addRow(label(page, QStringLiteral("State")), txtState_);
    form->addRow(label(page, QStringLiteral("PIN")), txtPinCode_);
    form->addRow(label(page, QStringLiteral("Phone No")), txtPhone_);
    form->addRow(label(page, QStringLiteral("Fax No")), txtFax_);
    form->addRow(label(page, QStringLiteral("Mobile No")), txtMobile_);
    form->addRow(label(page, QStringLiteral("Email ID")), txtEmail_);
}

void frmSchoolInfo::buildSmsTab(QWidget* page) {
    // The one entry is the gateway's address, typed into the box.
    lstSMSGateway_ = new QComboBox(page);
    lstSMSGateway_->setObjectName(QStringLiteral("lstSMSGateway"));
    lstSMSGateway_->setEditable(true);
    // Typed text is not added as a new entry; lstSMSGateway_LostFocus writes a valid address into
    // entry 0 instead.
    lstSMSGateway_->setInsertPolicy(QComboBox::NoInsert);
    // No completer, so a typed address is not replaced by a suggested entry.
    lstSMSGateway_->setCompleter(nullptr);
    lstSMSGateway_->addItems(SmsGateways());
    lstSMSGateway_->lineEdit()->setPlaceholderText(QString::fromLatin1(SmsGatewayExample));
    lstSMSGateway_->setToolTip(QStringLiteral("The web address of the SMS gateway: scheme, host and optional port, e.g. ") +
                               QString::fromLatin1(SmsGatewayExample));
    lstSMSGateway_->setMinimumContentsLength(28);
    // Each finished edit of the address is checked, and the text is normalised or put back.
    connect(lstSMSGateway_->lineEdit(), &QLineEdit::editingFinished, this, &frmSchoolInfo::lstSMSGateway_LostFocus);
    txtSMSuid_ = lineEdit(page, "txtSMSuid", 255);
    txtSMSuid_->setPlaceholderText(QStringLiteral("name@example.com"));
    txtSMSpwd_ = lineEdit(page, "txtSMSpwd", 255);
    // The password is shown masked.
    txtSMSpwd_->setEchoMode(QLineEdit::Password);
    txtSMSFooter_ = textBox(page, "txtSMSFooter", 50);
    auto* form = new QFormLayout(page);
    form->addRow(label(page, QStringLiteral("SMS Gateway")), lstSMSGateway_);
    form->addRow(label(page, QStringLiteral("User ID")), txtSMSuid_);
    form->addRow(label(page, QStringLiteral("Password")), txtSMSpwd_);
    form->addRow(label(page, QStringLiteral("SMS Footer")), txtSMSFooter_);
}

// ---- load ----

void frmSchoolInfo::loadStep(const char* what, const std::function<void()>& step) {
    // Only db::Error is caught. Its message, labelled with the step's name, is kept for the single
    // report at the end of loadAll, and the next step still runs. Other exceptions propagate.
    try {
        step();
    } catch (const db::Error& e) {
        loadFailures_ << QString::fromLatin1(what) + QStringLiteral(": ") + e.message();
    }
}

void frmSchoolInfo::loadAll() {
    // Guards reactions such as lstAccYear_Click while the boxes are being filled.
    loading_ = true;
    // These defaults stay when the general step fails.
    lstCollegeType_->setCurrentIndex(0);
    lstEduType_->setCurrentIndex(0);
    SSTab1_->setCurrentIndex(kGeneral);
    // Called directly because the page is already current, so setCurrentIndex emits no
    // currentChanged. This sets the buttons for the General tab.
    tabChanged(kGeneral);
    // An unset ACYEAR setting is read as "?".
    const QString acYear = settings::text(QStringLiteral("ACYEAR"), QStringLiteral("?"));

    const Options options = LoadOptions();
    chkBackupPhoto_->setChecked(options.backupPhoto);
    chkAskPhoto_->setChecked(options.askPhoto);
    chkNudi_->setChecked(options.nudi);
    // Called directly so the backup box's enabled state matches even when setChecked changed
    // nothing and so emitted no toggled.
    chkAskPhoto_Click();

    QPixmap logo;
    // The logo file is looked up ignoring case. A missing or unreadable file simply leaves the
    // logo empty, without a message.
    const QString logoPath = FindIgnoringCase(app_.gDataFolder + QStringLiteral("/LOGO.JPG"));
    if (!logoPath.isEmpty() && logo.load(logoPath)) imgSchoolLogo_->setPixmap(logo);

    // This step must come before the SMS step, which reads txtMobile_ as filled here.
    loadStep("General and contact details", [&] {
        const InstitutionDetails d = LoadInstitutionForm(app_);
        txtState_->setText(d.state);
        txtPhone_->setText(d.phone);
        txtFax_->setText(d.fax);
        txtEmail_->setText(d.email);
        txtMobile_->setText(d.mobile);
        chkComposit_->setChecked(d.composite);
        lblCollege_->setText(d.collegeLabel);
        txtHesaru_->setText(d.nameK);
        txtSthala_->setText(d.placeK);
        txtVilasa_->setPlainText(d.addressK);
        txtAddress_->setPlainText(d.address);
        txtPinCode_->setText(d.pin);
        txtTaluk_->setText(d.taluk);
        txtDistrict_->setText(d.district);
        txtClgCode_->setText(d.collegeCode);
        lstCollegeType_->setCurrentIndex(d.collegeType);
        lstEduType_->setCurrentIndex(d.educationType);
        lstArea_->setCurrentIndex(d.areaIndex);
    });
    loadStep("SMS settings", [&] {
        const SmsSettings sms = LoadSmsSettings(app_.db(), app_.gCollegeName, txtMobile_->text());
        lstSMSGateway_->setCurrentIndex(sms.gatewayIndex);
        txtSMSuid_->setText(sms.user);
        txtSMSpwd_->setText(sms.password);
        txtSMSFooter_->setPlainText(sms.footer);
    });
    loadStep("Academic years", [&] {
        const AcademicTab tab = LoadAcademicTab(app_.db(), acYear, app_.gAcademicYear, QDate::currentDate());
        lstAccYear_->clear();
        lstAccYear_->addItems(tab.years);
        lstAccYear_->setCurrentIndex(tab.selected);
        showYearFields(tab.fields);
    });
    // The year code comes from the program's academic year, whatever the academic step did.
    txtYRCode_->setText(app_.gAcademicYear);
    loadStep("Courses", [&] {
        // A failed LoadSchemes throws before the assignment, so schemes_ and the list stay as they
        // were.
        schemes_ = SchemeList(LoadSchemes(app_.db()));
        fillSchemeList();
    });
    loadStep("Reservation categories", [&] { fillPercentGrid(gdCategory_, PercentTable::Category); });
    loadStep("Sub reservations", [&] { fillPercentGrid(gdReservation_, PercentTable::Reservation); });
    loadStep("Fee heads", [&] { LoadFeeHeads(); });
    loadStep("Fee codes", [&] { LoadFeeCodeGrid(); });
    // Cleared before the message, so nothing shown afterwards is held back by loading_.
    loading_ = false;
    // One message lists every failed step, one per line, and the window stays open with whatever
    // loaded.
    if (!loadFailures_.isEmpty())
        ui::msgBox(QStringLiteral("Some settings could not be read:\r\n") + loadFailures_.join(QStringLiteral("\r\n")),
                   ui::Buttons::Ok, ui::Icon::Exclamation, ui::kAppTitle, this);
}

void frmSchoolInfo::showYearFields(const YearFields& f) {
    // Remembers the fields as shown, before the user changes any box.
    shownYear_ = f;
    dtpStart_[0]->setDate(f.firstStart);
    dtpEnd_[0]->setDate(f.firstEnd);
    dtpStart_[1]->setDate(f.secondStart);
    dtpEnd_[1]->setDate(f.secondEnd);
    txtPhotoPath_->setText(f.photoFolder);
    txtBackupPath_->setText(f.backupFolder);
    txtGO_->setPlainText(f.approvalOrder);
}

// Reads the year fields back from the boxes; lstAccYear_Click passes them as the boxes stand when
// another year is chosen.
YearFields frmSchoolInfo::yearFields() const {
    YearFields f;
    f.firstStart = dtpStart_[0]->date();
    f.firstEnd = dtpEnd_[0]->date();
    f.secondStart = dtpStart_[1]->date();
    f.secondEnd = dtpEnd_[1]->date();
    f.photoFolder = txtPhotoPath_->text();
    f.backupFolder = txtBackupPath_->text();
    f.approvalOrder = txtGO_->toPlainText();
    return f;
}

void frmSchoolInfo::fillSchemeList() {
    // The whole list is rebuilt from schemes_, so an item's index matches its index in
    // schemes_.rows(). lstSchemes_DblClick and lstSchemes_Delete rely on this.
    lstSchemes_->clear();
    for (const SchemeRow& row : schemes_.rows()) {
        auto* item = new QTreeWidgetItem(lstSchemes_);
        item->setText(0, row.course);
        for (int k = 0; k < 4; ++k) item->setText(k + 1, row.subjects[k]);
        item->setText(5, QString::number(row.intake));
    }
    WidenColumnsToContents(lstSchemes_);
}

void frmSchoolInfo::fillPercentGrid(QTableWidget* grid, PercentTable table) {
    // A read failure throws before the grid is touched, so the grid keeps its rows.
    const std::vector<PercentRow> rows = LoadPercentRows(app_.db(), table);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(rows[r].key));
        grid->setItem(r, 1, new QTableWidgetItem(rows[r].name));
        grid->setItem(r, 2, new QTableWidgetItem(rows[r].percent));
    }
    WidenColumnsToContents(grid);
    // The first row's percent cell becomes current.
    if (!rows.empty()) grid->setCurrentCell(0, 2);
}

// ---- reactions ----

void frmSchoolInfo::tabChanged(int index) {
    cmdNewCourse_->setVisible(index == kCourses);
    // New Course shows only on Courses, and New Fee only on Fee Heads.
    cmdNewFee_->setVisible(index == kFeeHeads);
}

// Asking each time makes "include photos" moot, so that box is disabled while asking is checked.
void frmSchoolInfo::chkAskPhoto_Click() { chkBackupPhoto_->setEnabled(!chkAskPhoto_->isChecked()); }

void frmSchoolInfo::imgSchoolLogo_DblClick() {
    const QString file = ui::prompter().openFileName(
        QStringLiteral("College Logo"), QString(), QStringLiteral("Razuvo Logo - JPEG Image File (Max 100 Kb) (*.jpg)"),
        this);
    if (file.isEmpty()) return;
    QPixmap picture;
    // A file that does not load as a picture is ignored without a message. The logo is written
    // only by Save, through logoFile_.
    if (!picture.load(file)) return;
    imgSchoolLogo_->setPixmap(picture);
    logoFile_ = file;
}

void frmSchoolInfo::cmdBrowse_Click(int index) {
    QLineEdit* box = index == 0 ? txtPhotoPath_ : txtBackupPath_;
    // The chosen folder passes through app_.gSQL. An empty result means no folder was chosen and
    // leaves the box as it was.
    app_.gSQL = BrowseForFolder(this, box->text());
    if (!app_.gSQL.isEmpty()) box->setText(FolderForStoring(app_.gSQL, app_.gDataFolder));
}

void frmSchoolInfo::lstAccYear_Click(int index) {
    // Ignored while loading and when no entry is chosen.
    if (loading_ || index < 0) return;
    try {
        // Without a result the boxes keep what they show; on a database error they also stay, and
        // a message is shown.
        if (const auto f = FieldsOfChosenYear(app_.db(), lstAccYear_->itemText(index), yearFields(),
                                              QDate::currentDate()))
            showYearFields(*f);
    } catch (const db::Error& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Academic Year"), this);
    }
}

void frmSchoolInfo::cmdNewAccYear_Click() {
    const std::optional<QString> answer = ui::prompter().input(
        QStringLiteral("Enter new accademic year"), QStringLiteral("Academic Year"),
        ProposedYear(QDate::currentDate()), this);
    // The list's present entries go to AddNewYear together with the answer, which is nullopt when
    // the input was cancelled.
    QStringList years;
    for (int i = 0; i < lstAccYear_->count(); ++i) years << lstAccYear_->itemText(i);
    try {
        const NewYearResult result = AddNewYear(app_.db(), years, answer);
        // Only the entries after the existing ones are added: with 3 years and a result of 4,
        // index 3 alone is appended.
        for (int i = static_cast<int>(years.size()); i < result.years.size(); ++i) lstAccYear_->addItem(result.years.at(i));
        if (result.choose) {
            lstAccYear_->setCurrentIndex(*result.choose);
            // setCurrentIndex does not emit activated, so the year's fields are loaded by calling
            // the handler directly.
            lstAccYear_Click(*result.choose);
        }
    } catch (const db::Error& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Academic Year"), this);
    }
}

void frmSchoolInfo::setEditorOpen(bool open, bool disableWindow) {
    if (open) {
        // The panel is resized to its contents, then centred over the window.
        picCourse_->adjustSize();
        picCourse_->move((width() - picCourse_->width()) / 2, (height() - picCourse_->height()) / 2);
        picCourse_->show();
        picCourse_->raise();
    } else {
        picCourse_->hide();
    }
    // With disableWindow, Save, Close and the tabs are locked until OK or Cancel. The Escape
    // shortcut clicks the disabled Close, which then does nothing.
    cmdSave_->setEnabled(!disableWindow);
    cmdClose_->setEnabled(!disableWindow);
    SSTab1_->setEnabled(!disableWindow);
}

void frmSchoolInfo::cmdRefresh_Click() {
    try {
        const auto& clear = mainWindowServices().clearOrphanClassRows;
        // Without that service set, the button does nothing.
        if (!clear) return;
        const QString cleared = clear(app_);
        if (!cleared.isEmpty()) ui::msgBox(cleared, ui::Buttons::Ok, ui::Icon::None, ui::kAppTitle, this);
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("No class row was cleared.\r\n") + e.message(), ui::Buttons::Ok, ui::Icon::Critical,
                   ui::kAppTitle, this);
    }
}

void frmSchoolInfo::cmdNewCourse_Click() {
    // A new course locks the rest of the window. OK stays disabled until a course or subject
    // choice enables it.
    schemes_.beginNew();
    setEditorOpen(true, true);
    cmdUpdate_->setEnabled(false);
}

void frmSchoolInfo::lstCourse_Click(int index) {
    cmdUpdate_->setEnabled(true);
    // Each list is cleared with its signals blocked, so clearing does not run the subject handler.
    for (QComboBox* list : lstSubjects_) {
        const QSignalBlocker block(list);
        list->clear();
    }
    // With no course chosen, the subject lists stay empty.
    if (index < 0) return;
    QStringList subjects;
    try {
        subjects = SubjectsForCourse(app_.db(), index);
    } catch (const db::Error& e) {
        // On a read error the subject lists stay empty, and OK has already been enabled above.
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Courses"), this);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        const QSignalBlocker block(lstSubjects_[k]);
        // Filling is also blocked, so only the user's later choices fire currentIndexChanged.
        lstSubjects_[k]->addItems(subjects);
        // The four lists start on four different subjects where the course has them.
        lstSubjects_[k]->setCurrentIndex(k < subjects.size() ? k : -1);
    }
    // The panel takes the width of the course's longest subject, about its centre.
    const QPoint centre = picCourse_->geometry().center();
    picCourse_->adjustSize();
    picCourse_->move(centre - QPoint(picCourse_->width() / 2, picCourse_->height() / 2));
}

void frmSchoolInfo::cmdUpdate_Click() {
    // A list with no choice gives index -1 and empty text.
    std::array<QString, 4> texts;
    std::array<int, 4> positions{};
    for (int k = 0; k < 4; ++k) {
        texts[k] = lstSubjects_[k]->currentText();
        positions[k] = lstSubjects_[k]->currentIndex();
    }
    const SubjectCheck check =
        schemes_.accept(lstCourse_->currentText(), texts, positions, txtIntake_->value());
    // The editor stays open so the subjects can be chosen again.
    if (check == SubjectCheck::SameSubject) {
        ui::msgBox(QStringLiteral("Select Different Subjects"), ui::Buttons::Ok, ui::Icon::None, ui::kAppTitle, this);
        return;
    }
    // An incomplete choice keeps the editor open, without a message.
    if (check == SubjectCheck::Incomplete) return;
    // The list is redrawn from the accepted rows, then the editor closes and the window is enabled
    // again.
    fillSchemeList();
    setEditorOpen(false, false);
}

void frmSchoolInfo::cmdCancel_Click() {
    // Drops the edit in schemes_ and unlocks the window.
    schemes_.cancel();
    setEditorOpen(false, false);
}

void frmSchoolInfo::lstSchemes_DblClick() {
    QTreeWidgetItem* item = lstSchemes_->currentItem();
    if (!item) return;
    const int index = lstSchemes_->indexOfTopLevelItem(item);
    // The row is copied before beginEdit, so the boxes are filled from its values as they were.
    const SchemeRow row = schemes_.rows().at(index);
    if (!schemes_.beginEdit(index)) return;
    const int course = static_cast<int>(CourseNames().indexOf(row.course));
    // Changing the course refills the subject lists through lstCourse_Click before the stored
    // subjects are looked up in them.
    if (lstCourse_->currentIndex() != course)
        lstCourse_->setCurrentIndex(course);
    for (int k = 0; k < 4; ++k) {
        // A subject missing from the course's list gives -1, so that list shows no choice.
        const int position = lstSubjects_[k]->findText(row.subjects[k]);
        if (lstSubjects_[k]->currentIndex() != position) lstSubjects_[k]->setCurrentIndex(position);
    }
    txtIntake_->setValue(row.intake);
    // Editing an existing combination leaves the rest of the window usable.
    setEditorOpen(true, false);
}

void frmSchoolInfo::lstSchemes_Delete() {
    QTreeWidgetItem* item = lstSchemes_->currentItem();
    // Only a selected item is removed; a current item that is not selected is left.
    if (!item || !item->isSelected()) return;
    // Deleting while the editor is open is refused, so no row the open edit refers to is removed.
    if (schemes_.editorOpen()) {
        ui::msgBox(QStringLiteral("Finish or cancel the course being edited before deleting a combination"),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Courses"), this);
        return;
    }
    if (schemes_.remove(lstSchemes_->indexOfTopLevelItem(item))) fillSchemeList();
}

QTableWidget* frmSchoolInfo::gridOf(PercentTable table) const {
    return table == PercentTable::Category ? gdCategory_ : gdReservation_;
}

void frmSchoolInfo::placeEntry(PercentTable table) {
    QTableWidget* grid = gridOf(table);
    const int row = grid->currentRow();
    if (row < 0) return;
    grid->setCurrentCell(row, 2);
    // The editor is moved to the other grid's viewport when the table changes.
    if (txtEntry_->parentWidget() != grid->viewport()) txtEntry_->setParent(grid->viewport());
    // Covers the percent cell of the current row and starts from the cell's text.
    const QRect cell = grid->visualRect(grid->model()->index(row, 2));
    txtEntry_->setGeometry(cell);
    txtEntry_->setText(grid->item(row, 2) ? grid->item(row, 2)->text() : QString());
    txtEntry_->show();
    // Records which grid the editor serves, for SaveReservationCell.
    entryTable_ = table;
    entryShown_ = true;
}

void frmSchoolInfo::SaveReservationCell() {
    QTableWidget* grid = gridOf(entryTable_);
    const int row = grid->currentRow();
    if (row < 0 || !grid->item(row, 2)) return;
    try {
        // The key from column 0, the cell's text and the typed text go to SavePercentage. Only a
        // returned text replaces the cell; without one the cell is left alone.
        if (const auto shown = SavePercentage(app_.db(), entryTable_, grid->item(row, 0)->text(),
                                              grid->item(row, 2)->text(), txtEntry_->text()))
            grid->item(row, 2)->setText(*shown);
    } catch (const SettingsError& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, e.title(), this);
        // After a refused or failed save, focus goes back to the editor, and the row and editor
        // stay where they were.
        txtEntry_->setFocus();
        return;
    } catch (const db::Error& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Reservation"), this);
        txtEntry_->setFocus();
        return;
    }
    // After a save the next row becomes current; on the last row the current row stays.
    if (row + 1 < grid->rowCount()) grid->setCurrentCell(row + 1, 2);
    placeEntry(entryTable_);
    // Focus returns to the grid, so the next key is routed through eventFilter.
    grid->setFocus();
}

bool frmSchoolInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgSchoolLogo_ && event->type() == QEvent::MouseButtonDblClick) {
        imgSchoolLogo_DblClick();
        return true;
    }
    if (watched == lstSchemes_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        lstSchemes_Delete();
        return true;
    }
    if ((watched == gdCategory_ || watched == gdReservation_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const PercentTable table = watched == gdCategory_ ? PercentTable::Category : PercentTable::Reservation;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            QTableWidget* grid = gridOf(table);
            // Up and Down move within the percent column. At either end the row stays, and the
            // editor is placed again.
            const int row = grid->currentRow() + (key->key() == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < grid->rowCount()) grid->setCurrentCell(row, 2);
            placeEntry(table);
            return true;
        }
        // Enter left unhandled by the editor comes up to the grid: it has been dealt with.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
        // Keys without text, such as function keys, and any key while no editor is shown, go to
        // the grid as usual.
        if (!entryShown_ || key->text().isEmpty()) return false;
        // Any other key goes to the editor, which takes digits only.
        txtEntry_->setFocus();
        // The same event is handed to the editor, whose validator drops anything but digits.
        txtEntry_->event(event);
        return true;
    }
    if (watched == gdHeads_ && event->type() == QEvent::KeyPress) return feeHeadKeyPress(static_cast<QKeyEvent*>(event));
    if (watched == gdFee_ && event->type() == QEvent::KeyPress) return feeCodeKeyPress(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// ---- save and close ----

void frmSchoolInfo::cmdSave_Click() {
    SchoolInfoChanges c;
    c.details.composite = chkComposit_->isChecked();
    c.details.areaIndex = lstArea_->currentIndex();
    // A list with no choice is saved as 0.
    c.details.collegeType = std::max(0, lstCollegeType_->currentIndex());
    c.details.educationType = std::max(0, lstEduType_->currentIndex());
    c.details.nameK = txtHesaru_->text();
    c.details.placeK = txtSthala_->text();
    // Several-line texts are saved with CR LF line breaks.
    c.details.addressK = txtVilasa_->textCrLf();
    c.details.address = txtAddress_->textCrLf();
    c.details.taluk = txtTaluk_->text();
    c.details.district = txtDistrict_->text();
    c.details.state = txtState_->text();
    c.details.pin = txtPinCode_->text();
    c.details.phone = txtPhone_->text();
    c.details.fax = txtFax_->text();
    c.details.mobile = txtMobile_->text();
    c.details.email = txtEmail_->text();
    // Runs the address check first, because focus may still be in the gateway box. Entry 0 then
    // holds the normalised address, or the box is put back.
    lstSMSGateway_LostFocus();
    c.sms.gatewayIndex = lstSMSGateway_->currentIndex();
    // The address is always taken from entry 0, whichever entry is chosen.
    c.sms.gatewayAddress = lstSMSGateway_->itemText(0);
    c.sms.user = txtSMSuid_->text();
    c.sms.password = txtSMSpwd_->text();
    c.sms.footer = txtSMSFooter_->textCrLf();
    c.options.askPhoto = chkAskPhoto_->isChecked();
    c.options.backupPhoto = chkBackupPhoto_->isChecked();
    // An empty year is passed when no year is chosen.
    c.year = lstAccYear_->currentIndex() >= 0 ? lstAccYear_->currentText() : QString();
    c.yearFields = yearFields();
    c.logoFile = logoFile_;
    // Courses and fee codes are sent only when changed, and otherwise left empty.
    if (schemes_.changed()) c.schemes = schemes_.rows();
    if (feeCodesChanged_) c.feeCodes = feeCodeRows();

    SaveResult result;
    try {
        // Only SettingsError is caught here. The window stays open so the shown fault can be
        // corrected.
        result = SaveSchoolInfo(app_, c);
    } catch (const SettingsError& e) {
        ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, e.title(), this);
        return;
    }
    // Each warning gets its own message, then the new title is sent and the window closes.
    for (const QString& warning : result.warnings)
        ui::msgBox(warning, ui::Buttons::Ok, ui::Icon::Exclamation, ui::kAppTitle, this);
    emit mainTitleChanged(result.mainTitle);
    close();
}

void frmSchoolInfo::lstSMSGateway_LostFocus() {
    // The message box takes focus, which can fire editingFinished again; this flag stops that
    // nested check.
    if (checkingGateway_) return;
    const QString previous = lstSMSGateway_->itemText(0);
    const QString typed = NormalisedSmsGatewayAddress(lstSMSGateway_->currentText());
    // An unchanged address is left as it is.
    if (typed == previous) return;
    // Nothing typed into a list where no entry is chosen leaves it so.
    if (typed.isEmpty() && lstSMSGateway_->currentIndex() < 0) return;
    if (!IsSmsGatewayAddress(typed)) {
        checkingGateway_ = true;
        ui::msgBox(QStringLiteral("The SMS Gateway must be a web address beginning with http:// or https:// and "
                                  "naming the gateway's host, for example ") +
                       QString::fromLatin1(SmsGatewayExample),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("SMS Gateway"), this);
        // An invalid address is put back: to blank when no entry is chosen, otherwise to the
        // previous address.
        lstSMSGateway_->setEditText(lstSMSGateway_->currentIndex() < 0 ? QString() : previous);
        checkingGateway_ = false;
        return;
    }
    // A valid address goes into entry 0, which becomes chosen, and the box shows it.
    lstSMSGateway_->setItemText(0, typed);
    lstSMSGateway_->setCurrentIndex(0);
    lstSMSGateway_->setEditText(typed);
}

void frmSchoolInfo::closeEvent(QCloseEvent* event) {
    // The close box while a request runs stops the request, which then writes nothing; the
    // window stays until the download has ended.
    if (requestRunning_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    try {
        // Runs on each accepted close, from Close and Save alike. A read failure is reported, but
        // the window still closes.
        ReopenYearInfo(app_);
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("The row of the academic year could not be read again:\r\n") + e.message(),
                   ui::Buttons::Ok, ui::Icon::Exclamation, ui::kAppTitle, this);
    }
    event->accept();
}

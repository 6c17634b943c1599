/*
 * Builds a window of choices for a class's key list or address labels, then shows the chosen
 * report in its own report pane. The constructor lays out the widgets and fills the course,
 * activity and caste lists from the database. Picking a course or a register refills the classes
 * and subject combinations. Show picks the template by the window caption, sets its parameters and
 * a selection formula built from the choices, and swaps the choices for the pane. Pressing the
 * button again, now labelled Back, swaps them back. While the key list is laid out, two section
 * handlers put the logo into page headers and each student's photo into detail sections.
 */
#include "classlists/frmRepKeyList.h"

#include "classlists/ClassLists.h"
#include "classlists/KeyListReports.h"
#include "classlists/NamedControls.h"
#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/report/ReportError.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString kKeyListCaption = QStringLiteral("Key List");
const QString kAddressLabelsCaption = QStringLiteral("Address Labels");
const QString kActivityTip = QStringLiteral("Show the candidates who participate in specified event");

// The parent owns the box, and its object name is the Latin-1 text of name.
QCheckBox* reportBox(const QString& caption, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Labels are named by their index, Label1_0 to Label1_7, whatever parent they get.
QLabel* reportLabel(const QString& caption, int index, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("Label1_%1").arg(index));
    return label;
}

}  // namespace

// The layout must exist before load fills its lists. The report opening is given the program
// folder and the Kannada font name here, once for the window's life.
frmRepKeyList::frmRepKeyList(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), opening_(app, paths::programFolder(), kannada::fontName()) {
    setObjectName(QStringLiteral("frmRepKeyList"));
    setWindowTitle(kKeyListCaption);
    // Closing deletes the window and, with it, every child widget and the report opening.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    load();
}

void frmRepKeyList::buildLayout() {
    choices_ = new QGroupBox(this);
    choices_->setObjectName(QStringLiteral("fraChoices"));
    lstRegister_ = classlists::NamedList("lstRegister", 19, choices_);
    lstRegister_->addItems({QStringLiteral("Regular Admission"), QStringLiteral("External Admission")});
    // Index -1 leaves no register chosen, and lstCourse_Click passes that -1 on to ReportClasses.
    lstRegister_->setCurrentIndex(-1);
    lstCourse_ = classlists::NamedList("lstCourse", 14, choices_);
    lstClass_ = classlists::NamedList("lstClass", 8, choices_);
    lstScheme_ = classlists::NamedList("lstScheme", 24, choices_);
    lstScheme_->setToolTip(QStringLiteral("Subject Combinations"));
    chkAddress_ = reportBox(QStringLiteral("Address"), "chkAddress", choices_);
    chkPhoto_ = reportBox(QStringLiteral("Photo"), "chkPhoto", choices_);
    chkPhoto_->setToolTip(QStringLiteral("Show Students photo"));
    // Photo can only be ticked while Address is ticked; the toggled connection at the end of
    // buildLayout switches it.
    chkPhoto_->setEnabled(false);
    chkSupply_ = reportBox(QStringLiteral("Supply Candidates"), "chkSupply", choices_);
    chkSupply_->setToolTip(QStringLiteral("Candidates appearing for Supplimentry Exams"));

    auto* Frame1 = new QGroupBox(QStringLiteral("Filter "), choices_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkPH_ = reportBox(QStringLiteral("&Physically Handicap"), "chkPH", Frame1);
    chkPH_->setEnabled(false);
    lstExtra_ = classlists::NamedList("lstExtra", 16, Frame1);
    lstExtra_->setToolTip(kActivityTip);
    lstCaste_ = classlists::NamedList("lstCaste", 16, Frame1);
    lstCategory_ = classlists::NamedList("lstCategory", 10, Frame1);
    lstCategory_->addItems({QStringLiteral("None"), QStringLiteral("SC"), QStringLiteral("ST"), QStringLiteral("I"),
                            QStringLiteral("IIA"), QStringLiteral("IIB"), QStringLiteral("IIIA"), QStringLiteral("IIIB"),
                            QStringLiteral("General")});
    // No category is chosen at first; selection ignores both this and index 0 ("None").
    lstCategory_->setCurrentIndex(-1);
    QLabel* labels[8] = {reportLabel(QStringLiteral("Register"), 0, choices_),
                         reportLabel(QStringLiteral("Course"), 1, choices_),
                         reportLabel(QStringLiteral("Class/ Year"), 2, choices_),
                         reportLabel(QStringLiteral("Combination"), 3, choices_),
                         reportLabel(QStringLiteral("Show"), 4, choices_),
                         reportLabel(QStringLiteral("&Extra Curicular Activities"), 5, Frame1),
                         reportLabel(QStringLiteral("Caste"), 6, Frame1),
                         reportLabel(QStringLiteral("Category"), 7, Frame1)};
    // The activity tip is shared by all three filter labels, not only the activity one.
    for (int i = 5; i < 8; ++i) labels[i]->setToolTip(kActivityTip);
    // The buddy lets the &E mnemonic of the label move focus to the activity list.
    labels[5]->setBuddy(lstExtra_);

    auto* filters = new QGridLayout(Frame1);
    filters->addWidget(chkPH_, 0, 0, 1, 2);
    filters->addWidget(labels[5], 1, 0);
    filters->addWidget(lstExtra_, 1, 1);
    filters->addWidget(labels[6], 2, 0);
    filters->addWidget(lstCaste_, 2, 1);
    filters->addWidget(labels[7], 3, 0);
    filters->addWidget(lstCategory_, 3, 1);

    auto* grid = new QGridLayout(choices_);
    grid->addWidget(labels[0], 0, 0);
    grid->addWidget(lstRegister_, 0, 1);
    grid->addWidget(labels[1], 1, 0);
    grid->addWidget(lstCourse_, 1, 1);
    grid->addWidget(labels[2], 2, 0);
    grid->addWidget(lstClass_, 2, 1, Qt::AlignLeft);
    grid->addWidget(labels[3], 3, 0);
    grid->addWidget(lstScheme_, 3, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(chkAddress_);
    boxes->addWidget(chkPhoto_);
    boxes->addWidget(chkSupply_);
    boxes->addStretch();
    grid->addWidget(labels[4], 4, 0);
    grid->addLayout(boxes, 4, 1);
    // The filter frame spans all five rows of the choices, in a third column.
    grid->addWidget(Frame1, 0, 2, 5, 1);

    // The pane stays hidden until showReport swaps it in for the choices.
    pane_ = new ReportPane(app_, opening_, this, true);
    pane_->hide();

    cmdShow_ = new QPushButton(QStringLiteral("Show"), this);
    cmdShow_->setObjectName(QStringLiteral("cmdShow"));
    // Neither button becomes the default button when it takes focus.
    cmdShow_->setAutoDefault(false);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setAutoDefault(false);
    // One button serves both directions: cmdShow_Click reads its label to decide between Show and
    // Back.
    connect(cmdShow_, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);

    auto* bar = new QMenuBar(this);
    QMenu* mnuPrint = bar->addMenu(QStringLiteral("Options"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuSettings_ = mnuPrint->addAction(QStringLiteral("Printer Settings"), this, [this] { mnuSettings_Click(); });
    mnuSettings_->setObjectName(QStringLiteral("mnuSettings"));
    mnuExport_ = mnuPrint->addAction(QStringLiteral("Export"), this, [this] { mnuExport_Click(); });
    mnuExport_->setObjectName(QStringLiteral("mnuExport"));
    mnuPrint->addAction(QStringLiteral("Exit"), this, &QWidget::close)->setObjectName(QStringLiteral("mnuExit"));
    // Nothing to set up or export before a report has been shown.
    mnuSettings_->setEnabled(false);
    mnuExport_->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdShow_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(choices_);
    layout->addWidget(pane_, 1);
    layout->addLayout(buttons);

    // Both course and register feed ReportClasses, so a change to either one refills the classes.
    connect(lstCourse_, &QComboBox::currentIndexChanged, this, [this] { lstCourse_Click(); });
    connect(lstRegister_, &QComboBox::currentIndexChanged, this, [this] { lstCourse_Click(); });
    // Clearing Address disables Photo but leaves its tick as it was.
    connect(chkAddress_, &QCheckBox::toggled, this, [this](bool on) { chkPhoto_->setEnabled(on); });
}

// A db::Error stops the filling where it happened, and it is reported; the enabling and selection
// below run either way.
void frmRepKeyList::load() {
    bReportShown_ = false;
    try {
        {
            // Without the blocker, adding the first course would make it current and run
            // lstCourse_Click before the lists were complete.
            const QSignalBlocker quiet(lstCourse_);
            // The item data is the course number, which is read back with currentData().toInt().
            for (const classlists::Course& c : classlists::Courses(app_.db())) lstCourse_->addItem(c.title, c.number);
            lstCourse_->setCurrentIndex(-1);
        }
        // "-" at index 0 stands for no activity filter, because selection only reads an index
        // above 0.
        lstExtra_->addItem(QStringLiteral("-"));
        db::Statement extra =
            app_.db().prepare(QStringLiteral("SELECT DISTINCT Extra FROM Students WHERE Extra IS NOT NULL ORDER BY Extra"));
        while (extra.step()) lstExtra_->addItem(extra.text(0));
        // "None" at index 0 likewise means no caste filter.
        lstCaste_->addItem(QStringLiteral("None"));
        db::Statement caste =
            app_.db().prepare(QStringLiteral("SELECT DISTINCT Caste FROM Students WHERE Caste IS NOT NULL ORDER BY Caste"));
        while (caste.step()) lstCaste_->addItem(caste.text(0));
    } catch (const db::Error& e) {
        ui::warn(QStringLiteral("The lists could not be read.\n") + e.message(), windowTitle(), this);
    }
    // A count of 1 means only "-" is present, so there is no activity to choose and the list is
    // disabled.
    lstExtra_->setEnabled(lstExtra_->count() > 1);
    lstExtra_->setCurrentIndex(lstExtra_->count() > 1 ? 0 : -1);
    lstCaste_->setCurrentIndex(-1);
    // The window is fixed to its layout's hint; showReport lifts the limits again.
    setFixedSize(sizeHint());
}

void frmRepKeyList::lstCourse_Click() {
    // Nothing is refilled until a course is chosen; a register change before that does nothing.
    if (lstCourse_->currentIndex() < 0) return;
    const int course = lstCourse_->currentData().toInt();
    lstClass_->clear();
    lstScheme_->clear();
    try {
        // No register chosen finds no class.
        lstClass_->addItems(classlists::ReportClasses(app_.db(), course, lstRegister_->currentIndex(), app_.gAcademicYear));
    } catch (const db::Error& e) {
        ui::warn(QStringLiteral("The classes could not be read.\n") + e.message(), windowTitle(), this);
    }
    // With no class found, the combinations keep only "All" and nothing is selected.
    if (lstClass_->count() > 0) lstClass_->setCurrentIndex(0);
    // "All" always comes first, with the SubjectKind::All value as its data, so selection can cast
    // the data back to a kind.
    lstScheme_->addItem(QStringLiteral("All"), static_cast<int>(classlists::SubjectKind::All));
    if (lstClass_->currentIndex() >= 0) {
        // Subjects depend on the class, so they are only added once a class is current.
        FillSubjectFilter(course, lstClass_->currentText());
        lstScheme_->setCurrentIndex(0);
    }
}

void frmRepKeyList::FillSubjectFilter(int course, const QString& classCode) {
    try {
        for (const classlists::SubjectItem& item :
             classlists::SubjectFilterItems(app_.db(), course, classCode, app_.gAcademicYear))
            lstScheme_->addItem(item.text, static_cast<int>(item.kind));
    } catch (const db::Error& e) {
        ui::warn(QStringLiteral("The subjects could not be read.\n") + e.message(), windowTitle(), this);
    }
}

void frmRepKeyList::cmdShow_Click() {
    // Without a course and a class, neither Show nor Back does anything.
    if (lstCourse_->currentIndex() < 0 || lstClass_->currentIndex() < 0) return;
    // The hooks are off unless ShowKeyListReport turns them on, so the address-label report gets
    // no logo or photo handling.
    logoHooked_ = photoHooked_ = false;
    if (cmdShow_->text() == u"Show") {
        // The caption chooses the report; any other caption shows nothing, and the label stays
        // Show.
        if (windowTitle() == kKeyListCaption) ShowKeyListReport();
        else if (windowTitle() == kAddressLabelsCaption) ShowAddressLabelReport();
        // A template that failed to open leaves bReportShown_ false, so the label stays Show.
        if (bReportShown_) cmdShow_->setText(QStringLiteral("Back"));
        return;
    }
    // Back path: the choices return, the window is restored to normal size and fixed to its hint
    // again.
    bReportShown_ = false;
    pane_->hide();
    choices_->show();
    cmdShow_->setText(QStringLiteral("Show"));
    // Inside an MDI subwindow it is the frame that is restored; a top-level window restores
    // itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showNormal();
    else if (isWindow()) showNormal();
    setFixedSize(sizeHint());
}

// Gathers the choices for the formula builders. A filter left at index 0 or at no choice stays
// unset in the selection.
classlists::KeyListSelection frmRepKeyList::selection() const {
    classlists::KeyListSelection s;
    s.course = lstCourse_->currentData().toInt();
    s.classCode = lstClass_->currentText();
    s.academicYear = app_.gAcademicYear;
    if (lstScheme_->currentIndex() >= 0) {
        s.subjectKind = static_cast<classlists::SubjectKind>(lstScheme_->currentData().toInt());
        s.subjectText = lstScheme_->currentText();
    }
    s.supply = chkSupply_->isChecked();
    if (lstExtra_->currentIndex() > 0) s.extra = lstExtra_->currentText();
    if (lstCaste_->currentIndex() > 0) s.caste = lstCaste_->currentText();
    if (lstCategory_->currentIndex() > 0) s.category = lstCategory_->currentText();
    return s;
}

// Any exception from opening is told through DescribeReportFailure and gives false. The printer
// defaults and the logon are only applied to a template that opened.
bool frmRepKeyList::openTemplate(const QString& name) {
    try {
        opening_.openTemplate(name);
    } catch (const std::exception& e) {
        ui::warn(DescribeReportFailure(e), windowTitle(), this);
        return false;
    }
    opening_.applyPrinterDefaults(name);
    opening_.logOn();
    return true;
}

// A failure is only told; the caller goes on to show the report anyway.
void frmRepKeyList::setFormula(const QString& formula) {
    try {
        opening_.setSelectionFormula(formula);
    } catch (const std::exception& e) {
        ui::warn(DescribeReportFailure(e), windowTitle(), this);
    }
}

// The picture finder is emptied before each layout.
void frmRepKeyList::showReport() {
    photos_.clear();
    bReportShown_ = true;
    mnuSettings_->setEnabled(true);
    mnuExport_->setEnabled(true);
    choices_->hide();
    // load and Back fixed the size, so the limits are lifted here to let the window maximise.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    pane_->show();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMaximized();
    else if (isWindow()) showMaximized();
    // The report is viewed last, after the pane is visible and the window is maximised.
    pane_->view();
}

void frmRepKeyList::ShowKeyListReport() {
    // Address picks the address variant of the key-list template.
    const QString name = chkAddress_->isChecked() ? QStringLiteral("KeyListAddress.rpt") : QStringLiteral("Keylist.rpt");
    if (!openTemplate(name)) return;
    // The key list always gets the logo; the photo hook follows the Photo tick.
    logoHooked_ = true;
    // Photo stays ticked when Address is cleared after it: the photo hook goes with the tick.
    photoHooked_ = chkPhoto_->isChecked();
    // Sections are told apart by name: "PH" goes to the logo handler and "D" to the photo handler.
    opening_.report()->setFormatHandler([this](report::SectionFormat& s) {
        if (logoHooked_ && s.name() == u"PH") oSectionHeader_format(s);
        if (photoHooked_ && s.name() == u"D") oSection_format(s);
    });
    const classlists::KeyListSelection s = selection();
    opening_.setParameter(QStringLiteral("AccYear"), app_.gAcademicYear);
    // The Class parameter combines the class code with the course title.
    opening_.setParameter(QStringLiteral("Class"), classlists::ClassParameter(s.classCode, lstCourse_->currentText()));
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    opening_.setParameter(QStringLiteral("Address"), app_.gCollegeAddress);
    opening_.setParameter(QStringLiteral("Razuvo"), app_.gCollegeName);
    opening_.setParameter(QStringLiteral("Comb"), lstScheme_->currentText());
    setFormula(classlists::KeyListFormula(s));
    showReport();
}

void frmRepKeyList::ShowAddressLabelReport() {
    const QString name = QStringLiteral("AddressLabel.rpt");
    if (!openTemplate(name)) return;
    // Address labels also pass the activity text to the formula, and only the cod parameter is
    // set.
    setFormula(classlists::AddressLabelFormula(selection(), lstExtra_->currentText()));
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    showReport();
}

// Runs for each page header. No LOGO object, one that is not a picture, no file found, or an
// unreadable image each give a message and leave the logo unchanged.
void frmRepKeyList::oSectionHeader_format(report::SectionFormat& s) {
    report::ReportObject* logo = s.find(QStringLiteral("LOGO"));
    const QString file = FindIgnoringCase(app_.gDataFolder + QStringLiteral("/LOGO.JPG"));
    if (!logo || logo->kind() != report::kPicture || file.isEmpty() || !QImageReader(file).canRead()) {
        ui::inform(QStringLiteral("<#7528>"), QStringLiteral("Report"), this);
        return;
    }
    logo->setPicture(file);
}

// Reads the StudentID and AdmitDate field values of the detail section. The year of the admit date
// chooses the photo folder, and the id chooses the file name. A section lacking both fields keeps
// id 0 and year 0 and still looks for a photo.
void frmRepKeyList::oSection_format(report::SectionFormat& s) {
    qint64 studentId = 0;
    int admitYear = 0;
    bool readable = true;
    for (int i = 0; i < s.objectCount(); ++i) {
        report::ReportObject& o = s.object(i);
        if (o.kind() != report::kField) continue;
        const QString field = o.fieldName();
        if (field == u"StudentID") {
            bool ok = false;
            studentId = o.value().toLongLong(&ok);
            // The id must be non-null, an integer and within 0..2147483647. For example, "-5" or
            // "3000000000" marks the record unreadable.
            if (o.value().isNull() || !ok || studentId < 0 || studentId > std::numeric_limits<qint32>::max())
                readable = false;
        } else if (field == u"AdmitDate") {
            const QDate d = report::parseFormulaDate(o.value().toString());
            if (!d.isValid()) readable = false;
            else admitYear = d.year();
        }
    }
    report::ReportObject* photo = s.find(QStringLiteral("StdPhoto"));
    if (!photo || photo->kind() != report::kPicture) readable = false;
    QString found;
    if (readable) {
        const QString folder = pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, admitYear);
        found = photos_.find(folder, pictures::PhotoFileName(studentId));
        // A file that is found but cannot be read as an image counts as a failure; a file that is
        // not found does not.
        if (!found.isEmpty() && !QImageReader(found).canRead()) readable = false;
    }
    if (!readable) {
        ui::inform(QStringLiteral("<#7515>Error Loading fields"), QStringLiteral("Student Photo"), this);
        return;
    }
    // A missing photo is no failure: the picture is emptied.
    if (found.isEmpty()) photo->clearPicture();
    else photo->setPicture(found);
}

// Does nothing while no template is open.
void frmRepKeyList::mnuSettings_Click() {
    if (opening_.isOpen()) pane_->printerSettings();
}

void frmRepKeyList::mnuExport_Click() {
    if (opening_.isOpen()) pane_->exportReport();
}

// Callers get the window as a plain QWidget; it deletes itself on close.
QWidget* MakeRepKeyListWindow(AppState& app, QWidget* parent) { return new frmRepKeyList(app, parent); }

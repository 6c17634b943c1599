/*
 * Builds the student reports window. Its left side chooses a course and an admission type and
 * finds students in one of three ways: by admission year, by class key list or by a typed search.
 * It also holds the result list and the report commands. Its right side stacks the student's
 * details over a report viewer. A list choice sets SelectedSid, and a half-second single-shot
 * timer or a double click then loads details, pictures and marks. Reports open through the shared
 * oReport and show in Crystal. Database steps run inside guarded, and showingMessage_ is raised
 * around each message box so the list's focus handler does not reselect.
 */
#include "records/frmDetail.h"

#include "admission/StudentOpeners.h"
#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "common/PictureFiles.h"
#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/report/ReportError.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Beep.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "records/ProgressCard.h"
#include "records/ProvisionalCard.h"
#include "records/StudentCertificates.h"
#include "records/frmTCIssueReg.h"
#include "records/StudentPanel.h"
#include "records/StudentReports.h"
#include "reports/ReportOpening.h"
#include "reports/ReportPane.h"
#include "shell/Background.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The smallest outer size of the window, in twips.
constexpr int kMinWidthTwips = 3855;
constexpr int kMinHeightTwips = 8325;
// Fixed width of the left column in twips, turned into pixels the same way as the minimum size.
constexpr int kLeftWidthTwips = 4800;

// Makes a caption whose object name lets load find it later and give it the language's font.
QLabel* captionLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Sets the object name and hands the widget back, so it can be created, named and stored in one
// expression.
template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A choice made by the window's code runs the same handler as the user's.
void chooseEntry(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    // setCurrentIndex alone never emits activated, which Qt raises only for user choices, so this
    // emit is what makes the connected handler run.
    emit box->activated(index);
}

}  // namespace

// oReport is made in the initializer list because buildRight hands it to the viewer, and both
// sides are built before load fills their lists.
frmDetail::frmDetail(AppState& app, QWidget* parent)
    : QWidget(parent),
      app_(app),
      oReport(std::make_unique<ReportOpening>(app, paths::programFolder(), kannada::fontName())) {
    setObjectName(QStringLiteral("frmDetail"));
    setWindowTitle(QStringLiteral("Student Reports"));
    // The twips are divided as integers, so fractions of a pixel are dropped.
    setMinimumSize(kMinWidthTwips / kTwipsPerPixel, kMinHeightTwips / kTwipsPerPixel);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    left->setFixedWidth(kLeftWidthTwips / kTwipsPerPixel);
    buildLeft(left);
    right_ = new QStackedWidget(this);
    buildRight(right_);
    layout->addWidget(left);
    layout->addWidget(right_, 1);
    resize(900, 640);

    // The timer delays the details so that a quick run of selections by keys or clicks loads them
    // once, 500 ms after the last one; start restarts a timer that is already running.
    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    tmrRefresh->setSingleShot(true);
    tmrRefresh->setInterval(500);
    connect(tmrRefresh, &QTimer::timeout, this, &frmDetail::ShowStudentInfo);
    // A failure while filling the lists shows a warning instead of leaving the constructor with an
    // exception.
    guarded([this] { load(); });
}

frmDetail::~frmDetail() = default;

// Lays out the finding side from top to bottom and connects its lists through activated only, so
// index changes made in code run no handler unless they go through chooseEntry.
void frmDetail::buildLeft(QWidget* side) {
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(captionLabel("lblCourse", QStringLiteral("Course"), side));
    lstCourse = named(new QComboBox(side), QStringLiteral("lstCourse"));
    v->addWidget(lstCourse);
    v->addWidget(captionLabel("lblExternal", QStringLiteral("Admission Type"), side));
    lstExt = named(new QComboBox(side), QStringLiteral("lstExt"));
    lstExt->addItems({QStringLiteral("Regular"), QStringLiteral("External ")});
    // No admission type is chosen until load picks the first entry; ext counts an unchosen box as
    // 0.
    lstExt->setCurrentIndex(-1);
    v->addWidget(lstExt);
    auto* modes = new QHBoxLayout;
    const char* captions[] = {"Admission Reg", "Key List", "Search"};
    const char* tips[] = {"Admission Register", "Student Key list", "Search Directly"};
    for (int i = 0; i < 3; ++i) {
        optRegister[i] = named(new QRadioButton(QString::fromLatin1(captions[i]), side), QStringLiteral("optRegister_%1").arg(i));
        optRegister[i]->setToolTip(QString::fromLatin1(tips[i]));
        modes->addWidget(optRegister[i]);
        // Each button passes its own index, and onMode sets the matching list enables.
        connect(optRegister[i], &QRadioButton::clicked, this, [this, i] { onMode(i); });
    }
    // The admission register is the starting mode, which matches lstAdmReg enabled and lstClass
    // disabled.
    optRegister[0]->setChecked(true);
    v->addLayout(modes);
    lstAdmReg = named(new QComboBox(side), QStringLiteral("lstAdmReg"));
    lstClass = named(new QComboBox(side), QStringLiteral("lstClass"));
    lstClass->setEnabled(false);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lstAdmReg);
    lists->addWidget(lstClass);
    v->addLayout(lists);
    lstFilter = named(new QComboBox(side), QStringLiteral("lstFilter"));
    v->addWidget(lstFilter);
    txtSearch = named(new QLineEdit(side), QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("Enter Search string (Use % as wildcard)"));
    // Enter in the search box is taken in eventFilter.
    txtSearch->installEventFilter(this);
    v->addWidget(txtSearch);
    lstSrcKeyList = named(new QTreeWidget(side), QStringLiteral("lstSrcKeyList"));
    lstSrcKeyList->setRootIsDecorated(false);
    lstSrcKeyList->setHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("Name"), QStringLiteral("Father"),
                                    QStringLiteral("Admit No")});
    lstSrcKeyList->header()->setSectionsClickable(true);
    const int widths[] = {50, 110, 90, 60};
    for (int c = 0; c < 4; ++c) lstSrcKeyList->setColumnWidth(c, widths[c]);
    lstSrcKeyList->installEventFilter(this);
    // The viewport is watched as well because mouse releases land on it, not on the tree itself.
    lstSrcKeyList->viewport()->installEventFilter(this);
    v->addWidget(lstSrcKeyList, 1);
    auto* frame = named(new QGroupBox(side), QStringLiteral("fraContainer"));
    buildCommands(frame);
    v->addWidget(frame);

    connect(lstCourse, &QComboBox::activated, this, &frmDetail::onCourse);
    connect(lstExt, &QComboBox::activated, this, &frmDetail::onRegister);
    connect(lstAdmReg, &QComboBox::activated, this, &frmDetail::onYear);
    connect(lstClass, &QComboBox::activated, this, &frmDetail::onClass);
    connect(lstSrcKeyList->header(), &QHeaderView::sectionClicked, this, &frmDetail::onHeader);
    // A double click selects and shows the details at once instead of waiting for the timer, and
    // it enables Show.
    connect(lstSrcKeyList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (lstSrcKeyList->topLevelItemCount() == 0) return;
        SelectStudent();
        cmdShow->setEnabled(true);
        ShowStudentInfo();
    });
}

// Lays out the report chooser, the exam chooser and the buttons in a grid of five rows by three
// columns; every button except Close starts disabled.
void frmDetail::buildCommands(QWidget* frame) {
    auto* g = new QGridLayout(frame);
    lstReport = named(new QComboBox(frame), QStringLiteral("lstReport"));
    lstReport->addItems({QStringLiteral("Basic Information"), QStringLiteral("Progress Card"),
                         QStringLiteral("Provisional Marks Card"), QStringLiteral("Rural Certificate"),
                         QStringLiteral("Charecter Certificate"), QStringLiteral("Study/ Date of Birth")});
    cmdShow = named(new QPushButton(QStringLiteral(">>>"), frame), QStringLiteral("cmdShow"));
    lstItem = named(new QComboBox(frame), QStringLiteral("lstItem"));
    const char* exams[] = {"First Test", "Mid Term Exam", "Second Test", "Preperatory Exam", "Final Exam",
                           "Supplimentry Exam"};
    // Each exam's data is its position counted from 1, so First Test holds 1 and the last entry
    // holds 6; the reports read this data, not the index.
    for (int i = 0; i < 6; ++i) lstItem->addItem(QString::fromLatin1(exams[i]), i + 1);
    lstItem->setCurrentIndex(-1);
    chkEngRep = named(new QCheckBox(QStringLiteral("Show Report in English"), frame), QStringLiteral("chkEngRep"));
    cmdSettings = named(new QPushButton(QStringLiteral("&Settings"), frame), QStringLiteral("cmdSettings"));
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), frame), QStringLiteral("cmdPrint"));
    cmdPay = named(new QPushButton(QStringLiteral("Pay Fee"), frame), QStringLiteral("cmdPay"));
    cmdAdmDetails = named(new QPushButton(QStringLiteral("Details"), frame), QStringLiteral("cmdAdmDetails"));
    cmdTCReg = named(new QPushButton(QStringLiteral("TC Issue"), frame), QStringLiteral("cmdTCReg"));
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), frame), QStringLiteral("cmdClose"));
    g->addWidget(lstReport, 0, 0, 1, 2);
    g->addWidget(cmdShow, 0, 2);
    g->addWidget(lstItem, 1, 0, 1, 3);
    g->addWidget(chkEngRep, 2, 0, 1, 3);
    g->addWidget(cmdSettings, 3, 0);
    g->addWidget(cmdPrint, 3, 1);
    g->addWidget(cmdPay, 3, 2);
    g->addWidget(cmdAdmDetails, 4, 0);
    g->addWidget(cmdTCReg, 4, 1);
    g->addWidget(cmdClose, 4, 2);
    for (QPushButton* b : {cmdShow, cmdSettings, cmdPrint, cmdPay, cmdAdmDetails, cmdTCReg}) b->setEnabled(false);

    connect(lstReport, &QComboBox::activated, this, &frmDetail::onReport);
    connect(cmdShow, &QPushButton::clicked, this, &frmDetail::show_);
    connect(cmdPrint, &QPushButton::clicked, this, &frmDetail::print);
    connect(cmdSettings, &QPushButton::clicked, this, &frmDetail::settings);
    connect(cmdAdmDetails, &QPushButton::clicked, this, &frmDetail::details);
    connect(cmdTCReg, &QPushButton::clicked, this, [this] {
        // Does nothing while no student is chosen.
        if (SelectedSid != 0) ShowTCIssueWindow(app_, SelectedSid);
    });
    connect(cmdClose, &QPushButton::clicked, this, &frmDetail::close_);
}

// The details panel becomes page 0 of the stack and the report viewer page 1; viewerVisible,
// viewReport and close_ rely on these page numbers.
void frmDetail::buildRight(QWidget* side) {
    auto* stack = static_cast<QStackedWidget*>(side);
    auto* panel = new QWidget(stack);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);

    auto* info = named(new QGroupBox(panel), QStringLiteral("fraInfo"));
    auto* h = new QHBoxLayout(info);
    imgStudent = named(new QLabel(info), QStringLiteral("imgStudent"));
    imgSign = named(new QLabel(info), QStringLiteral("imgSign"));
    for (QLabel* img : {imgStudent, imgSign}) {
        img->setFixedSize(110, 130);
        img->setScaledContents(true);
        img->setFrameShape(QFrame::Box);
    }
    // Both pictures start at 110x130, and the signature is then cut to 45 high.
    imgSign->setFixedSize(110, 45);
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(imgStudent);
    pictures->addWidget(imgSign);
    pictures->addStretch();
    h->addLayout(pictures);
    auto* f = new QFormLayout;
    const char* labels[] = {"Name", "Father", "Mother", "Birth Date"};
    txtName = named(new QLineEdit(info), QStringLiteral("txtName"));
    txtFather = named(new QLineEdit(info), QStringLiteral("txtFather"));
    txtMother = named(new QLineEdit(info), QStringLiteral("txtMother"));
    dtpDOB = new ui::DateBox(info, QStringLiteral("dtpDOB"), ui::EarliestDate(), false);
    dtpDOB->setDisplayFormat(QStringLiteral("dd-MMMM-yyyy"));
    QWidget* fields[] = {txtName, txtFather, txtMother, dtpDOB};
    for (int i = 0; i < 4; ++i)
        f->addRow(captionLabel(QStringLiteral("lblLabel_%1").arg(i).toLatin1().constData(), QString::fromLatin1(labels[i]), info),
                  fields[i]);
    h->addLayout(f, 1);
    v->addWidget(info);

    stTab = named(new QTabWidget(panel), QStringLiteral("stTab"));
    auto* personal = new QWidget(stTab);
    auto* pf = new QFormLayout(personal);
    txtReligion = named(new QLineEdit(personal), QStringLiteral("txtReligion"));
    txtCaste = named(new QLineEdit(personal), QStringLiteral("txtCaste"));
    txtCategory = named(new QLineEdit(personal), QStringLiteral("txtCategory"));
    txtAddress = named(new QPlainTextEdit(personal), QStringLiteral("txtAddress"));
    txtPhone = named(new QLineEdit(personal), QStringLiteral("txtPhone"));
    txtEmail = named(new QLineEdit(personal), QStringLiteral("txtEmail"));
    pf->addRow(captionLabel("lblReligion", QStringLiteral("Religion"), personal), txtReligion);
    pf->addRow(captionLabel("lblCast", QStringLiteral("Cast"), personal), txtCaste);
    pf->addRow(captionLabel("lblCategory", QStringLiteral("Category"), personal), txtCategory);
    pf->addRow(captionLabel("lblAddress", QStringLiteral("Address"), personal), txtAddress);
    pf->addRow(captionLabel("lblPhone", QStringLiteral("Phone"), personal), txtPhone);
    pf->addRow(captionLabel("lblEmail", QStringLiteral("Email"), personal), txtEmail);
    stTab->addTab(personal, QStringLiteral("Personel Details"));

    auto* academic = new QWidget(stTab);
    auto* av = new QVBoxLayout(academic);
    auto* ah = new QHBoxLayout;
    ah->addWidget(new QLabel(QStringLiteral("Class Performance of"), academic));
    lstAccKey = named(new QComboBox(academic), QStringLiteral("lstAccKey"));
    ah->addWidget(lstAccKey, 1);
    av->addLayout(ah);
    lstView = named(new QTreeWidget(academic), QStringLiteral("lstView"));
    lstView->setRootIsDecorated(false);
    lstView->setHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("Subject"), QStringLiteral("Test 1"),
                              QStringLiteral("Test 2"), QStringLiteral("Mid Term"), QStringLiteral("Test 3"),
                              QStringLiteral("Test 4"), QStringLiteral("Final Exam"), QStringLiteral("Supplimentry Exam")});
    // Each heading whole, the last one too.
    lstView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstView->header()->setStretchLastSection(false);
    av->addWidget(lstView, 1);
    stTab->addTab(academic, QStringLiteral("Academic"));
    // Choosing a year in the Academic tab reloads the marks table for that year.
    connect(lstAccKey, &QComboBox::activated, this, &frmDetail::ShowYearMarks);

    auto* fees = new QWidget(stTab);
    auto* fv = new QVBoxLayout(fees);
    auto* fh = new QHBoxLayout;
    fh->addWidget(new QLabel(QStringLiteral("Fee Code"), fees));
    lstFeeCode = named(new QComboBox(fees), QStringLiteral("lstFeeCode"));
    fh->addWidget(lstFeeCode, 1);
    fv->addLayout(fh);
    lstFee = named(new QTreeWidget(fees), QStringLiteral("lstFee"));
    fv->addWidget(lstFee, 1);
    stTab->addTab(fees, QStringLiteral("Fee Details"));

    auto* remarks = new QWidget(stTab);
    auto* rv = new QVBoxLayout(remarks);
    rtMemo = named(new QTextEdit(remarks), QStringLiteral("rtMemo"));
    rv->addWidget(rtMemo);
    stTab->addTab(remarks, QStringLiteral("Remarks"));
    v->addWidget(stTab, 1);

    // The viewer shares the window's report opener, so it displays and prints whatever the last
    // Show command opened.
    Crystal = named(new ReportPane(app_, *oReport, stack), QStringLiteral("Crystal"));
    stack->addWidget(panel);
    stack->addWidget(Crystal);
    stack->setCurrentIndex(0);
}

// Runs one step and returns whether it finished. On a std::exception it restores the override
// cursor, shows the described failure and returns false. Other exception types pass through.
bool frmDetail::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        showingMessage_ = true;
        ui::warn(DescribeReportFailure(e), ui::kAppTitle, this);
        showingMessage_ = false;
        return false;
    }
}

// The admission type is chosen before the courses so that handlers run by chooseEntry see a type.
// When the course is chosen, lstAdmReg is still empty, so onYear returns without listing students.
void frmDetail::load() {
    db::Database& db = *app_.gCn;
    chooseEntry(lstExt, 0);
    lstFeeCode->addItems(records::FeeCodeItems(db));
    // Each course's second value is stored as item data, which course reads back.
    for (const auto& [name, sch] : records::Courses(db)) lstCourse->addItem(name, sch);
    if (lstCourse->count() > 0) chooseEntry(lstCourse, 0);
    // The listed controls get the English font; findChild gives null for a missing name, and
    // SetFont skips null.
    EnglishMode = true;
    QWidget* kannadaCapable[] = {findChild<QLabel*>(QStringLiteral("lblCourse")), txtName,
                                 findChild<QLabel*>(QStringLiteral("lblLabel_0")), findChild<QLabel*>(QStringLiteral("lblLabel_1")),
                                 findChild<QLabel*>(QStringLiteral("lblLabel_2")), findChild<QLabel*>(QStringLiteral("lblLabel_3")),
                                 txtFather, txtMother, findChild<QLabel*>(QStringLiteral("lblExternal")), txtCaste,
                                 txtCategory, txtReligion, findChild<QLabel*>(QStringLiteral("lblReligion")),
                                 findChild<QLabel*>(QStringLiteral("lblCast")), findChild<QLabel*>(QStringLiteral("lblCategory")),
                                 findChild<QLabel*>(QStringLiteral("lblAddress")), findChild<QLabel*>(QStringLiteral("lblPhone")),
                                 findChild<QLabel*>(QStringLiteral("lblEmail")), optRegister[0], optRegister[1],
                                 optRegister[2], lstFilter, txtSearch, lstSrcKeyList};
    for (QWidget* w : kannadaCapable) SetFont(w);
    lstFilter->clear();
    lstFilter->addItems({QStringLiteral("Name"), QStringLiteral("Admition Number")});
    // No filter, year or class is chosen at start, so the student list stays empty until the user
    // picks one.
    lstFilter->setCurrentIndex(-1);
    lstAdmReg->addItems(records::AdmissionYears(db, 0));
    lstAdmReg->setCurrentIndex(-1);
    lstClass->addItems(records::YearClasses(db, app_.gAcademicYear));
    lstClass->setCurrentIndex(-1);
    // Choosing the first report runs onReport, which sets whether the exam list is enabled.
    chooseEntry(lstReport, 0);
}

// Changes only the family, size and, for English, weight and style hint of the control's current
// font. EnglishMode chooses between 10 points and kannada::fontName at 12 points.
void frmDetail::SetFont(QWidget* control) {
    if (!control) return;
    QFont font = control->font();
    if (EnglishMode) {
        // Qt stands a sans-serif font in for this one.
        font.setFamily(QStringLiteral("MS Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setBold(false);
        font.setPointSize(10);
    } else {
        font.setFamily(kannada::fontName());
        font.setPointSize(12);
    }
    control->setFont(font);
}

// With no course chosen this gives no value, and callers then do nothing.
std::optional<qint32> frmDetail::course() const {
    if (lstCourse->currentIndex() < 0) return std::nullopt;
    return lstCourse->currentData().toInt();
}

// Regular is 0 and External 1; an unchosen box counts as 0.
int frmDetail::ext() const { return lstExt->currentIndex() < 0 ? 0 : lstExt->currentIndex(); }

// Falls back to the admission register when neither of the other two buttons is checked.
records::SearchMode frmDetail::mode() const {
    if (optRegister[1]->isChecked()) return records::SearchMode::KeyList;
    if (optRegister[2]->isChecked()) return records::SearchMode::Search;
    return records::SearchMode::AdmissionReg;
}

// In register mode the chosen year is listed again. In key list mode the classes are refilled and
// a lone class is chosen, which lists its students. In search mode both lists are disabled and
// Enter in txtSearch does the listing.
void frmDetail::onMode(int index) {
    optRegister[index]->setChecked(true);
    switch (index) {
    case 0:
        lstAdmReg->setEnabled(true);
        lstClass->setEnabled(false);
        onYear();
        break;
    case 1:
        guarded([this] { refillClasses(); });
        lstAdmReg->setEnabled(false);
        lstClass->setEnabled(true);
        if (lstClass->count() == 1) chooseEntry(lstClass, 0);
        break;
    default:
        lstAdmReg->setEnabled(false);
        lstClass->setEnabled(false);
        break;
    }
}

void frmDetail::refillClasses() {
    // Clearing first means the class list stays empty when no course is chosen.
    lstClass->clear();
    const std::optional<qint32> c = course();
    if (!c) return;
    lstClass->addItems(records::CourseClasses(*app_.gCn, *c, app_.gAcademicYear, ext()));
    lstClass->setCurrentIndex(-1);
}

// In register mode a course change relists the chosen year; otherwise the classes are refilled,
// and a lone class is chosen at once.
void frmDetail::onCourse() {
    if (mode() == records::SearchMode::AdmissionReg) {
        onYear();
        return;
    }
    guarded([this] { refillClasses(); });
    if (lstClass->count() == 1) chooseEntry(lstClass, 0);
}

void frmDetail::onRegister() {
    // A type change relists by year in register mode; in either other mode it goes to onClass,
    // which lists the chosen class if there is one.
    if (mode() == records::SearchMode::AdmissionReg) onYear();
    else onClass();
}

void frmDetail::onYear() {
    // Needs a chosen year and a course; the year's text is read as a number.
    if (lstAdmReg->count() == 0 || lstAdmReg->currentIndex() < 0) return;
    const std::optional<qint32> c = course();
    if (!c) return;
    guarded([&] { fillSearchList(records::YearStudents(*app_.gCn, lstAdmReg->currentText().toInt(), *c, ext())); });
}

void frmDetail::onClass() {
    // Needs a chosen class text and a course.
    if (lstClass->currentText().isEmpty()) return;
    const std::optional<qint32> c = course();
    if (!c) return;
    guarded([&] {
        fillSearchList(records::ClassStudents(*app_.gCn, app_.gAcademicYear, lstClass->currentText(), *c, ext()));
    });
}

// Puts every choice into one request and lets SearchStudents decide by the mode which fields
// matter. An unchosen filter passes -1 as the field, and an unchosen year leaves year as it was
// made.
void frmDetail::runSearch() {
    records::SearchRequest r;
    r.mode = mode();
    r.field = static_cast<records::SearchField>(lstFilter->currentIndex());
    r.text = txtSearch->text();
    if (lstAdmReg->currentIndex() >= 0) r.year = lstAdmReg->currentText().toInt();
    r.course = course();
    r.academicYear = app_.gAcademicYear;
    r.cls = lstClass->currentText();
    QVector<records::FoundStudent> found;
    records::SearchOutcome outcome = records::SearchOutcome::Ignored;
    // guarded has already shown the failure, so the search just ends.
    if (!guarded([&] { outcome = records::SearchStudents(*app_.gCn, r, found); })) return;
    // NeedYear asks for a year instead of listing; Ignored leaves the list as it was.
    if (outcome == records::SearchOutcome::NeedYear) {
        showingMessage_ = true;
        ui::inform(QStringLiteral("Choose the admission year to search in."), ui::kAppTitle, this);
        showingMessage_ = false;
        return;
    }
    if (outcome == records::SearchOutcome::Done) fillSearchList(found);
}

// The list is cleared first, so an empty result leaves it empty. The rows come from
// records::ListRows and are added in one batch with painting paused.
void frmDetail::fillSearchList(const QVector<records::FoundStudent>& found) {
    lstSrcKeyList->clear();
    if (found.isEmpty()) return;
    lstSrcKeyList->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(found.size());
    for (const records::ListRow& r : records::ListRows(found)) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, r.serial);
        item->setText(1, r.name);
        item->setText(2, r.father);
        if (r.hasAdmitNo) item->setText(3, r.admitNo);
        // Each row keeps its student id in column 0's user data, and SelectStudent reads it from
        // there.
        item->setData(0, Qt::UserRole, r.sid);
        items.push_back(item);
    }
    lstSrcKeyList->addTopLevelItems(items);
    // Once a header has been clicked, new results keep that column and direction.
    if (sorted_) {
        const int column = lstSrcKeyList->sortColumn();
        lstSrcKeyList->sortItems(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    lstSrcKeyList->setUpdatesEnabled(true);
}

void frmDetail::onHeader(int column) {
    // One direction for every column, flipped at every click.
    sortAscending_ = !sortAscending_;
    // sorted_ makes every later refill in fillSearchList apply the same sort again.
    sorted_ = true;
    lstSrcKeyList->sortItems(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Restarts the refresh timer on every call, even when the list is empty; with an empty list the
// previous SelectedSid is kept.
void frmDetail::SelectStudent() {
    tmrRefresh->start();
    if (lstSrcKeyList->topLevelItemCount() == 0) return;
    SelectedSid = 0;
    // Takes the first selected row with a nonzero id; if there is none, SelectedSid stays 0 and
    // nothing is loaded.
    for (int i = 0; i < lstSrcKeyList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstSrcKeyList->topLevelItem(i);
        if (item->isSelected() && item->data(0, Qt::UserRole).toInt() != 0) {
            SelectedSid = item->data(0, Qt::UserRole).toInt();
            break;
        }
    }
    if (SelectedSid == 0) return;
    guarded([this] {
        // In register mode the report year is the student's newest key year; in the other modes it
        // is the current academic year.
        ReportYear = mode() == records::SearchMode::AdmissionReg ? records::NewestKeyYear(*app_.gCn, SelectedSid)
                                                                 : app_.gAcademicYear;
        AdmissionYear = records::AdmissionYearOf(*app_.gCn, SelectedSid);
    });
    // Enables the commands that need a student; Pay Fee is left as it was.
    for (QPushButton* b : {cmdShow, cmdSettings, cmdPrint, cmdAdmDetails, cmdTCReg}) b->setEnabled(true);
}

void frmDetail::ShowStudentInfo() {
    // Stopping the timer first means that, after a double click, the pending timeout does not load
    // the same details a second time.
    tmrRefresh->stop();
    if (SelectedSid == 0) return;
    guarded([this] {
        const std::optional<records::StudentDetails> d =
            records::LoadStudentDetails(*app_.gCn, SelectedSid, app_.gPhotoFolder, app_.gDataFolder, QDate::currentDate());
        // When LoadStudentDetails gives no value, every field keeps what it showed.
        if (!d) return;
        txtName->setText(d->name);
        txtFather->setText(d->father);
        txtMother->setText(d->mother);
        dtpDOB->setDate(d->dob);
        txtReligion->setText(d->religion);
        txtCaste->setText(d->caste);
        txtCategory->setText(d->category);
        // Stored CR LF line ends become single newlines in the text box.
        txtAddress->setPlainText(QString(d->address).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        txtPhone->setText(d->phone);
        txtEmail->setText(d->email);
        // A code outside the list chooses nothing.
        lstFeeCode->setCurrentIndex(d->feeCodeIndex >= 0 && d->feeCodeIndex < lstFeeCode->count() ? d->feeCodeIndex : -1);
        // An empty path clears the picture instead of leaving the previous student's.
        imgStudent->setPixmap(d->photoPath.isEmpty() ? QPixmap() : QPixmap::fromImage(pictures::ReadPicture(d->photoPath)));
        imgSign->setPixmap(d->signPath.isEmpty() ? QPixmap() : QPixmap::fromImage(pictures::ReadPicture(d->signPath)));
        lstAccKey->clear();
        lstAccKey->addItems(records::KeyYearItems(*app_.gCn, SelectedSid));
        // Choosing the first key year runs ShowYearMarks, so the marks appear together with the
        // details.
        if (lstAccKey->count() > 0) chooseEntry(lstAccKey, 0);
    });
}

void frmDetail::ShowYearMarks() {
    if (lstAccKey->currentIndex() < 0) return;
    guarded([this] {
        // When YearMarks gives no value the old rows stay; otherwise the table is replaced.
        const auto rows = records::YearMarks(*app_.gCn, SelectedSid, lstAccKey->currentText());
        if (!rows) return;
        lstView->clear();
        for (const QStringList& cells : *rows) lstView->addTopLevelItem(new QTreeWidgetItem(cells));
    });
}

void frmDetail::onReport() {
    const QString chosen = lstReport->currentText();
    // The exam list is enabled only for the two mark reports, matched by their captions.
    lstItem->setEnabled(chosen == u"Progress Card" || chosen == u"Provisional Marks Card");
}

void frmDetail::show_() {
    // Maximizes the MDI frame when there is one, otherwise the window itself when it is top level.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    else if (isWindow()) showMaximized();
    // The report is chosen by position: 0 basic information, 1 progress card, 3 rural, 4
    // character, 5 study and birth date; position 2 only beeps.
    switch (lstReport->currentIndex()) {
    case 0:
        ShowBasicInfoReport();
        break;
    case 1:
        ShowProgressCard();
        break;
    case 2:
        ui::beep();
        break;
    case 3:
        ShowRuralCertificate();
        break;
    case 4:
        ShowCharCert();
        break;
    case 5:
        ShowStudyDobCertificate();
        break;
    default:
        break;
    }
    // Settings and Print are enabled even when no report opened; print and settings check isOpen
    // themselves.
    cmdSettings->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void frmDetail::viewReport(bool withLogo) {
    // If this throws, the stack stays on the details page and the exception goes to the caller's
    // handler.
    Crystal->viewOrThrow();
    right_->setCurrentIndex(1);
    // A logo that cannot be loaded is told once the pages are laid out, and the report goes on
    // without it.
    if (withLogo && pictures::ReadPicture(FindIgnoringCase(app_.gDataFolder + QStringLiteral("/LOGO.JPG"))).isNull()) {
        showingMessage_ = true;
        ui::inform(QStringLiteral("<#7528>"), QStringLiteral("Report"), this);
        showingMessage_ = false;
    }
}

// Opens the basic information report for the student and ReportYear under a wait cursor; on
// failure guarded shows the message and the details stay in view.
void frmDetail::ShowBasicInfoReport() {
    if (SelectedSid == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([this] {
        records::OpenBasicInfoReport(*oReport, app_, SelectedSid, ReportYear);
        viewReport();
    });
    QApplication::restoreOverrideCursor();
}

void frmDetail::ShowProvisionalMarksCard() {
    // Needs a student and an exam. A ReportYear of "-" brings a notice, after which the card is
    // still built and opened.
    if (SelectedSid == 0 || lstItem->currentIndex() < 0) return;
    if (ReportYear == u"-") {
        showingMessage_ = true;
        ui::inform(QStringLiteral("This student is not studying in current accademic year"), ui::kAppTitle, this);
        showingMessage_ = false;
    }
    // The exam's stored number, 1 to 6, is passed, not its position.
    const int item = lstItem->currentData().toInt();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] {
        records::BuildProvisionalCard(*app_.gCn, SelectedSid, ReportYear, item);
        records::OpenProvisionalCard(*oReport, app_, SelectedSid, ReportYear, chkEngRep->isChecked());
        viewReport();
    });
    QApplication::restoreOverrideCursor();
}

// Shows one OK box with showingMessage_ raised, so focus coming back to the list does not reselect
// the student.
void frmDetail::tell(const QString& text, ui::Icon icon, const QString& title) {
    showingMessage_ = true;
    ui::msgBox(text, ui::Buttons::Ok, icon, title, this);
    showingMessage_ = false;
}

// Gathers the window's choices into one ProgressChoices so that BuildProgressCard works without
// the widgets. The build's messages are shown first, and the report opens only when build.show is
// set.
void frmDetail::ShowProgressCard() {
    if (SelectedSid == 0) return;
    records::ProgressChoices c;
    c.sid = SelectedSid;
    c.yearMark = ReportYear;
    c.keyListOption = mode() == records::SearchMode::AdmissionReg;
    c.cls = lstClass->currentText();
    c.courseName = lstCourse->currentText();
    c.courseNumber = lstCourse->currentData();
    // The build receives both the exam's position and its stored number.
    c.examPosition = lstItem->currentIndex();
    c.examText = lstItem->currentText();
    c.examItem = lstItem->currentData().toInt();
    c.english = chkEngRep->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const records::ProgressCardBuild build = records::BuildProgressCard(app_, c);
    QApplication::restoreOverrideCursor();
    // The messages come once the build's transaction is over.
    for (const records::CardMessage& m : build.messages) tell(m.text, m.icon, m.title);
    if (!build.show) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    guarded([&] {
        records::OpenProgressCard(*oReport, app_, c.english);
        // The progress card is viewed without the logo check.
        viewReport(false);
    });
    QApplication::restoreOverrideCursor();
}

// Catches failures itself instead of through guarded, so any std::exception gives the fixed
// character certificate message without an icon.
void frmDetail::ShowCharCert() {
    if (SelectedSid == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        records::OpenCertificate(*oReport, records::CharacterCertificate(app_, paths::programFolder(), SelectedSid,
                                                                         chkEngRep->isChecked()));
        viewReport(true);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        tell(records::kCharacterCertificateFailure, ui::Icon::None, ui::kAppTitle);
    }
}

void frmDetail::ShowStudyDobCertificate() {
    if (SelectedSid == 0) return;
    const bool english = chkEngRep->isChecked();
    // English picks StDOBe.rpt and otherwise StDOBk.rpt; the name is used only in the failure
    // message.
    showCertificate(english ? QStringLiteral("StDOBe.rpt") : QStringLiteral("StDOBk.rpt"),
                    [&] { return records::StudyDobCertificate(app_, SelectedSid, english); });
}

void frmDetail::ShowRuralCertificate() {
    if (SelectedSid == 0) return;
    showCertificate(QStringLiteral("RurStudy.rpt"), [&] { return records::RuralCertificate(app_, SelectedSid); });
}

// Builds the certificate through make and opens it, running the logo check when the certificate
// asks for it. Any std::exception restores the cursor and shows one message naming the template
// and the failure.
void frmDetail::showCertificate(const QString& templateName, const std::function<records::CertificateOpening()>& make) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const records::CertificateOpening certificate = make();
        records::OpenCertificate(*oReport, certificate);
        viewReport(certificate.logoInDetails);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        tell(records::CertificateFailureMessage(templateName, DescribeReportFailure(e)), ui::Icon::Exclamation,
             QStringLiteral("Report"));
    }
}

// Page 1 of the stack is the report viewer.
bool frmDetail::viewerVisible() const { return right_->currentIndex() == 1; }

void frmDetail::print() {
    if (oReport->isOpen()) Crystal->printReport();
}

void frmDetail::settings() {
    // Saved under the template this window opened last, only when confirmed.
    if (oReport->isOpen()) Crystal->printerSettings();
}

void frmDetail::details() {
    // Opens the admission details with a list holding the one chosen id.
    if (SelectedSid == 0) return;
    guarded([this] { admission::OpenStudentDetails(app_, {SelectedSid}); });
}

// Escape and Close first go back from a report to the details; only from the details page do they
// close the window.
void frmDetail::close_() {
    if (viewerVisible()) {
        right_->setCurrentIndex(0);
        return;
    }
    close();
}

// Enter runs the search when the search box has focus, and otherwise shows the chosen report when
// Show is enabled; other keys go to QWidget.
void frmDetail::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        close_();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focusWidget() == txtSearch) runSearch();
        else if (cmdShow->isEnabled()) show_();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Enter in the search box searches and is consumed. On the student list, key and mouse releases
// select a student. A focus-in selects too, unless it comes from activating the window, from a
// popup closing or from one of this window's message boxes. Everything else, including these
// events afterwards, goes on to QWidget.
bool frmDetail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            runSearch();
            return true;
        }
    }
    if (watched == lstSrcKeyList || watched == lstSrcKeyList->viewport()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Not when the focus comes back from the window's own message box.
            if (watched == lstSrcKeyList && !showingMessage_ &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                SelectStudent();
            break;
        // Releases are used because the selection has already moved to the row under the key or
        // click by then.
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            SelectStudent();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* MakeDetailWindow(AppState& app, QWidget* parent) {
    auto* w = new frmDetail(app, parent);
    // The window deletes itself when closed, so a caller must not use the pointer after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

/*
 * Builds the certificates window. A selection frame of register, course, admission-year,
 * academic-year and class lists fills a multi-select student list. Show opens the report named by
 * the window title for the selected rows, through the window's single ReportOpening, and then
 * swaps the selection for a ReportPane viewer. load fills the lists once while the "Tag" property
 * is "1", so the handlers that its own choices fire do not reload the student list mid-fill.
 * Controls are placed by placeControls from twip distances, not by a layout. The Print menu
 * appears only after Show, both in the menu bar and as the viewer's right-click menu.
 */
#include "records/frmGenReport.h"

#include "common/AppState.h"
#include "common/BusyPointer.h"
#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "records/CertificateLists.h"
#include "records/StudentSearch.h"
#include "reports/ReportOpening.h"
#include "reports/ReportPane.h"
#include "reports/ReportViewer.h"
#include "shell/Background.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QComboBox>

namespace {

// Distances of the resize rule, in twips, from the edges of the window's frame. The frame's
// title bar and borders lie outside this widget here; they are taken as 400 twips, so the
// viewer and the buttons keep their distances from the frame's bottom edge.
constexpr int kViewerWidthLess = 100;
constexpr int kViewerHeightLess = 1150;
constexpr int kShowFromRight = 3165;
constexpr int kCloseFromRight = 1965;
constexpr int kButtonsAboveBottom = 1000;
// Subtracted from the two bottom distances in placeControls: the buttons sit 1000 − 400 = 600
// twips above the widget's bottom, and the viewer is 1150 − 400 = 750 twips shorter than the space
// under the menu bar.
constexpr int kFrameAllowance = 400;
constexpr int kButtonWidth = 1200;
constexpr int kButtonHeight = 375;
constexpr int kMargin = 120;
// The design size, in pixels: the controls are placed by the resize rule, not by a layout, so
// the window names its size itself.
constexpr int kDesignWidth = 700;
constexpr int kDesignHeight = 520;

// Integer division, so any remainder below one pixel is dropped; every distance in placeControls
// goes through here.
int px(int twips) { return twips / kTwipsPerPixel; }

template <typename T>
T* certificateNamed(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A choice made by the window's code runs the same handler as the user's.
void chooseCertificateEntry(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace

frmGenReport::frmGenReport(AppState& app, QWidget* parent)
    : QWidget(parent),
      app_(app),
      oReport(std::make_unique<ReportOpening>(app, paths::programFolder(), kannada::fontName())) {
    setObjectName(QStringLiteral("frmGenReport"));
    setWindowTitle(QStringLiteral("Reports"));
    buildMenu();
    buildSelection();
    // The viewer keeps print, export, page navigation and zoom.
    pane_ = new ReportPane(app_, *oReport, this, true);
    pane_->hide();
    // Routes the viewer's context-menu events to eventFilter, which turns a right click into the
    // Print menu.
    pane_->viewer()->viewport()->installEventFilter(this);
    resize(sizeHint());
    // A database failure while filling the lists shows a warning; the window still opens, with
    // whatever the lists held when the failure happened.
    guarded([this] { load(); });
}

QSize frmGenReport::sizeHint() const { return {kDesignWidth, kDesignHeight}; }

frmGenReport::~frmGenReport() = default;

void frmGenReport::buildMenu() {
    bar_ = new QMenuBar(this);
    bar_->setObjectName(QStringLiteral("mnuBar"));
    mnuPrint = bar_->addMenu(QStringLiteral("Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->addAction(QStringLiteral("Printer Setting"), this, &frmGenReport::printerSettings)
        ->setObjectName(QStringLiteral("mnuSettings"));
    mnuPrint->addAction(QStringLiteral("Export"), this, &frmGenReport::exportReport)->setObjectName(QStringLiteral("mnuExport"));
    // Closes the widget; MakeGenReportWindow sets delete-on-close, so this also destroys the
    // window.
    mnuPrint->addAction(QStringLiteral("E&xit"), this, &QWidget::close)->setObjectName(QStringLiteral("mnuExit"));
    // Hidden until a report is shown.
    mnuPrint->menuAction()->setVisible(false);
    bar_->hide();
}

void frmGenReport::buildSelection() {
    Frame1 = certificateNamed(new QGroupBox(this), "Frame1");
    auto* g = new QGridLayout(Frame1);
    lstRegister = certificateNamed(new QComboBox(Frame1), "lstRegister");
    lstRegister->addItems({QStringLiteral("Regular"), QStringLiteral("External")});
    // No register chosen at construction; load later picks Regular (index 0), and LoadStudentList
    // also treats −1 as 0.
    lstRegister->setCurrentIndex(-1);
    lstCourse = certificateNamed(new QComboBox(Frame1), "lstCourse");
    lstCourse->setMinimumContentsLength(12);
    optRegister[0] = certificateNamed(new QRadioButton(QStringLiteral("Admission Register"), Frame1), "optRegister_0");
    optRegister[1] = certificateNamed(new QRadioButton(QStringLiteral("Academic Year"), Frame1), "optRegister_1");
    // The window starts in admission-register mode, which lists students by admission year.
    optRegister[0]->setChecked(true);
    lstAdmReg = certificateNamed(new QComboBox(Frame1), "lstAdmReg");
    lstAccYear = certificateNamed(new QComboBox(Frame1), "lstAccYear");
    lstAccYear->setMinimumContentsLength(8);
    lstClass = certificateNamed(new QComboBox(Frame1), "lstClass");
    lstClass->setMinimumContentsLength(6);

    Frame2 = certificateNamed(new QGroupBox(Frame1), "Frame2");
    Frame2->setFont(kannada::font(Frame2->font()));
    auto* languages = new QHBoxLayout(Frame2);
    // The captions are Kannada font text, kept byte for byte.
    optLanguage[0] = certificateNamed(new QRadioButton(QString::fromLatin1("\x50\xC0\xA3\xC0\xDF\x71\xC0"), Frame2), "optLanguage_0");
    optLanguage[1] = certificateNamed(new QRadioButton(QString::fromLatin1("\x45\x41\x56\xE8\xC3\xB5\xC0"), Frame2), "optLanguage_1");
    optLanguage[0]->setChecked(true);
    languages->addWidget(optLanguage[0]);
    languages->addWidget(optLanguage[1]);

    g->addWidget(certificateNamed(new QLabel(QStringLiteral("Admission Register"), Frame1), "lblRegister"), 0, 0);
    g->addWidget(lstRegister, 0, 1);
    g->addWidget(certificateNamed(new QLabel(QStringLiteral("Course"), Frame1), "lblCourse"), 0, 2);
    g->addWidget(lstCourse, 0, 3);
    g->addWidget(optRegister[0], 1, 0);
    g->addWidget(lstAdmReg, 1, 1);
    g->addWidget(optRegister[1], 2, 0);
    g->addWidget(lstAccYear, 2, 1);
    g->addWidget(certificateNamed(new QLabel(QStringLiteral("Class"), Frame1), "lblClass"), 2, 2);
    g->addWidget(lstClass, 2, 3);
    // Frame2, with the language options, spans the three rows in column 4; column 5 stretches and
    // takes the spare width, so the lists keep their natural widths.
    g->addWidget(Frame2, 0, 4, 3, 1);
    g->setColumnStretch(5, 1);

    lstSrcKeyList = certificateNamed(new QTreeWidget(this), "lstSrcKeyList");
    lstSrcKeyList->setRootIsDecorated(false);
    lstSrcKeyList->setHeaderLabels(
        {QStringLiteral("Sl No"), QStringLiteral("Admition No"), QStringLiteral("Name"), QStringLiteral("Combination")});
    const char* keys[] = {"lstNo", "lstAN", "lstName", "lstFather"};
    for (int c = 0; c < 4; ++c) lstSrcKeyList->headerItem()->setData(c, Qt::UserRole, QString::fromLatin1(keys[c]));
    const int widths[] = {60, 100, 250, 220};
    for (int c = 0; c < 4; ++c) lstSrcKeyList->setColumnWidth(c, widths[c]);
    // In multi-selection each click toggles a row without Ctrl, so several students can be chosen
    // for one report; choice() collects every selected row.
    lstSrcKeyList->setSelectionMode(QAbstractItemView::MultiSelection);
    lstSrcKeyList->header()->setSectionsClickable(true);
    lstSrcKeyList->header()->setSortIndicatorShown(true);
    // Matches the initial sortColumn_ = 0 and sortAscending_ = true that sortList applies after
    // each load.
    lstSrcKeyList->header()->setSortIndicator(0, Qt::AscendingOrder);

    cmdShow = certificateNamed(new QPushButton(QStringLiteral("Show"), this), "cmdShow");
    cmdClose = certificateNamed(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    // The buttons are outside any layout, so they get their size here; placeControls only moves
    // them.
    for (QPushButton* b : {cmdShow, cmdClose}) b->resize(px(kButtonWidth), px(kButtonHeight));

    // Only these three lists and the academic-year list reload the students. The course list has
    // no handler of its own and is read when one of them is chosen.
    connect(lstRegister, &QComboBox::activated, this, &frmGenReport::LoadStudentList);
    connect(lstAdmReg, &QComboBox::activated, this, &frmGenReport::LoadStudentList);
    connect(lstClass, &QComboBox::activated, this, &frmGenReport::LoadStudentList);
    connect(lstAccYear, &QComboBox::activated, this, &frmGenReport::onAccYear);
    // The index is captured by value, so each option button calls onOption with its own position.
    for (int i = 0; i < 2; ++i) connect(optRegister[i], &QRadioButton::clicked, this, [this, i] { onOption(i); });
    connect(lstSrcKeyList->header(), &QHeaderView::sectionClicked, this, &frmGenReport::onHeader);
    connect(lstSrcKeyList, &QTreeWidget::itemDoubleClicked, this, &frmGenReport::show_);
    connect(cmdShow, &QPushButton::clicked, this, &frmGenReport::show_);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// Catches only std::exception. The false return lets LoadStudentList stop before it fills the list
// from a failed query.
bool frmGenReport::guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ui::warn(DescribeReportFailure(e), ui::kAppTitle, this);
        return false;
    }
}

// True only while load is running, between its two setProperty calls.
bool frmGenReport::loading() const { return property("Tag").toString() == u"1"; }

void frmGenReport::load() {
    db::Database& db = *app_.gCn;
    // Runs before the Tag is set, but LoadStudentList returns at once because the course list is
    // still empty at this point.
    chooseCertificateEntry(lstRegister, 0);
    mShowPhoto = false;
    // From here until the Tag goes back to "0", the activations fired by chooseCertificateEntry
    // cannot reload the student list.
    setProperty("Tag", QStringLiteral("1"));
    // After the load all three year and class lists are enabled, whichever option is chosen.
    lstClass->setEnabled(true);
    lstAccYear->setEnabled(true);
    lstClass->clear();
    lstAccYear->clear();
    lstAdmReg->clear();
    lstCourse->clear();
    // Each course's item data is its sch value, which LoadStudentList reads back with
    // currentData().toInt().
    for (const auto& [name, sch] : records::Courses(db)) lstCourse->addItem(name, sch);
    // Nothing chosen: a choice would fill the student list at once.
    lstCourse->setCurrentIndex(-1);
    lstAdmReg->addItems(records::AllAdmissionYears(db));
    lstAdmReg->setCurrentIndex(-1);
    lstAccYear->addItems(records::KeyListYears(db));
    lstAccYear->setCurrentIndex(-1);
    // This emits activated, so onAccYear runs; it returns at once because no course is chosen yet.
    // That is why load fills the class list itself below.
    if (lstAccYear->count() > 0) chooseCertificateEntry(lstAccYear, 0);
    if (lstAccYear->currentIndex() >= 0) {
        lstClass->addItems(records::YearClasses(db, lstAccYear->currentText()));
        lstClass->setCurrentIndex(-1);
        // Fires LoadStudentList through activated, which loading() stops.
        if (lstClass->count() > 0) chooseCertificateEntry(lstClass, 0);
    }
    setProperty("Tag", QStringLiteral("0"));
    // With no course chosen this returns at once. The list first fills when the user, with a
    // course chosen, picks a register, admission year, class or academic year.
    LoadStudentList();
}

void frmGenReport::LoadStudentList() {
    if (lstCourse->currentText().isEmpty() || loading()) return;
    lstSrcKeyList->clear();
    const qint32 course = lstCourse->currentData().toInt();
    // Register index, Regular = 0 and External = 1, with no choice treated as Regular.
    const int ext = lstRegister->currentIndex() < 0 ? 0 : lstRegister->currentIndex();
    QVector<records::FoundStudent> found;
    if (optRegister[0]->isChecked()) {
        // The list was cleared above, so with no admission year chosen it stays empty.
        if (lstAdmReg->currentIndex() < 0) return;
        const int year = lstAdmReg->currentText().toInt();
        // The year comes from the list text with toInt; text that is not a number gives 0.
        if (!guarded([&] { found = records::YearStudents(*app_.gCn, year, course, ext); })) return;
    } else {
        if (lstClass->currentText().isEmpty()) return;
        if (!guarded([&] {
                found = records::ClassStudents(*app_.gCn, lstAccYear->currentText(), lstClass->currentText(), course, ext);
            }))
            return;
    }
    // Repaints are off while all rows are added and sorted, and come back on once at the end.
    lstSrcKeyList->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(found.size());
    for (const records::CertificateListRow& r : records::CertificateListRows(found)) {
        auto* item = new QTreeWidgetItem({r.serial, r.admitNo, r.name, r.father});
        // The student id is kept on column 0 of each row; choice() reads it back from there.
        item->setData(0, Qt::UserRole, r.sid);
        items.push_back(item);
    }
    lstSrcKeyList->addTopLevelItems(items);
    // The list stays sorted by its sort column and order; at first the serials, ascending.
    sortList();
    lstSrcKeyList->setUpdatesEnabled(true);
}

void frmGenReport::onAccYear() {
    if (lstCourse->currentText().isEmpty()) return;
    // Even if the class refill fails, the student list below is still reloaded.
    guarded([this] {
        lstClass->clear();
        lstClass->addItems(records::YearClasses(*app_.gCn, lstAccYear->currentText()));
        lstClass->setCurrentIndex(-1);
    });
    // The class list was just left with nothing chosen. In academic-year mode the reload therefore
    // stops at the empty class, leaving the list cleared; in admission-register mode it reloads by
    // admission year.
    LoadStudentList();
}

// Only enables the lists and moves the focus; the student list keeps the other mode's rows until
// one of the lists is chosen.
void frmGenReport::onOption(int index) {
    const bool byYear = index == 1;
    lstAccYear->setEnabled(byYear);
    lstClass->setEnabled(byYear);
    lstAdmReg->setEnabled(!byYear);
    (byYear ? lstClass : lstAdmReg)->setFocus();
}

void frmGenReport::onHeader(int column) {
    // One direction for every column, reversed at every click.
    sortColumn_ = column;
    // The tree's own sorting is not enabled, so a header click sorts only through here. The first
    // click on any column after a load sorts descending, because the order starts ascending.
    sortAscending_ = !sortAscending_;
    sortList();
}

void frmGenReport::sortList() {
    const Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    lstSrcKeyList->sortItems(sortColumn_, order);
    lstSrcKeyList->header()->setSortIndicator(sortColumn_, order);
}

// Rows are read in their current display order, and only selected ones are taken. Kannada is on
// when the first language option is checked.
records::CertificateChoice frmGenReport::choice() const {
    records::CertificateChoice c;
    c.course = lstCourse->currentText();
    c.academicYear = lstAccYear->currentText();
    c.cls = lstClass->currentText();
    c.kannada = optLanguage[0]->isChecked();
    for (int i = 0; i < lstSrcKeyList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstSrcKeyList->topLevelItem(i);
        if (item->isSelected()) c.students.push_back(item->data(0, Qt::UserRole).toInt());
    }
    return c;
}

void frmGenReport::show_() {
    // Does nothing with an empty list or no selected row; a double click always selects its row
    // first.
    if (lstSrcKeyList->topLevelItemCount() == 0 || lstSrcKeyList->selectedItems().isEmpty()) return;
    bar_->show();
    mnuPrint->menuAction()->setVisible(true);
    // The report is chosen from the current window title through CertificateReportFor; for None
    // nothing is opened, but the selection is still swapped for the viewer below.
    switch (records::CertificateReportFor(windowTitle())) {
    case records::CertificateReport::IdentityCard:
        ShowICard();
        break;
    case records::CertificateReport::AdmissionAbstract:
        ShowAdmAbs();
        break;
    case records::CertificateReport::Character:
        ShowCharCert();
        break;
    case records::CertificateReport::StudyDob:
        ShowStudyDOB();
        break;
    case records::CertificateReport::KannadaMedium:
        ShowKMSCert();
        break;
    case records::CertificateReport::Rural:
        ShowRurStudy();
        break;
    case records::CertificateReport::None:
        break;
    }
    // The selection frame and list are hidden and Show is disabled, and nothing here shows them
    // again, so a window shows one report.
    Frame1->hide();
    lstSrcKeyList->hide();
    pane_->show();
    cmdShow->setEnabled(false);
    // Needed because the menu bar has just become visible and pushes the viewer and frame down by
    // its height.
    placeControls();
}

void frmGenReport::openReport(const std::function<void()>& open) {
    {
        // The busy pointer is scoped to this block, so it is restored before any warning below
        // appears.
        BusyPointer busy;
        try {
            open();
            pane_->viewOrThrow();
        } catch (const std::exception& e) {
            // A failure while opening or laying out the report is written into the viewer's status
            // instead of escaping.
            pane_->showStatus(DescribeReportFailure(e));
        }
    }
    // Any non-empty status of the viewer, set by the failure above, is also told in a message.
    if (!pane_->statusText().isEmpty()) ui::warn(pane_->statusText(), ui::kAppTitle, this);
    // Inside an MDI area the sub-window is maximised; a visible top-level window maximises itself;
    // a hidden top-level window stays as it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    else if (isWindow() && isVisible()) showMaximized();
}

void frmGenReport::ShowICard() {
    // Set before the report opens, so the section handlers read showPhoto() as true while they
    // run; only load resets it.
    mShowPhoto = true;
    openReport([this] { records::OpenIdentityCards(*oReport, app_, choice()); });
}

void frmGenReport::ShowAdmAbs() {
    openReport([this] { records::OpenAdmissionAbstract(*oReport, app_, choice()); });
}

void frmGenReport::ShowCharCert() {
    openReport([this] { records::OpenCharacterCertificates(*oReport, app_, choice()); });
}

void frmGenReport::ShowStudyDOB() {
    openReport([this] { records::OpenStudyDobCertificates(*oReport, app_, choice()); });
}

void frmGenReport::ShowKMSCert() {
    openReport([this] { records::OpenKannadaMediumCertificates(*oReport, app_, choice()); });
}

void frmGenReport::ShowRurStudy() {
    openReport([this] { records::OpenRuralCertificates(*oReport, app_, choice()); });
}

void frmGenReport::printerSettings() {
    // Saved under the template this window opened, only when confirmed; redrawn either way.
    pane_->printerSettings();
}

// Export is handled entirely by the viewer pane.
void frmGenReport::exportReport() { pane_->exportReport(); }

void frmGenReport::placeControls() {
    // The menu bar takes the top strip only once Show has made it visible; until then everything
    // starts at 0.
    const int top = bar_->isVisible() ? bar_->sizeHint().height() : 0;
    if (bar_->isVisible()) bar_->setGeometry(0, 0, width(), top);
    const int w = width();
    const int h = height() - top;
    // For example, a 520-pixel window without a bar puts both buttons at 520 − px(600).
    const int buttonsTop = top + h - px(kButtonsAboveBottom - kFrameAllowance);
    cmdShow->move(w - px(kShowFromRight), buttonsTop);
    cmdClose->move(w - px(kCloseFromRight), buttonsTop);
    // The max(0, …) calls keep a window smaller than the fixed distances from giving negative
    // sizes.
    pane_->setGeometry(0, top, std::max(0, w - px(kViewerWidthLess)), std::max(0, h - px(kViewerHeightLess - kFrameAllowance)));
    const int m = px(kMargin);
    const int frameHeight = Frame1->sizeHint().height();
    Frame1->setGeometry(m, top + m, std::max(0, w - 2 * m), frameHeight);
    // The list starts one margin below the frame and ends one margin above the buttons.
    const int listTop = top + m + frameHeight + m;
    lstSrcKeyList->setGeometry(m, listTop, std::max(0, w - 2 * m), std::max(0, buttonsTop - m - listTop));
}

void frmGenReport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

bool frmGenReport::eventFilter(QObject* watched, QEvent* event) {
    // A right click on the report pops up the Print menu, and the viewer does nothing else with it.
    if (watched == pane_->viewer()->viewport() && event->type() == QEvent::ContextMenu) {
        mnuPrint->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    }
    // Every other event is passed on unchanged.
    return QWidget::eventFilter(watched, event);
}

QWidget* MakeGenReportWindow(AppState& app, QWidget* parent) {
    auto* w = new frmGenReport(app, parent);
    // The window frees itself when closed, which is why the Exit action and Close button need
    // nothing more.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

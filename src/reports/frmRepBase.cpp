/*
 * Shows one report in a dialog, with a menu bar above a ReportPane that shares opening_. Each
 * report procedure takes opening_ through the same order: open the template, apply printer
 * defaults, log on, bind pictures, then set parameters and selection. The pane then lays the
 * report out and the window is shown through the seams. AdmReg, ShowAdmStat, ShowAttRep and
 * ProgressReport wrap that order in one try; on failure they report and return without showing the
 * window. The others guard only opening and selection with skipFailure, lay out only when a
 * template is open, and show the window anyway.
 */
#include "reports/frmRepBase.h"

#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/report/ReportError.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "reports/LegacyReportData.h"
#include "reports/PrinterDefaults.h"
#include "reports/ReportSeams.h"
#include "reports/ReportPane.h"
#include "reports/ReportViewer.h"
#include "common/AppState.h"
#include "common/DatabaseStep.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QMenuBar>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kAdmRegTitle = QStringLiteral("Admission Register");

QString describe(const std::exception& e) { return DescribeReportFailure(e); }

}  // namespace

frmRepBase::frmRepBase(AppState& app, QWidget* parent)
    : QDialog(parent), app_(app), opening_(app, paths::programFolder(), kannada::fontName()) {
    setObjectName(QStringLiteral("frmRepBase"));
    setWindowTitle(QStringLiteral("Reports"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // buildMenus reaches the layout through layout(), so the layout has to be made first.
    buildMenus();
    pane_ = new ReportPane(app_, opening_, this);
    layout->addWidget(pane_);
    resize(900, 700);
    // Load: a missing photo shows an empty picture unless a procedure asks for the placeholder.
    opening_.usePlaceholderPhoto = false;
}

void frmRepBase::buildMenus() {
    auto* bar = new QMenuBar(this);
    // A QDialog has no menu area of its own, so setMenuBar puts the bar above the pane inside the
    // layout.
    layout()->setMenuBar(bar);
    QMenu* mnuPr = bar->addMenu(QStringLiteral("Print"));
    mnuPr->setObjectName(QStringLiteral("mnuPr"));
    QAction* print = mnuPr->addAction(QStringLiteral("Print"), this, &frmRepBase::printReport);
    print->setObjectName(QStringLiteral("mnuPrnRep"));
    QAction* exp = mnuPr->addAction(QStringLiteral("Export"), this, &frmRepBase::exportReport);
    exp->setObjectName(QStringLiteral("mnuExport"));
    QAction* setup = mnuPr->addAction(QStringLiteral("Printer Settings"), this, &frmRepBase::printerSettings);
    setup->setObjectName(QStringLiteral("mnuPrn"));
    // Exit sits on the bar itself rather than in a menu, and it closes the dialog.
    QAction* exitAction = bar->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    exitAction->setObjectName(QStringLiteral("mnuExit"));
}

const report::PageModel& frmRepBase::pages() const { return pane_->pages(); }

const QString& frmRepBase::statusText() const { return pane_->statusText(); }

ReportViewer* frmRepBase::viewer() const { return pane_->viewer(); }

void frmRepBase::viewOrThrow() { pane_->viewOrThrow(); }

void frmRepBase::view() { pane_->view(); }

// Lays out through the same path as the procedures, so a failure becomes status text rather than
// an exception.
void frmRepBase::refresh() { view(); }

void frmRepBase::showWindow(bool modal) {
    // Set before the seam is called, because a modal show returns only when the window closes;
    // wasShown() is already true while the window is open.
    shown_ = true;
    reports::seams().show(*this, modal);
}

QString frmRepBase::collegeWithPlace(const QString& separator) const {
    return app_.gCollegeName + separator + app_.gCollegePlace;
}

// Runs one step and absorbs its failure so the procedure carries on. A selection formula that does
// not parse gets a message box, and anything else becomes the pane's status text. Callers then lay
// out only if isOpen() holds, and show the window either way.
void frmRepBase::skipFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (const report::FormulaError& e) {
        // A selection that does not parse is shown; the report then shows no records at all.
        ui::warn(e.message(), ui::kAppTitle, this);
    } catch (const std::exception& e) {
        // A status that is already set is kept, so the text of the first failure outlasts any
        // later ones.
        pane_->showStatus(pane_->statusText().isEmpty() ? describe(e) : pane_->statusText());
    }
}

// ---------------------------------------------------------------------------------------------
// Report procedures

void frmRepBase::AdmReg(qint16 year) {
    const QString file = QStringLiteral("AdmReg.rpt");
    try {
        reports::seams().showProgress();
        opening_.openTemplate(file);
        opening_.applyPrinterDefaults(file);
        opening_.logOn();
        opening_.bindPageHeader(true);
        opening_.bindDetails(QStringLiteral("D"), true);
        opening_.setParameter(QStringLiteral("Razuvo"), collegeWithPlace(QStringLiteral(", ")));
        opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        // Year 0 sets no selection; a year of 2015 selects Year({Students.AdmitDate})=2015.
        if (year != 0) opening_.setSelectionFormula(QStringLiteral("Year({Students.AdmitDate})=%1").arg(year));
        // Uses the throwing variant, so a layout failure reaches the catch below and the window
        // stays hidden.
        viewOrThrow();
        reports::seams().hideProgress();
    } catch (const std::exception& e) {
        // Hidden here as well, since a throw skips the hide at the end of the try.
        reports::seams().hideProgress();
        ui::warn(QStringLiteral("<#7530>") + describe(e), kAdmRegTitle, this);
        return;
    }
    showWindow(false);
}

void frmRepBase::ShowTC(qint32 studentId) {
    const QString file = QStringLiteral("tc.rpt");
    reports::seams().showProgress();
    // Set before the template opens. The constructor turns the placeholder off, and this is the
    // only procedure that turns it on.
    opening_.usePlaceholderPhoto = true;
    skipFailure([&] { opening_.openTemplate(file); });
    opening_.applyPrinterDefaults(file);
    opening_.logOn();
    opening_.bindPageHeader(false);
    opening_.bindDetails(QStringLiteral("D"), false);
    opening_.setParameter(QStringLiteral("StudentID"), studentId);
    opening_.setParameter(QStringLiteral("Razuvo"), collegeWithPlace(QStringLiteral(",")));
    opening_.setParameter(QStringLiteral("Place"), app_.gCollegePlace);
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    reports::seams().hideProgress();
    // Laid out only when the template opened; otherwise the viewer keeps the status that
    // skipFailure left, and the window still opens modally.
    if (opening_.isOpen()) view();
    showWindow(true);
}

void frmRepBase::ShowSpecialRep(const QString& file, bool withYear) {
    skipFailure([&] { opening_.openTemplate(file); });
    opening_.applyPrinterDefaults(file);
    opening_.logOn();
    opening_.bindPageHeader(false);
    opening_.setParameter(QStringLiteral("Razuvo"), collegeWithPlace(QStringLiteral(", ")));
    if (withYear) opening_.setParameter(QStringLiteral("AccYear"), app_.gAcademicYear);
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    // With gAcademicYear 2016-17 and gExt 1 this reads Year({Students.AdmitDate})=2016 AND
    // {Students.AdmitClass}='1' AND {Students.ext}=1.
    const QString formula = QStringLiteral("Year({Students.AdmitDate})=") + app_.gAcademicYear.left(4) +
                            QStringLiteral(" AND {Students.AdmitClass}='1' AND {Students.ext}=") +
                            QString::number(static_cast<int>(app_.gExt));
    skipFailure([&] { opening_.setSelectionFormula(formula); });
    if (opening_.isOpen()) view();
    showWindow(false);
}

void frmRepBase::MyReport(const QString& file, const QString& formula) {
    skipFailure([&] { opening_.openTemplate(file); });
    opening_.applyPrinterDefaults(file);
    opening_.logOn();
    opening_.bindPageHeader(false);
    opening_.setParameter(QStringLiteral("college"), app_.gCollegeName);
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    opening_.setParameter(QStringLiteral("accyear"), app_.gAcademicYear);
    // An empty formula sets no selection at all.
    if (!formula.isEmpty()) skipFailure([&] { opening_.setSelectionFormula(formula); });
    if (opening_.isOpen()) view();
    showWindow(true);
}

void frmRepBase::HallTicket(const QString& examName) {
    const QString file = QStringLiteral("hallticket.rpt");
    skipFailure([&] { opening_.openTemplate(file); });
    opening_.applyPrinterDefaults(file);
    opening_.logOn();
    // Only the group header is bound: its student photo; no logo is loaded.
    opening_.bindDetails(QStringLiteral("GH"), false);
    opening_.setParameter(QStringLiteral("exam"), examName);
    opening_.setParameter(QStringLiteral("college"), collegeWithPlace(QStringLiteral(", ")));
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    if (opening_.isOpen()) view();
    showWindow(true);
}

void frmRepBase::FeeReceipt(const QString& receiptId) {
    const QString file = QStringLiteral("feercpt.rpt");
    skipFailure([&] { opening_.openTemplate(file); });
    opening_.applyPrinterDefaults(file);
    opening_.logOn();
    opening_.setParameter(QStringLiteral("college"), collegeWithPlace(QStringLiteral(", ")));
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    opening_.setParameter(QStringLiteral("accyear"), app_.gAcademicYear);
    if (!receiptId.isEmpty()) {
        // The id is a number; anything else is compared as a text, so it can only select nothing.
        static const QRegularExpression digits(QStringLiteral("^\\d+$"));
        QString value = receiptId.trimmed();
        // A value of digits alone stays a number, so " 42 " becomes 42. Anything else is quoted
        // with its quotes doubled, so A'1 becomes 'A''1' and stays one text literal.
        if (!digits.match(value).hasMatch()) value = u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
        skipFailure([&] { opening_.setSelectionFormula(QStringLiteral("{feereciept.id}=") + value); });
    }
    if (opening_.isOpen()) view();
    showWindow(true);
}

void frmRepBase::ShowAdmStat() {
    const QString file = QStringLiteral("admstat.rpt");
    try {
        reports::seams().showProgress();
        opening_.openTemplate(file);
        opening_.applyPrinterDefaults(file);
        opening_.logOn();
        opening_.bindPageHeader(false);
        opening_.setParameter(QStringLiteral("Address"), app_.gCollegeAddress);
        opening_.setParameter(QStringLiteral("Razuvo"), app_.gCollegeName);
        opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        viewOrThrow();
        reports::seams().hideProgress();
    } catch (const std::exception& e) {
        reports::seams().hideProgress();
        ui::warn(QStringLiteral("<#7532>") + describe(e), QStringLiteral("Admission Statistics"), this);
        return;
    }
    showWindow(false);
}

void frmRepBase::ShowAttRep(const QString& classCode, const QVariant&) {
    const QString file = QStringLiteral("maa.rpt");
    const DatabaseStep step(app_);
    app_.gReportMode = 10;
    reports::seams().showProgress();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the progress window and the wait cursor paint before the fill below runs on this
    // thread.
    QApplication::processEvents();
    try {
        // Filled before the template opens and inside the try, so a failed fill is reported like a
        // failed template and nothing is opened.
        legacy::FillAttendanceStatement(app_, classCode);
        // This one template lies in the folder "Reports" of the program folder.
        opening_.openTemplate(file, QStringLiteral("Reports/") + file);
        opening_.applyPrinterDefaults(file);
        opening_.logOn();
        opening_.bindPageHeader(false);
        viewOrThrow();
    } catch (const std::exception& e) {
        // Each failure path undoes the override cursor and the progress window, as the success
        // path does after the pause.
        QApplication::restoreOverrideCursor();
        reports::seams().hideProgress();
        ui::warn(QStringLiteral("<#7533>") + describe(e), QStringLiteral("Attendance Report"), this);
        return;
    }
    // A local event loop that quits after attendancePauseMs. Events keep flowing in the meantime,
    // so the windows repaint before the progress window goes.
    QEventLoop pause;
    QTimer::singleShot(attendancePauseMs, &pause, &QEventLoop::quit);
    pause.exec();
    reports::seams().hideProgress();
    QApplication::restoreOverrideCursor();
    showWindow(true);
}

void frmRepBase::ProgressReport(bool final) {
    const QString file = QStringLiteral("progress.rpt");
    try {
        reports::seams().showProgress();
        // Runs before the template opens and inside the try, so its failure ends the procedure
        // like any other.
        legacy::FillEmptyLegacyMarks(app_);
        opening_.openTemplate(file);
        opening_.applyPrinterDefaults(file);
        opening_.setParameter(QStringLiteral("Razuvo"), collegeWithPlace(QStringLiteral(", ")));
        opening_.setParameter(QStringLiteral("Address"), app_.gCollegeAddress);
        opening_.logOn();
        // The logo stands in the details, loaded for every record.
        opening_.bindPageHeader(false, QStringLiteral("D"));
        // The end of the second term (final) or of the first term (mid-term) in the Info row.
        const qint16 month = legacy::ReportMonthOf(app_.gRsInfo.field(final ? 4 : 2));
        opening_.setParameter(QStringLiteral("AccYear"), app_.gAcademicYear);
        opening_.setParameter(QStringLiteral("Test"), final ? 6 : 3);
        opening_.setParameter(QStringLiteral("MON"), month);
        // Hidden before layout; if a later step throws, the catch hides it again.
        reports::seams().hideProgress();
        opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        viewOrThrow();
    } catch (const std::exception& e) {
        reports::seams().hideProgress();
        // Failures of this report are shown as information rather than as a warning.
        ui::inform(QStringLiteral("<#7536>") + describe(e), QStringLiteral("Progress Report"), this);
        return;
    }
    showWindow(false);
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void frmRepBase::printReport() { pane_->printReport(); }

// The menu commands act through the pane, which also holds the laid-out pages.
void frmRepBase::exportReport() { pane_->exportReport(); }

void frmRepBase::printerSettings() { pane_->printerSettings(); }

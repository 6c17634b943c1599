#include "reports/frmRepBase.h"

#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/report/CsvExport.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PrinterCodes.h"
#include "platform/report/ReportError.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "reports/LegacyReportData.h"
#include "reports/PrinterDefaults.h"
#include "reports/ReportSeams.h"
#include "reports/ReportViewer.h"
#include "common/AppState.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kAdmRegTitle = QStringLiteral("Admission Register");

QString describe(const std::exception& e) {
    if (const auto* r = dynamic_cast<const report::ReportError*>(&e)) return r->message();
    if (const auto* f = dynamic_cast<const report::FormulaError*>(&e)) return f->message();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

frmRepBase::frmRepBase(AppState& app, QWidget* parent)
    : QDialog(parent), app_(app), opening_(app, paths::programFolder(), kannada::fontName()) {
    setObjectName(QStringLiteral("frmRepBase"));
    setWindowTitle(QStringLiteral("Reports"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildMenus();
    buildViewer();
    layout->addWidget(stack_);
    resize(900, 700);
    // Load: a missing photo shows an empty picture unless a procedure asks for the placeholder.
    opening_.usePlaceholderPhoto = false;
}

void frmRepBase::buildMenus() {
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* mnuPr = bar->addMenu(QStringLiteral("Print"));
    mnuPr->setObjectName(QStringLiteral("mnuPr"));
    QAction* print = mnuPr->addAction(QStringLiteral("Print"), this, &frmRepBase::printReport);
    print->setObjectName(QStringLiteral("mnuPrnRep"));
    QAction* exp = mnuPr->addAction(QStringLiteral("Export"), this, &frmRepBase::exportReport);
    exp->setObjectName(QStringLiteral("mnuExport"));
    QAction* setup = mnuPr->addAction(QStringLiteral("Printer Settings"), this, &frmRepBase::printerSettings);
    setup->setObjectName(QStringLiteral("mnuPrn"));
    QAction* exitAction = bar->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    exitAction->setObjectName(QStringLiteral("mnuExit"));
}

void frmRepBase::buildViewer() {
    stack_ = new QStackedWidget(this);
    auto* page = new QWidget(stack_);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(page);
    repCrystal_ = new ReportViewer(page);
    repCrystal_->setObjectName(QStringLiteral("repCrystal"));
    connect(repCrystal_, &ReportViewer::currentPageChanged, this, &frmRepBase::updateNavigation);
    tools->addAction(QStringLiteral("First"), repCrystal_, &ReportViewer::firstPage);
    tools->addAction(QStringLiteral("Previous"), repCrystal_, &ReportViewer::previousPage);
    tools->addAction(QStringLiteral("Next"), repCrystal_, &ReportViewer::nextPage);
    tools->addAction(QStringLiteral("Last"), repCrystal_, &ReportViewer::lastPage);
    pageLabel_ = new QLabel(tools);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    tools->addWidget(pageLabel_);
    tools->addSeparator();
    tools->addAction(QStringLiteral("Zoom In"), repCrystal_, &ReportViewer::zoomIn);
    tools->addAction(QStringLiteral("Zoom Out"), repCrystal_, &ReportViewer::zoomOut);
    tools->addAction(QStringLiteral("Page Width"), repCrystal_,
                     [this] { repCrystal_->setZoomMode(ReportViewer::ZoomMode::PageWidth); });
    tools->addAction(QStringLiteral("Whole Page"), repCrystal_,
                     [this] { repCrystal_->setZoomMode(ReportViewer::ZoomMode::WholePage); });
    v->addWidget(tools);
    v->addWidget(repCrystal_);
    status_label_ = new QLabel(stack_);
    status_label_->setObjectName(QStringLiteral("lblStatus"));
    status_label_->setAlignment(Qt::AlignCenter);
    status_label_->setWordWrap(true);
    stack_->addWidget(page);
    stack_->addWidget(status_label_);
    stack_->setCurrentIndex(1);
}

const report::PageModel& frmRepBase::pages() const { return repCrystal_->pageModel(); }

void frmRepBase::updateNavigation() {
    pageLabel_->setText(pages().pageCount() == 0 ? QString()
                                                : QStringLiteral(" Page %1 of %2 ")
                                                      .arg(repCrystal_->currentPage())
                                                      .arg(repCrystal_->pageCount()));
}

void frmRepBase::viewOrThrow() {
    repCrystal_->setPageModel(opening_.layout());
    status_.clear();
    stack_->setCurrentIndex(0);
    updateNavigation();
}

void frmRepBase::view() {
    try {
        viewOrThrow();
    } catch (const std::exception& e) {
        repCrystal_->clear();
        status_ = describe(e);
        status_label_->setText(status_);
        stack_->setCurrentIndex(1);
    }
}

void frmRepBase::refresh() { view(); }

void frmRepBase::showWindow(bool modal) {
    shown_ = true;
    reports::seams().show(*this, modal);
}

QString frmRepBase::collegeWithPlace(const QString& separator) const {
    return app_.gCollegeName + separator + app_.gCollegePlace;
}

void frmRepBase::skipFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (const report::FormulaError& e) {
        // A selection that does not parse is shown; the report then shows no records at all.
        ui::warn(e.message(), ui::kAppTitle, this);
    } catch (const std::exception& e) {
        if (status_.isEmpty()) status_ = describe(e);
        status_label_->setText(status_);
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
        if (year != 0) opening_.setSelectionFormula(QStringLiteral("Year({Students.AdmitDate})=%1").arg(year));
        viewOrThrow();
        reports::seams().hideProgress();
    } catch (const std::exception& e) {
        reports::seams().hideProgress();
        ui::warn(QStringLiteral("<#7530>") + describe(e), kAdmRegTitle, this);
        return;
    }
    showWindow(false);
}

void frmRepBase::ShowTC(qint32 studentId) {
    const QString file = QStringLiteral("tc.rpt");
    reports::seams().showProgress();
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
    app_.gReportMode = 10;
    reports::seams().showProgress();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    try {
        legacy::FillAttendanceStatement(app_, classCode);
        // This one template lies in the folder "Reports" of the program folder.
        opening_.openTemplate(file, QStringLiteral("Reports/") + file);
        opening_.applyPrinterDefaults(file);
        opening_.logOn();
        opening_.bindPageHeader(false);
        viewOrThrow();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        reports::seams().hideProgress();
        ui::warn(QStringLiteral("<#7533>") + describe(e), QStringLiteral("Attendance Report"), this);
        return;
    }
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
        reports::seams().hideProgress();
        opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        viewOrThrow();
    } catch (const std::exception& e) {
        reports::seams().hideProgress();
        ui::inform(QStringLiteral("<#7536>") + describe(e), QStringLiteral("Progress Report"), this);
        return;
    }
    showWindow(false);
}

// ---------------------------------------------------------------------------------------------
// Menu commands

void frmRepBase::printReport() {
    report::Report* r = opening_.report();
    if (!r || pages().pageCount() == 0) {
        ui::warn(status_.isEmpty() ? QStringLiteral("There is nothing to print.") : status_, ui::kAppTitle, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    report::applyCodes(r->printerCodes(), printer, r->templatePageSize(), r->templateOrientation());
    if (!reports::seams().printDialog(printer, this)) return;
    try {
        report::printModel(pages(), printer);
    } catch (const report::ReportError& e) {
        ui::warn(e.message(), ui::kAppTitle, this);
    }
}

void frmRepBase::exportReport() {
    if (!opening_.isOpen() || pages().pageCount() == 0) {
        ui::warn(status_.isEmpty() ? QStringLiteral("There is nothing to export.") : status_, ui::kAppTitle, this);
        return;
    }
    const QString base = QFileInfo(opening_.templateName()).completeBaseName();
    QString path = ui::prompter().saveFileName(QStringLiteral("Export"), base + QStringLiteral(".pdf"),
                                               QStringLiteral("PDF document (*.pdf);;CSV of the records (*.csv)"), this);
    if (path.isEmpty()) return;
    try {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"csv") {
            report::exportCsv(opening_.records(), path);
        } else {
            if (suffix.isEmpty()) path += QStringLiteral(".pdf");
            report::exportPdf(pages(), path, opening_.report()->tmpl().title);
        }
    } catch (const std::exception& e) {
        ui::warn(describe(e), ui::kAppTitle, this);
    }
}

void frmRepBase::printerSettings() {
    report::Report* r = opening_.report();
    if (!r) return;
    QPrinter printer(QPrinter::HighResolution);
    report::applyCodes(r->printerCodes(), printer, r->templatePageSize(), r->templateOrientation());
    if (reports::seams().pageSetupDialog(printer, this)) {
        r->printerCodes() =
            report::codesFromPrinter(printer, r->printerCodes(), r->templatePageSize(), r->templateOrientation());
        // Saved under this window's own template, whatever report another window opened since.
        try {
            if (app_.gCn) SavePrinterDefaults(*app_.gCn, *r, opening_.templateName());
        } catch (const db::Error& e) {
            ui::warn(e.message(), ui::kAppTitle, this);
        }
    }
    refresh();
}

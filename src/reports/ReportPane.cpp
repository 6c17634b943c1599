/*
 * Builds the viewer widget of a report window. A stack switches between the toolbar with its
 * ReportViewer and a status label. It starts on the label, and only a successful layout turns it
 * to the pages. view lays the report out through the shared ReportOpening. Print, export and page
 * set-up read the same opening and the laid-out pages. Their dialogs go through reports::seams.
 */
#include "reports/ReportPane.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/report/CsvExport.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PrinterCodes.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Prompts.h"
#include "reports/PrinterDefaults.h"
#include "reports/ReportOpening.h"
#include "reports/ReportSeams.h"
#include "reports/ReportViewer.h"

#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

// The report's own error types are tried in turn, each giving its message(); any other
// std::exception falls back to what(), read as UTF-8.
QString DescribeReportFailure(const std::exception& e) {
    if (const auto* r = dynamic_cast<const report::ReportError*>(&e)) return r->message();
    if (const auto* f = dynamic_cast<const report::FormulaError*>(&e)) return f->message();
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

ReportPane::ReportPane(AppState& app, ReportOpening& opening, QWidget* parent, bool withPrintExport)
    : QWidget(parent), app_(app), opening_(opening) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    auto* page = new QWidget(stack_);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    tools_ = new QToolBar(page);
    repCrystal_ = new ReportViewer(page);
    repCrystal_->setObjectName(QStringLiteral("repCrystal"));
    connect(repCrystal_, &ReportViewer::currentPageChanged, this, &ReportPane::updateNavigation);
    // Print and Export appear only when asked for; navigation and zoom are always on the bar.
    if (withPrintExport) {
        tools_->addAction(QStringLiteral("Print"), this, &ReportPane::printReport)->setObjectName(QStringLiteral("cmdPrint"));
        tools_->addAction(QStringLiteral("Export"), this, &ReportPane::exportReport)->setObjectName(QStringLiteral("cmdExport"));
        tools_->addSeparator();
    }
    tools_->addAction(QStringLiteral("First"), repCrystal_, &ReportViewer::firstPage);
    tools_->addAction(QStringLiteral("Previous"), repCrystal_, &ReportViewer::previousPage);
    tools_->addAction(QStringLiteral("Next"), repCrystal_, &ReportViewer::nextPage);
    tools_->addAction(QStringLiteral("Last"), repCrystal_, &ReportViewer::lastPage);
    pageLabel_ = new QLabel(tools_);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    tools_->addWidget(pageLabel_);
    tools_->addSeparator();
    tools_->addAction(QStringLiteral("Zoom In"), repCrystal_, &ReportViewer::zoomIn);
    tools_->addAction(QStringLiteral("Zoom Out"), repCrystal_, &ReportViewer::zoomOut);
    tools_->addAction(QStringLiteral("Page Width"), repCrystal_,
                      [this] { repCrystal_->setZoomMode(ReportViewer::ZoomMode::PageWidth); });
    tools_->addAction(QStringLiteral("Whole Page"), repCrystal_,
                      [this] { repCrystal_->setZoomMode(ReportViewer::ZoomMode::WholePage); });
    v->addWidget(tools_);
    v->addWidget(repCrystal_);
    statusLabel_ = new QLabel(stack_);
    statusLabel_->setObjectName(QStringLiteral("lblStatus"));
    statusLabel_->setAlignment(Qt::AlignCenter);
    statusLabel_->setWordWrap(true);
    stack_->addWidget(page);
    stack_->addWidget(statusLabel_);
    // The pane shows the empty status label until a view succeeds, so an empty viewer is never
    // shown before the first layout.
    stack_->setCurrentIndex(1);
    outer->addWidget(stack_);
}

const report::PageModel& ReportPane::pages() const { return repCrystal_->pageModel(); }

void ReportPane::updateNavigation() {
    // The label is empty when the model has no pages; otherwise it reads, say, " Page 2 of 5 ".
    pageLabel_->setText(pages().pageCount() == 0 ? QString()
                                                : QStringLiteral(" Page %1 of %2 ")
                                                      .arg(repCrystal_->currentPage())
                                                      .arg(repCrystal_->pageCount()));
}

void ReportPane::viewOrThrow() {
    // If layout throws, nothing after it runs, so status_ and the shown page stay as they were;
    // view() catches the failure.
    repCrystal_->setPageModel(opening_.layout());
    status_.clear();
    stack_->setCurrentIndex(0);
    updateNavigation();
}

void ReportPane::view() {
    try {
        viewOrThrow();
    } catch (const std::exception& e) {
        // The viewer is emptied first so Print and Export see zero pages and report the status
        // text instead.
        repCrystal_->clear();
        showStatus(DescribeReportFailure(e));
    }
}

void ReportPane::showStatus(const QString& text) {
    status_ = text;
    statusLabel_->setText(status_);
    stack_->setCurrentIndex(1);
}

void ReportPane::printReport() {
    report::Report* r = opening_.report();
    // The warning repeats the last failure when there is one, so the user learns why there is
    // nothing to print.
    if (!r || pages().pageCount() == 0) {
        ui::warn(status_.isEmpty() ? QStringLiteral("There is nothing to print.") : status_, ui::kAppTitle, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The printer is prepared from the report's stored codes with the template's page size and
    // orientation before the dialog opens.
    report::applyCodes(r->printerCodes(), printer, r->templatePageSize(), r->templateOrientation());
    // A cancelled dialog prints nothing.
    if (!reports::seams().printDialog(printer, this)) return;
    try {
        report::printModel(pages(), printer);
    } catch (const report::ReportError& e) {
        ui::warn(e.message(), ui::kAppTitle, this);
    }
}

void ReportPane::exportReport() {
    if (!opening_.isOpen() || pages().pageCount() == 0) {
        ui::warn(status_.isEmpty() ? QStringLiteral("There is nothing to export.") : status_, ui::kAppTitle, this);
        return;
    }
    // The suggested name follows the template: "Reports/maa.rpt" proposes "maa.pdf".
    const QString base = QFileInfo(opening_.templateName()).completeBaseName();
    QString path = ui::prompter().saveFileName(QStringLiteral("Export"), base + QStringLiteral(".pdf"),
                                               QStringLiteral("PDF document (*.pdf);;CSV of the records (*.csv)"), this);
    if (path.isEmpty()) return;
    try {
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The suffix decides the format without regard to case, so "list.CSV" writes CSV; CSV
        // reads the records again instead of the laid-out pages.
        if (suffix == u"csv") {
            report::exportCsv(opening_.records(), path);
        } else {
            // A name without a suffix is written as PDF: "report" becomes "report.pdf". Any other
            // suffix, such as ".txt", is still written as PDF under that name.
            if (suffix.isEmpty()) path += QStringLiteral(".pdf");
            report::exportPdf(pages(), path, opening_.report()->tmpl().title);
        }
    } catch (const std::exception& e) {
        ui::warn(DescribeReportFailure(e), ui::kAppTitle, this);
    }
}

void ReportPane::printerSettings() {
    report::Report* r = opening_.report();
    if (!r) return;
    QPrinter printer(QPrinter::HighResolution);
    report::applyCodes(r->printerCodes(), printer, r->templatePageSize(), r->templateOrientation());
    if (reports::seams().pageSetupDialog(printer, this)) {
        // The new codes go into the report before saving, so this session uses them even when the
        // save fails.
        r->printerCodes() =
            report::codesFromPrinter(printer, r->printerCodes(), r->templatePageSize(), r->templateOrientation());
        // Saved under this pane's own template, whatever report another window opened since.
        try {
            if (app_.gCn) SavePrinterDefaults(*app_.gCn, *r, opening_.templateName());
        } catch (const db::Error& e) {
            ui::warn(e.message(), ui::kAppTitle, this);
        }
    }
    // The layout is redone whether the dialog was accepted or cancelled.
    refresh();
}

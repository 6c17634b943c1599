#pragma once
// The viewer part of a report window, one widget that every window showing a report embeds:
// a bar with page navigation and zoom, the viewer (ReportViewer, objectName "repCrystal") and,
// instead of pages, the text of what went wrong. It shows what one ReportOpening lays out and
// carries the commands Print, Export and Printer Settings over that opening.
//
//   auto* pane = new ReportPane(app, opening, this);
//   opening.openTemplate(...); ...
//   pane->view();                  // failures become the status text
//   pane->printReport();           // through the print dialog seam

#include "platform/report/PageModel.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolBar;
class ReportOpening;
class ReportViewer;
struct AppState;

class ReportPane : public QWidget {
    Q_OBJECT
public:
    // withPrintExport: the bar also carries Print and Export buttons.
    ReportPane(AppState& app, ReportOpening& opening, QWidget* parent = nullptr, bool withPrintExport = false);

    // Lays the opened report out and shows it; failures become the status text.
    void view();
    // The same, passing failures on (the status text is left as it was).
    void viewOrThrow();
    // Lays the report out again and redraws the viewer.
    void refresh() { view(); }
    // Shows text instead of pages (kept as the status text until the next successful view).
    void showStatus(const QString& text);

    void printReport();
    void exportReport();
    // The page set-up over the open report: saved under the template this pane shows, and only
    // when the user confirmed; the view is laid out again either way.
    void printerSettings();

    // The report laid out, as the viewer shows it.
    const report::PageModel& pages() const;
    // What the pane says instead of pages; empty when it shows the report.
    const QString& statusText() const { return status_; }
    ReportViewer* viewer() const { return repCrystal_; }
    QToolBar* toolBar() const { return tools_; }

private:
    void updateNavigation();

    AppState& app_;
    ReportOpening& opening_;
    QString status_;
    ReportViewer* repCrystal_ = nullptr;
    QToolBar* tools_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};

// A report failure as the user reads it.
QString DescribeReportFailure(const std::exception& e);

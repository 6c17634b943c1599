#pragma once
// The report window: one report in its viewer, with Print, Export, Printer Settings and Exit.
// A new window is made for every report; its creator calls exactly one report procedure, which
// opens the template (ReportOpening), lays it out and shows the window, modal or modeless.

#include "platform/report/PageModel.h"
#include "reports/ReportOpening.h"

#include <QDialog>

class QAction;
class ReportPane;
class ReportViewer;
struct AppState;

class frmRepBase : public QDialog {
    Q_OBJECT
public:
    explicit frmRepBase(AppState& app, QWidget* parent = nullptr);

    // Report procedures. Student ids are 32-bit.
    void AdmReg(qint16 year);
    void ShowTC(qint32 studentId);
    void ShowSpecialRep(const QString& file, bool withYear);
    void MyReport(const QString& file, const QString& formula);
    void HallTicket(const QString& examName);
    void FeeReceipt(const QString& receiptId);
    // The older reports no menu offers: admissions by year and class, the monthly attendance
    // statement of a class (the second argument is not used) and the progress report over the
    // marks of table ML.
    void ShowAdmStat();
    void ShowAttRep(const QString& classCode, const QVariant& unused = QVariant());
    void ProgressReport(bool final);
    // The pause before the attendance statement is shown, with the windows still painting.
    int attendancePauseMs = 500;

    // The menu commands.
    void printReport();
    void exportReport();
    void printerSettings();
    // Lays the report out again and redraws the viewer.
    void refresh();

    ReportOpening& opening() { return opening_; }
    // The report laid out, as the viewer shows it.
    const report::PageModel& pages() const;
    // What the viewer says instead of pages (a missing template, a failed selection); empty when
    // it shows the report.
    const QString& statusText() const;
    // Whether a report procedure showed the window.
    bool wasShown() const { return shown_; }
    ReportViewer* viewer() const;

private:
    void buildMenus();
    // Lays out and hands the pages to the viewer; failures become the viewer's status text.
    void view();
    // The same, passing failures on.
    void viewOrThrow();
    void showWindow(bool modal);
    QString collegeWithPlace(const QString& separator) const;
    void skipFailure(const std::function<void()>& step);

    AppState& app_;
    ReportOpening opening_;
    bool shown_ = false;
    ReportPane* pane_ = nullptr;
};

/*
 * Holds the process-wide hooks the report code calls to show windows, run the print and page
 * set-up dialogs and show or hide the progress window. seams() builds the desktop set on first
 * use; resetSeams puts it back after a caller replaced any hook.
 */
#include "reports/ReportSeams.h"

#include "reports/frmRepBase.h"
#include "common/frmProgress.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace reports {

namespace {

Seams desktop() {
    Seams s;
    s.show = [](frmRepBase& w, bool modal) {
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
        // Either way the window is maximized; a modal one blocks here in exec until it is closed.
        if (modal) w.exec();
        else w.show();
    };
    s.printDialog = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    s.pageSetupDialog = [](QPrinter& printer, QWidget* parent) {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    s.showProgress = [] { frmProgress::instance().show(); };
    s.hideProgress = [] { frmProgress::instance().hide(); };
    return s;
}

}  // namespace

Seams& seams() {
    static Seams s = desktop();
    return s;
}

void resetSeams() { seams() = desktop(); }

}  // namespace reports

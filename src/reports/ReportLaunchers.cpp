/*
 * Gives each report procedure of frmRepBase a one-call entry point. launch makes a new window that
 * deletes itself on close, runs the chosen procedure on it, and disposes of the window at once if
 * the procedure never showed it.
 */
#include "reports/ReportLaunchers.h"

#include "reports/frmRepBase.h"

#include <QPointer>

namespace {

template <typename Call>
void launch(AppState& app, QWidget* parent, Call call) {
    // QPointer turns null once the window is destroyed, so the check after call never touches a
    // freed window.
    QPointer<frmRepBase> window = new frmRepBase(app, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    call(*window);
    // A window its procedure did not show (a failure it reported) goes at once.
    if (window && !window->wasShown()) window->deleteLater();
}

}  // namespace

void ShowReport(AppState& app, const QString& file, const QString& formula, QWidget* parent) {
    launch(app, parent, [&](frmRepBase& w) { w.MyReport(file, formula); });
}

void ShowSpecialReport(AppState& app, const QString& file, bool withYear, QWidget* parent) {
    launch(app, parent, [&](frmRepBase& w) { w.ShowSpecialRep(file, withYear); });
}

void ShowAdmRegReport(AppState& app, qint16 year, QWidget* parent) {
    launch(app, parent, [&](frmRepBase& w) { w.AdmReg(year); });
}

void ShowTCReport(AppState& app, qint32 studentId, QWidget* parent) {
    launch(app, parent, [&](frmRepBase& w) { w.ShowTC(studentId); });
}

void ShowHallTicketReport(AppState& app, const QString& examName, QWidget* parent) {
    launch(app, parent, [&](frmRepBase& w) { w.HallTicket(examName); });
}

void ShowFeeReceiptReport(AppState& app, const QString& receiptId, QWidget* parent) {
    launch(app, parent, [&](frmRepBase& w) { w.FeeReceipt(receiptId); });
}

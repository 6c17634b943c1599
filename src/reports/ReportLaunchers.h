#pragma once
// One-line ways to show a report: each makes a new report window, calls its procedure with the
// caller's arguments and lets go of it (a window shown modeless lives on by itself, one shown
// modal is gone when the call returns).

#include <QString>

struct AppState;
class QWidget;

void ShowReport(AppState& app, const QString& file, const QString& formula, QWidget* parent = nullptr);
void ShowSpecialReport(AppState& app, const QString& file, bool withYear, QWidget* parent = nullptr);
void ShowAdmRegReport(AppState& app, qint16 year, QWidget* parent = nullptr);
void ShowTCReport(AppState& app, qint32 studentId, QWidget* parent = nullptr);
// The hall tickets of the rows in tmprp2, under the examination text; modal.
void ShowHallTicketReport(AppState& app, const QString& examName, QWidget* parent = nullptr);
void ShowFeeReceiptReport(AppState& app, const QString& receiptId, QWidget* parent = nullptr);

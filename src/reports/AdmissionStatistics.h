#pragma once
// Admission statistics: for each class the boys and girls of eight groups, counted into the
// report work table tmprp2 (one row per class, then a Total row), and shown through the report
// window. Two forms: by reservation category (AdmStatCat.rpt) and by caste and religion
// (AdmStatCast.rpt). The year text chooses the source: four characters count the admission
// register gExt of that calendar year; any other text counts the key list of that academic year.

#include <QString>

struct AppState;
class QWidget;

namespace admstat {

enum class Form { Category, Caste };

// Empties tmprp2 and fills it in one transaction; returns the number of rows written. Throws
// db::Error (tmprp2 then keeps what it held before).
int FillAdmStatTable(AppState& app, Form form, const QString& yearText, bool detailed);

// The pause before the report opens, in milliseconds.
inline constexpr int kReportPauseMs = 1500;

}  // namespace admstat

// Counts, pauses (the windows keep painting), hides the progress window and shows the report.
// A failed database step is shown ("Admission Statistics", exclamation) and opens no report.
void BuildAdmStatByCategory(AppState& app, const QString& yearText, bool detailed, QWidget* parent = nullptr,
                            int pauseMs = admstat::kReportPauseMs);
void BuildAdmStatByCaste(AppState& app, const QString& yearText, bool detailed, QWidget* parent = nullptr,
                         int pauseMs = admstat::kReportPauseMs);

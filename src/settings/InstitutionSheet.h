#pragma once
// The institution information sheet: the college's profile from its MSSysInfo row copied into
// the one row of tmprp3 that the template "SchoolInfo.rpt" prints.

#include <QString>

struct AppState;
class QWidget;

namespace schoolinfo {

// Empties tmprp3 and writes the sheet's row (positions 3 to 38, all as text). False, with
// tmprp3 untouched, when there is no institution row. Throws db::Error when writing fails (the
// previous rows of tmprp3 are then kept).
bool FillInstitutionSheet(AppState& app);

}  // namespace schoolinfo

// Fills the sheet and shows "SchoolInfo.rpt"; nothing when there is no institution row. A
// failure to fill it is reported to the user.
void ShowInstitutionSheet(AppState& app, QWidget* parent = nullptr);

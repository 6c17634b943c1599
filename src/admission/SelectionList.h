#pragma once
// The student selection list of the current admission year: for every course entered in that
// year and every reservation category, the seats still open and the best applicants to fill
// them, written into the report work tables tmprp2 (a header row per course and category, and a
// balance row) and tmprp3 (a row per candidate) for "SelectionList.rpt".

#include <QString>

struct AppState;
namespace db {
class Database;
}

namespace admission {

// The admitted students (AdmType true, Special false) of the admission year in a course and
// category. Throws db::Error.
int CountAdmitted(db::Database& db, int admissionYear, int course, const QString& category);

// The seat share in per cent of a college type (MSSysInfo.F24): 0 government 100, 1 aided 80,
// any other value (also none) 50.
int SeatShare(const QVariant& collegeType);

// Replaces the contents of tmprp2 and tmprp3 with the list of the admission year of
// gAcademicYear, in one transaction: a failure leaves both as they were and throws db::Error.
void BuildSelectionList(AppState& app);

}  // namespace admission

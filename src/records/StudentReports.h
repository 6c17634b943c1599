#pragma once
// The reports of the student reports window, in plain C++: each opens its template through a
// ReportOpening (logo in the page header, the student's photo in the details), sets its
// parameters and its selection; the window lays it out into its viewer.

#include <QString>

class ReportOpening;
struct AppState;
namespace db { class Database; }

namespace records {

// RollNo and cClass of the information sheet: the key-list row of the student in that year,
// the roll number with its leading blank (" 7"); empty texts when the year is "-" or the
// student has no row for it.
struct KeyListPlace {
    QString rollNo;
    QString cls;
};
KeyListPlace KeyListPlaceOf(db::Database& db, qint32 sid, const QString& year);

// Opens "StudentInfo.rpt" for the student with every parameter and the selection set. Throws
// report::ReportError, report::FormulaError or db::Error.
void OpenBasicInfoReport(ReportOpening& opening, AppState& app, qint32 sid, const QString& year);

}  // namespace records

/*
 * Opens the basic information report for a student. KeyListPlaceOf looks up the student's class
 * and roll number for the chosen year from the key list, giving empty texts when the year is "-"
 * or there is no row. OpenBasicInfoReport opens StudentInfo.rpt with its printer defaults and
 * sections, sets the English college texts and those two values, and limits the records with a
 * selection formula.
 */
#include "records/StudentReports.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "reports/ReportOpening.h"

namespace records {

KeyListPlace KeyListPlaceOf(db::Database& db, qint32 sid, const QString& year) {
    KeyListPlace place;
    if (year == u"-") return place;
    db::Statement st = db.prepare(QStringLiteral("SELECT cClass, RollNo FROM KeyList WHERE StudentID=? AND AcYear=?"));
    st.bindAll({sid, year});
    if (!st.step()) return place;
    place.cls = st.text(0);
    // The roll number is cut to its leading number and printed with vb::Str, so "12" becomes "
    // 12".
    place.rollNo = vb::Str(vb::Val(st.text(1)));
    return place;
}

void OpenBasicInfoReport(ReportOpening& opening, AppState& app, qint32 sid, const QString& year) {
    const QString file = QStringLiteral("StudentInfo.rpt");
    opening.openTemplate(file);
    opening.applyPrinterDefaults(file);
    opening.bindPageHeader(false);
    opening.bindDetails(QStringLiteral("D"), false);
    opening.logOn();
    opening.setParameter(QStringLiteral("Address"), app.gCollegeAddress);
    opening.setParameter(QStringLiteral("Razuvo"), app.gCollegeName);
    opening.setParameter(QStringLiteral("AcYear"), year);
    const KeyListPlace place = KeyListPlaceOf(*app.gCn, sid, year);
    opening.setParameter(QStringLiteral("RollNo"), place.rollNo);
    opening.setParameter(QStringLiteral("cClass"), place.cls);
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
    // The formula filters on Students.id, compared with the student's sid.
    opening.setSelectionFormula(QStringLiteral("{Students.id}=") + QString::number(sid));
}

}  // namespace records

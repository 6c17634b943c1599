/*
 * Works out a percentage for display and builds student search queries with their bound values.
 * Each query appends the caller's order clause as it is. A year of 0 drops the year filter; any
 * other year adds the narrowing SQL and values from AdmittedIn after the year. The placeholders
 * always line up with the order of the values list.
 */
#include "admission/EntryAids.h"

#include "common/AdmissionYear.h"
#include "common/NameHelpers.h"
#include "platform/runtime/VbRuntime.h"

namespace admission {

MarksShown MarksPercentage(const QString& marksText, const QString& maxMarksText) {
    const double marks = vb::Val(marksText);
    const double maxMarks = vb::Val(maxMarksText);
    MarksShown shown{vb::CStr(marks), vb::CStr(maxMarks), QString()};
    // "45" of "50" shows as "45", "50" and "90". When either value is 0 the percentage stays
    // empty, which also avoids dividing by zero.
    if (marks != 0 && maxMarks != 0) shown.percentage = vb::CStr(vb::Round(marks / maxMarks * 100, 2));
    return shown;
}

StudentQuery NameSearchQuery(const QString& pattern, int year, int ext, const QString& order) {
    const QString p = TrimBlanks(pattern);
    if (!p.isEmpty()) {
        if (year == 0)
            return {QStringLiteral("SELECT * FROM Students WHERE Name LIKE ? AND ext=?") + order, {p, ext}};
        const db::Narrowing admitted = AdmittedIn(year);
        return {QStringLiteral("SELECT * FROM Students WHERE Name LIKE ? AND Year(AdmitDate)=?") + admitted.sql +
                    QStringLiteral(" AND ext=?") + order,
                QVariantList{p, year} + admitted.values + QVariantList{ext}};
    }
    // With no pattern and year 0 the query returns every student, without the ext filter.
    if (year == 0) return {QStringLiteral("SELECT * FROM Students") + order, {}};
    const db::Narrowing admitted = AdmittedIn(year);
    return {QStringLiteral("SELECT * FROM Students WHERE ext=? AND Year(AdmitDate)=?") + admitted.sql + order,
            QVariantList{ext, year} + admitted.values};
}

std::optional<StudentQuery> AdmitNoSearchQuery(const QString& text, int ext, const QString& order) {
    const QString t = TrimBlanks(text);
    // Blank text gives no query at all.
    if (t.isEmpty()) return std::nullopt;
    // The text is wrapped in % on both sides, so it matches anywhere within an admission number.
    return StudentQuery{QStringLiteral("SELECT * FROM Students WHERE AdmitNo LIKE '%' || ? || '%' AND ext=?") + order,
                        {t, ext}};
}

}  // namespace admission

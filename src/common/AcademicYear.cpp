/*
 * Builds the default academic-year label from a calendar year.
 */
#include "common/AcademicYear.h"

QString DefaultAcademicYear(int calendarYear) {
    // Not zero-padded: 2000 gives "2000-1".
    return QStringLiteral("%1-%2").arg(calendarYear).arg(calendarYear - 1999);
}

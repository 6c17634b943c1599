#pragma once
// The academic year a calendar year begins.

#include <QString>

// The default academic year for a calendar year: 2016 gives "2016-17", 2100 "2100-101".
QString DefaultAcademicYear(int calendarYear);

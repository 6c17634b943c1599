#pragma once
// The result sheet of one examination: every listed student's language, core and grand totals
// and the result under the pass rules, one row per student in tmprp1 and, for the printed sheet,
// one header row in tmprp3. Three modes serve three callers:
//   0 the printed sheet: students of the class (and combination), with the header row;
//   1 the result SMS: the same students, each mark written as mark "/" maximum;
//   2 the appearance statistics: every student of the course, each judged on the marks of his
//     own class, with the sex letter, the category and "Pass"/"Fail" in DO.
// The supplementary examination lists only the year's supplementary candidates.
//
// Columns a mode does not write stay Null; numbers are written as their shortest decimal text.
// The work tables are emptied first and the rows written in one transaction once every student
// has been read (the duplicate-marks message never waits inside a write). A database failure
// throws db::Error.

#include "exams/MarksChoice.h"
#include "exams/MarksReportModes.h"

#include <QString>

struct AppState;

namespace exams {

enum class ResultSheetMode { Report = 0, Sms = 1, Statistics = 2 };

// False (after "No records to show !") when the list holds no student. In the report mode
// state.practicalCount ends as the number of practical columns of the header.
bool BuildResultSheet(AppState& app, const MarksChoice& choice, ResultSheetMode mode, MarksBuildState& state,
                      const MarksProgress& progress = {});

// The "Result Sheet" mode of the marks report window: the printed sheet; an empty list goes back
// to the selection after its own message, a failed build is reported under "Result Sheet".
MarksMode ResultSheetMarksMode();

// The result words: "Pass"/"Fail" in English, else the Kannada words.
QString ResultWord(bool pass, bool english);

// The Kannada name of examination item 1 to 7 (empty for any other).
QString KannadaExamName(int item);

}  // namespace exams

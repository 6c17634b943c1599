#pragma once
// The examination appearance statistics of one course: the result sheet of the examination over
// every student of the course (its statistics mode), then five rows in tmprp3 (enrolled,
// appeared, absent, passed, failed) by eight reservation categories with boys and girls apart,
// and one header row in tmprp2 with the appeared, passed and failed students and the pass
// percentage.
//
// Enrolment is counted from the course's key-list rows of the year, every other row from the
// result sheet's rows. Categories compare without regard to letter case ("sc" counts as SC);
// any other category counts nowhere. A student is absent when one of the first six columns of
// his result row is "Ab", with the database's comparison: a Null column (the language total of
// a student with an empty language mark) is neither "Ab" nor other than "Ab".

#include "exams/MarksChoice.h"
#include "exams/MarksReportModes.h"

#include <QString>
#include <QStringList>

struct AppState;

namespace exams {

// The eight categories in the order of the columns.
const QStringList& AppearanceCategories();

// The pass percentage of the header: passed / appeared x 100 to two decimals, a half going to
// the even digit, in its shortest form with "%" ("66.67%", "100%"); "-" when nobody appeared.
QString AppearancePassPercentage(int passed, int appeared);

// Builds the statistics of the chosen course and examination. A database failure throws
// db::Error; the work tables then hold what the result sheet wrote.
void BuildAppearanceStats(AppState& app, const MarksChoice& choice, MarksBuildState& state,
                          const MarksProgress& progress = {});

// The "Appearance Statistics" mode of the marks report window: the template is opened whatever
// was built; a failed build is reported under "Appearance Statistics".
MarksMode AppearanceStatsMarksMode();

}  // namespace exams

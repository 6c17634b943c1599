#pragma once
// Save & Exit of the settings window: every waiting change written in one transaction, then the
// per-user settings, the shared values, the logo file and the current year's Info row follow.

#include "settings/AcademicYears.h"
#include "settings/CourseSchemes.h"
#include "settings/FeeCodes.h"
#include "settings/SchoolInfoDetails.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct AppState;

namespace schoolinfo {

// Everything the window holds when Save & Exit is pressed.
struct SchoolInfoChanges {
    InstitutionDetails details;
    SmsSettings sms;
    Options options;
    QString year;                 // the year chosen in the list
    YearFields yearFields;
    QString logoFile;             // the picture chosen in this window; empty when none was chosen
    std::optional<std::vector<SchemeRow>> schemes;  // set when the course list was changed
    std::optional<std::vector<FeeCodeRow>> feeCodes; // set when the fee-code grid was changed
};

struct SaveResult {
    QString mainTitle;       // the main window's title from now on
    QStringList warnings;    // what the user must be told although the save went through
};

// Writes the changes. A refused year, a fee-code row that cannot be stored or a failed write
// throws SettingsError, and then nothing is written and no shared value or setting changes. A logo above the size limit is refused with
// its message and the rest is saved.
SaveResult SaveSchoolInfo(AppState& app, const SchoolInfoChanges& changes);

// What closing the window does, however it closes: gRsInfo stands on the current year's row.
// Throws db::Error when the row cannot be read (gRsInfo is then closed).
void ReopenYearInfo(AppState& app);

}  // namespace schoolinfo

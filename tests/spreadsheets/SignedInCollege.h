#pragma once
// The session the window tests of the spreadsheet exchange run in: the test's own copy of the
// empty template as the connection, its data folder, the year 2016-17 and a signed-in
// Software Manager.

#include "common/AppState.h"

#include "TempFolders.h"
#include "TemplateDatabase.h"

namespace sheet_fixtures {

inline void OpenSignedInCollege(AppState& app, const testing_support::TempFolders& folders) {
    app.gCn = testing_support::OpenTemplateCopy(folders.dataFolder() + QStringLiteral("/pua"));
    app.gDataFolder = folders.dataFolder();
    app.gAcademicYear = QStringLiteral("2016-17");
    app.gUserId = 1;
    app.gUserLogin = QStringLiteral("ADMIN");
    app.gUserRights = 1;
}

}  // namespace sheet_fixtures

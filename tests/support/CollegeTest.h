#pragma once
// A test's own college: its data and program folders, a scripted prompter, and the shared values
// over a fresh copy of the built template database.

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "shell/DatabaseUpgrade.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"
#include "WindowControls.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

class CollegeTest : public ::testing::Test {
protected:
    // The template copied into the data folder as the database, and the academic year.
    void openCollege(const QString& academicYear) {
        app_.gCn = OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        app_.gDataFolder = folders_.dataFolder();
        app_.gAcademicYear = academicYear;
    }
    // The same, brought up to date as start-up does; the upgrade's news are not the test's prompts.
    void openUpgradedCollege(const QString& academicYear) {
        openCollege(academicYear);
        UpgradeDatabase(*app_.gCn);
        prompts_.clear();
    }
    // The college's code, name and place as the reports print them.
    void nameCollege(const QString& code, const QString& name, const QString& place) {
        app_.gCollegeCode = code;
        app_.gCollegeName = name;
        app_.gCollegePlace = place;
    }

    // Signed in as the administrator account the template holds.
    void signInAsAdministrator() {
        app_.gUserId = 1;
        app_.gUserLogin = QStringLiteral("ADMIN");
        app_.gUserRights = 1;
    }

    db::Database& db() { return *app_.gCn; }

    // A control of a window by its name.
    template <typename T>
    static T* namedChild(QWidget* window, const char* name) {
        return testing_support::namedChild<T>(window, name);
    }

    TempFolders folders_;
    ScriptedPrompter prompts_;
    AppState app_;
};

}  // namespace testing_support

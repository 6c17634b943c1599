#pragma once
// A test's own database as start-up leaves it (the template copy, upgraded), in its own data
// folder with its own per-user settings.

#include "common/AppState.h"
#include "shell/DatabaseUpgrade.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <gtest/gtest.h>

namespace messaging_test {

class MessagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.gCn = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        UpgradeDatabase(*app_.gCn);  // says "Database Updated..." to the scripted prompter
        prompts_.clear();
    }
    db::Database& db() { return app_.db(); }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
};

}  // namespace messaging_test

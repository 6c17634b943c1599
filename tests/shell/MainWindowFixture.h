#pragma once
// A signed-in session over a fresh copy of the empty template: the data folder, the database,
// the shared values the main window reads, a scripted prompter and no program ending.

#include "platform/db/Database.h"
#include "common/AppState.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app_.gCn = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        app_.gDataFolder = folders_.dataFolder();
        app_.gAcademicYear = QStringLiteral("2016-17");
        app_.gCollegeName = QStringLiteral("GOVT PU COLLEGE");
        app_.gCollegePlace = QStringLiteral("HASSAN");
        app_.gUserId = 1;
        app_.gUserLogin = QStringLiteral("ADMIN");
        app_.gUserName = QStringLiteral("Administrator");
        app_.gUserRights = 1;
        mainWindowServices() = MainWindowServices{};
        mdiMain::setQuitHandler([this] { ++quits_; });
    }

    void TearDown() override {
        window_.reset();
        mainWindowServices() = MainWindowServices{};
        mdiMain::setQuitHandler(nullptr);
    }

    mdiMain& load() {
        window_ = std::make_unique<mdiMain>(app_);
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        return *window_;
    }

    void addStudent(const QString& name, const QString& admitDate, int ext, const QString& admitNo = QString()) {
        app_.db().exec(QStringLiteral("INSERT INTO Students (Name, AdmitDate, ext, AdmitNo, AdmitClass) VALUES (?,?,?,?,'1')"),
                       {name, admitDate.isEmpty() ? QVariant() : QVariant(admitDate), ext, admitNo});
    }

    bool enabled(const QString& name) {
        QAction* a = window_->item(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a && a->isEnabled();
    }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
    std::unique_ptr<mdiMain> window_;
    int quits_ = 0;
};

#pragma once
// A signed-in session over a fresh copy of the empty template: the data folder, the database,
// the shared values the main window reads, a scripted prompter and no program ending.

#include "platform/db/Database.h"
#include "common/AppState.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"
#include "CollegeTest.h"
#include "MainWindowHost.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class MainWindowFixture : public testing_support::CollegeTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        openCollege(QStringLiteral("2016-17"));
        app_.gCollegeName = QStringLiteral("GOVT PU COLLEGE");
        app_.gCollegePlace = QStringLiteral("HASSAN");
        signInAsAdministrator();
        app_.gUserName = QStringLiteral("Administrator");
        beginMainWindow([this] { ++quits_; });
    }

    void TearDown() override { endMainWindow(); }

    mdiMain& load() { return openMainWindow(app_, false); }

    void addStudent(const QString& name, const QString& admitDate, int ext, const QString& admitNo = QString()) {
        app_.db().exec(QStringLiteral("INSERT INTO Students (Name, AdmitDate, ext, AdmitNo, AdmitClass) VALUES (?,?,?,?,'1')"),
                       {name, admitDate.isEmpty() ? QVariant() : QVariant(admitDate), ext, admitNo});
    }

    bool enabled(const QString& name) {
        QAction* a = main_->item(name);
        EXPECT_NE(a, nullptr) << name.toStdString();
        return a && a->isEnabled();
    }

    int quits_ = 0;
};

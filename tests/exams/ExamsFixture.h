#pragma once
// A test's own college for the examination windows: data and program folders, the database made
// from the built template and brought up to date (which makes the time table), and the shared
// values the windows read.

#include "common/AppState.h"
#include "shell/DatabaseUpgrade.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QString>
#include <QWidget>
#include <QVariant>

#include <gtest/gtest.h>

namespace exams_test {

class ExamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.gCn = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        UpgradeDatabase(*app_.gCn);
        prompts_.clear();  // the upgrade's news
        app_.gDataFolder = folders_.dataFolder();
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        app_.gAcademicYear = QStringLiteral("2016-17");
        app_.gCollegeCode = QStringLiteral("1234");
        app_.gCollegeName = QStringLiteral("Government PU College");
        app_.gCollegePlace = QStringLiteral("Tarikere");
    }

    db::Database& db() { return *app_.gCn; }
    // A control of a window by its name.
    template <typename T>
    static T* namedChild(QWidget* window, const char* name) {
        T* w = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toInt(); }
    // The number of catalogue subjects that the stored view lists.
    int listedSubjects() { return count(QStringLiteral("SELECT COUNT(*) FROM Subjects WHERE Title<>'-'")); }
    void addTimeTableRow(const QString& code, int puc, const QVariant& date, const QVariant& start, const QVariant& end) {
        db().exec(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES (?, ?, ?, ?, ?)"),
                  {code, puc, date, start, end});
    }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
};

}  // namespace exams_test

#pragma once
// A college for the fee tests: its own folders, the template database brought up to date (which
// makes the receipt tables), five fee heads with fees 100 to 500, and helpers to add fee codes,
// students and receipts.

#include "common/AppState.h"
#include "shell/DatabaseUpgrade.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace fees_test {

class FeesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_.gCn = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        UpgradeDatabase(*app_.gCn);
        prompts_.clear();
        app_.gDataFolder = folders_.dataFolder();
        app_.gAcademicYear = QStringLiteral("2016-17");
        app_.gCollegeCode = QStringLiteral("1234");
        app_.gCollegeName = QStringLiteral("Government PU College");
        app_.gCollegePlace = QStringLiteral("Tarikere");
        db().exec(QStringLiteral("DELETE FROM heads"));
        db().exec(QStringLiteral("DELETE FROM feecode"));
        const char* names[] = {"Admission Fee", "Tuition Fee", "Laboratory Fee", "Library Fee", "Sports Fee"};
        for (int i = 0; i < 5; ++i)
            db().exec(QStringLiteral("INSERT INTO heads (id, Head, fee) VALUES (?, ?, ?)"),
                      {i + 1, QString::fromLatin1(names[i]), (i + 1) * 100});
        // The report templates, where the report window looks for them.
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua");
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua");
        QDir().mkpath(reports);
        for (const QString& f : QDir(built).entryList(QDir::Files)) QFile::copy(built + u'/' + f, reports + u'/' + f);
    }

    db::Database& db() { return *app_.gCn; }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toInt(); }

    void addFeeCode(int code, const QString& descr, const QString& bfd, const QString& gfd = QString()) {
        db().exec(QStringLiteral("INSERT INTO feecode (code, descr, boys, girls, bfd, gfd) VALUES (?, ?, ?, ?, ?, ?)"),
                  {code, descr, 1000 + code, 900 + code, bfd, gfd.isNull() ? bfd : gfd});
    }
    void addStudent(int sid, int sex, const QString& name, const QString& father, int core, int feecode) {
        db().exec(QStringLiteral("INSERT INTO Students (sid, Name, Sex, fName, Core, feecode) VALUES (?, ?, ?, ?, ?, ?)"),
                  {sid, name, sex, father, core, feecode});
    }
    void addKeyList(int sid, const QString& year, const QString& cls) {
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass) VALUES (?, ?, ?)"), {year, sid, cls});
    }
    // A stored receipt; returns its id.
    qint32 addReceipt(int number, const QString& year, int status, const QString& date = QStringLiteral("2016-08-01 10:00:00"),
                      int studentId = 0, double amount = 100) {
        db().exec(QStringLiteral("INSERT INTO feereciept (studentid, feecode, recieptno, recieptdate, recieptlabel, amount, "
                                 "remarks, accyear, status) VALUES (?, 1, ?, ?, ?, ?, '', ?, ?)"),
                  {studentId, number, date, QStringLiteral("Receipt %1").arg(number), amount, year, status});
        return static_cast<qint32>(db().lastInsertId());
    }

    template <typename T>
    static T* namedChild(QWidget* window, const char* name) {
        T* w = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
};

}  // namespace fees_test

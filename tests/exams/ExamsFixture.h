#pragma once
// A test's own college for the examination windows: data and program folders, the database made
// from the built template and brought up to date (which makes the time table), and the shared
// values the windows read.

#include "CollegeTest.h"

#include <QString>
#include <QWidget>
#include <QVariant>

#include <gtest/gtest.h>

namespace exams_test {

class ExamsTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openUpgradedCollege(QStringLiteral("2016-17"));
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        nameCollege(QStringLiteral("1234"), QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toInt(); }
    // The number of catalogue subjects that the stored view lists.
    int listedSubjects() { return count(QStringLiteral("SELECT COUNT(*) FROM Subjects WHERE Title<>'-'")); }
    void addTimeTableRow(const QString& code, int puc, const QVariant& date, const QVariant& start, const QVariant& end) {
        db().exec(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES (?, ?, ?, ?, ?)"),
                  {code, puc, date, start, end});
    }
};

}  // namespace exams_test

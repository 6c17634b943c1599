#pragma once
// A test's own college for the attendance windows: the database as start-up leaves it, the
// academic year 2016-17 with its term dates, two courses with their combinations, and a first-
// year science class and commerce class in the key list; on demand the longest combinations of
// the subject catalogue, and the check that a window shows them whole.

#include "CollegeTest.h"
#include "WaitFor.h"
#include "WholeTexts.h"
#include "WindowControls.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace attendance_test {

struct FixtureStudent {
    int sid;
    const char* name;
    int core;
    const char* lang;
    const char* comb;
    const char* cls;
    int roll;
    const char* phone;
};

class AttendanceTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openUpgradedCollege(QStringLiteral("2016-17"));
        db().exec(QStringLiteral("INSERT INTO Info (D1, D2, D3, D4, AC) VALUES ('2016-06-01', '2016-10-01', "
                                 "'2016-10-20', '2017-03-31', '2016-17')"));
        db().execScript(QStringLiteral(
            "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293032', 'PCMB');"
            "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Science', 3, '28293033', 'PCMC');"
            "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Commerce', 2, '21220623', 'BAES');"));
        const FixtureStudent students[] = {
            {11, "ANAND", 3, "0102", "28293032", "1-A", 1, "9845000011"},
            {12, "BHAVYA", 3, "0201", "28293033", "1-A", 2, "9845000012"},
            {13, "CHANDAN", 3, "0103", "28293032", "1-A", 3, "9845000013"},
            {14, "DEEPA", 3, "0102", "28293033", "1-B", 1, "9845000014"},
            {15, "ESHWAR", 2, "0102", "21220623", "1-C", 1, "9845000015"},
        };
        for (const FixtureStudent& s : students) addStudent(s);
    }

    void addStudent(const FixtureStudent& s, const QString& year = QStringLiteral("2016-17")) {
        db().exec(QStringLiteral("INSERT INTO Students (ID, sid, Name, fName, Core, Lang, Comb, pPhone) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {s.sid, s.sid, QString::fromLatin1(s.name), QStringLiteral("FATHER OF ") + QString::fromLatin1(s.name),
                   s.core, QString::fromLatin1(s.lang), QString::fromLatin1(s.comb), QString::fromLatin1(s.phone)});
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) "
                                 "VALUES (?, ?, ?, ?, 'Admitted')"),
                  {year, s.sid, QString::fromLatin1(s.cls), s.roll});
    }

    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    // The longest combinations the subject catalogue makes, added as combinations of the college:
    // that of the arts course (the widest of all) and a commerce one.
    void addLongestCombinations() {
        db().execScript(QStringLiteral(
            "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Arts', 1, '13192024', "
            "'Optional Kannada,Hindustani Music,Karnataka Music,Basic Mathematics');"
            "INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Commerce', 2, '06212224', "
            "'Economics,Business Studies,Accountancy,Basic Mathematics');"));
    }
    // Each of them chosen with its course in the window's lists: every text whole and inside the
    // window (a list that sizes itself to its entries does so a moment after they change).
    static void expectLongestCombinationsWhole(QWidget* window) {
        const struct {
            const char* course;
            const char* combination;
        } longest[] = {
            {"Arts", "13192024, Optional Kannada,Hindustani Music,Karnataka Music,Basic Mathematics"},
            {"Commerce", "06212224, Economics,Business Studies,Accountancy,Basic Mathematics"},
        };
        for (const auto& l : longest) {
            SCOPED_TRACE(l.combination);
            testing_support::chooseEntry(window, "lstCourse", QString::fromLatin1(l.course));
            testing_support::chooseEntry(window, "lstScheme", QString::fromLatin1(l.combination));
            EXPECT_EVENTUALLY_EQ(testing_support::CutTexts(window), QStringList{}, 2000);
        }
    }
};

}  // namespace attendance_test

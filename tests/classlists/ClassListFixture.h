/*
 * SetUp opens the 2016-17 college, resets the shell services and empties the Schemes, Students,
 * KeyList, RNAllot, ML and Attend tables before seeding four schemes, so every test starts alike.
 * Tests create students with admit and class rows with place, both by plain SQL, and read results
 * back with classOf, rollOf and statusOf, each looking up one student's KeyList row for a year.
 * NewStudent holds the defaults admit writes, so a test sets only the fields that matter to it.
 */
#pragma once
// A small college for the class-list tests: three courses with their combinations, a helper that
// admits students and one that puts them into a key list, scripted prompts and the shared values
// of 2016-17.

#include "shell/MainWindowServices.h"
#include "CollegeTest.h"
#include "QtPrinters.h"
#include "WindowControls.h"

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace classlists_test {

// These match the SCH numbers seeded in SetUp: 1 Arts, 2 Commerce, 3 Science.
constexpr int kArts = 1;
constexpr int kCommerce = 2;
constexpr int kScience = 3;

struct NewStudent {
    QString name;
    int core = kScience;
    // The seeded Science PCMB code, so the default student fits the default course.
    QString comb = QStringLiteral("21222324");
    int sex = 1;  // 0 girl, 1 boy
    QString father = QStringLiteral("father");
    QString mother;
    int admitYear = 2016;
    int ext = 0;
};

// The texts of a drop-down list's items.
inline QStringList ListItems(QWidget* window, const char* list) {
    QStringList texts;
    // A missing drop-down gives an empty list rather than a failure.
    if (auto* box = testing_support::namedChild<QComboBox>(window, list))
        for (int n = 0; n < box->count(); ++n) texts << box->itemText(n);
    return texts;
}

class ClassListTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openCollege(QStringLiteral("2016-17"));
        app_.gCollegeCode = QStringLiteral("PU77");
        app_.gUserRights = 1;
        // Reset here and again in TearDown so services one test sets do not carry into the next.
        mainWindowServices() = MainWindowServices{};
        db().execScript(QStringLiteral(
            "DELETE FROM Schemes; DELETE FROM Students; DELETE FROM KeyList; DELETE FROM RNAllot; DELETE FROM ML;"
            "DELETE FROM Attend;"
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES"
            " ('Science', 3, '21222324', 'PCMB', 80), ('Science', 3, '21222325', 'PCMC', 40),"
            " ('Arts', 1, '11121314', 'HEPS', 60), ('Commerce', 2, '31323334', 'BAEC', 70);"));
    }
    void TearDown() override { mainWindowServices() = MainWindowServices{}; }

    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    // Admits a student; returns the sid (equal to the row's ID).
    qint32 admit(const NewStudent& s) {
        // The admission number is a running count and the year: the first student of 2016 gets
        // "1/2016", admitted on 1 June of that year; the language is always "0102".
        db().exec(QStringLiteral("INSERT INTO Students (AdmitNo, AdmitDate, Name, fName, mName, Sex, Core, Comb, Lang, ext)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0102', ?)"),
                  {QStringLiteral("%1/%2").arg(++admitted_).arg(s.admitYear),
                   QStringLiteral("%1-06-01").arg(s.admitYear), s.name, s.father, s.mother, s.sex, s.core, s.comb,
                   s.ext});
        const auto sid = static_cast<qint32>(db().lastInsertId());
        // Copying ID into sid makes the two equal, which lets tests write raw rows, such as the ML
        // rows, with literal student ids.
        db().exec(QStringLiteral("UPDATE Students SET sid=ID WHERE ID=?"), {sid});
        return sid;
    }
    qint32 admit(const QString& name, int sex = 1, int core = kScience) {
        NewStudent s;
        s.name = name;
        s.sex = sex;
        s.core = core;
        if (core == kArts) s.comb = QStringLiteral("11121314");
        if (core == kCommerce) s.comb = QStringLiteral("31323334");
        return admit(s);
    }
    void place(qint32 sid, const QString& cls, const QVariant& roll, const QString& year = QStringLiteral("2016-17"),
               const QString& status = QStringLiteral("Admitted")) {
        // Written directly with no checks, so tests can set up states Add never makes, such as two
        // rows in one year or a row with no year.
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?, ?, ?, ?, ?)"),
                  {year, sid, cls, roll, status});
    }
    QString classOf(qint32 sid, const QString& year = QStringLiteral("2016-17")) {
        return db().scalar(QStringLiteral("SELECT cClass FROM KeyList WHERE StudentID=? AND AcYear=?"), {sid, year}).toString();
    }
    QVariant rollOf(qint32 sid, const QString& year = QStringLiteral("2016-17")) {
        return db().scalar(QStringLiteral("SELECT RollNo FROM KeyList WHERE StudentID=? AND AcYear=?"), {sid, year});
    }
    QString statusOf(qint32 sid, const QString& year = QStringLiteral("2016-17")) {
        return db().scalar(QStringLiteral("SELECT Status FROM KeyList WHERE StudentID=? AND AcYear=?"), {sid, year}).toString();
    }

    // Counts admissions within one test; gtest builds a new fixture per test, so numbering starts
    // at 1 each time.
    int admitted_ = 0;
};

}  // namespace classlists_test

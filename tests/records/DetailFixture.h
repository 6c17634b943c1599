/*
 * Builds a small college for the student reports tests. SetUp opens an upgraded 2016-17 college,
 * sets the photo folder and college details, and replaces the schemes, fee codes, subjects,
 * students and key lists with fixed rows. Tests then call installTemplate for each template they
 * open, and setKannadaCollege when they need the Kannada college texts.
 */
#pragma once
// A small college for the student reports window: two courses, both registers, students
// admitted in 2015 and 2016, key lists of 2015-16 and 2016-17, subjects with a laboratory one.

#include "CollegeTest.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <gtest/gtest.h>

namespace detail_test {

constexpr int kScience = 1;
constexpr int kArts = 2;

class DetailTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openUpgradedCollege(QStringLiteral("2016-17"));
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        nameCollege(QStringLiteral("1234"), QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
        app_.gCollegeAddress = QStringLiteral("B H Road, Tarikere");
        // The deletes come first, so only these rows exist. Physics, Chemistry and Biology are the
        // subjects with Lab set to 1.
        db().execScript(QStringLiteral(
            "DELETE FROM Schemes; DELETE FROM Students; DELETE FROM KeyList; DELETE FROM Subjects; DELETE FROM feecode;"
            "INSERT INTO Schemes (Course, SCH, Code) VALUES ('Science', 1, 'PCMB'), ('Science', 1, 'PCMC'), ('Arts', 2, 'HEPS');"
            "INSERT INTO feecode (code, descr) VALUES (0, 'General'), (1, 'Reserved'), (2, 'Free');"
            "INSERT INTO Subjects (Code, Title, Lab) VALUES ('01', 'English', 0), ('02', 'Kannada', 0),"
            " ('28', 'Physics', 1), ('29', 'Chemistry', 1), ('30', 'Mathematics', 0), ('31', 'Biology', 1);"));
        // The date is a plain string, not a QVariant, so every student here has an admission date.
        struct Row {
            int sid;
            QVariant admitNo;
            const char* date;
            int ext;
            QVariant name;
            QVariant father;
            int core;
        };
        // Student 2 has no father, student 3 is external, student 4's name starts with a space,
        // student 5 has apostrophes in the admission number and the name, student 6 is in Arts
        // with no admission number, and 40000 is above 32767.
        const Row rows[] = {
            {1, "A1", "2015-06-01", 0, "ANAND KUMAR", "RAMESH", kScience},
            {2, "A2", "2015-06-03", 0, "anil", QVariant(), kScience},
            {3, "A3", "2016-06-01", 1, "ANITA", "SURESH", kScience},
            {4, "A4", "2016-06-02", 0, " ANU", "MAHESH", kScience},
            {5, "O'5", "2016-06-02", 0, "O'BRIEN", "JOHN", kScience},
            {6, QVariant(), "2016-06-05", 0, "ANANYA", "GANESH", kArts},
            {40000, "A40000", "2016-06-06", 0, "ZAKIR", "ZAFAR", kScience},
        };
        // Every student gets the same Lang and Comb strings, which are subject codes from the list
        // above written one after another.
        for (const Row& r : rows)
            db().exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, ext, Name, fName, Core, Lang, Comb) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '0102', '28293031')"),
                      {r.sid, r.sid, r.admitNo, QString::fromLatin1(r.date), r.ext, r.name, r.father, r.core});
        // Only student 1 appears in both years; student 5 is in no key list.
        addKey(1, "2015-16", "1-A", 4);
        addKey(1, "2016-17", "2-A", 7);
        addKey(2, "2016-17", "2-A", 3);
        addKey(3, "2016-17", "2-B", 1);
        addKey(4, "2016-17", "1-A", 2);
        addKey(40000, "2016-17", "1-A", 1);
        addKey(6, "2016-17", "1-C", 1);
    }

    void addKey(int sid, const char* year, const char* cls, int roll) {
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(year), sid, QString::fromLatin1(cls), roll});
    }

    // Copies a built report template into the test's own report folder.
    void installTemplate(const QString& name) {
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua/");
        QDir().mkpath(reports);
        QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua/") + name, reports + name);
    }

    // The college's name, place and address in Kannada, as 8-bit font text.
    void setKannadaCollege() {
        // fromLatin1 turns each byte into the character with the same code, so the bytes reach the
        // reports unchanged.
        app_.gCollegeNameK = QString::fromLatin1("\xB8\xAE\xA5\xC3");
        app_.gCollegePlaceK = QString::fromLatin1("\xA3\xD2\xE5");
        app_.gCollegeAddressK = QString::fromLatin1("\xC1\xA1\xB3");
    }
};

}  // namespace detail_test

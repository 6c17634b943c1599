#pragma once
// A small college for the certificates window: two courses, both registers, students admitted
// in 2000, 2011 and 2012 (one without a date, one with an id above 32767, one in no key list),
// key lists of 2000-01, 2011-12 and 2012-13, the taluk and district of the college, photos of
// some students (one with the extension in capitals) and the logo. The certificate templates
// are copied into the test's own report folder.

#include "reports/ReportSeams.h"
#include "CollegeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QVariant>

#include <gtest/gtest.h>

namespace certificates_test {

constexpr int kScience = 1;
constexpr int kArts = 2;

// The students, by sid.
constexpr qint32 kAnand = 1;       // admitted 2011, key lists 2011-12 (1-A) and 2012-13 (2-A); photo
constexpr qint32 kAnil = 2;        // admitted 2012, no admission number, no father; no photo
constexpr qint32 kNoName = 3;      // admitted 2012, no name; photo 3.JPG
constexpr qint32 kAnita = 4;       // external, admitted 2012
constexpr qint32 kBharath = 5;     // Arts, admitted 2012
constexpr qint32 kNoDate = 6;      // no admission date, key list 2012-13 (1-B)
constexpr qint32 kUnlisted = 7;    // admitted 2012, in no key list
constexpr qint32 kZakir = 40000;   // admitted 2000 to the second year, key list 2000-01 (2-B) only; photo

class CertificatesTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openCollege(QStringLiteral("2012-13"));
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        nameCollege(QStringLiteral("PU0412"), QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
        app_.gCollegeAddress = QStringLiteral("B H Road");
        app_.gCollegePin = QStringLiteral("577228");
        app_.gCollegePhone = QStringLiteral("08261-222333");
        db().execScript(QStringLiteral(
            "DELETE FROM Schemes; DELETE FROM Students; DELETE FROM KeyList;"
            "INSERT INTO Schemes (Course, SCH, Code) VALUES ('Science', 1, 'PCMB'), ('Science', 1, 'PCMC'), ('Arts', 2, 'HEPS');"
            "UPDATE MSSysInfo SET F12 = 'Tarikere Taluk', F13 = 'Chikmagalur' WHERE ID = 1;"));
        struct Row {
            qint32 sid;
            QVariant admitNo;
            QVariant date;
            const char* admitClass;
            int ext;
            QVariant name;
            QVariant father;
            int core;
            int sex;
        };
        const Row rows[] = {
            {kAnand, "A1", "2011-06-01", "1", 0, "ANAND KUMAR", "RAMESH", kScience, 1},
            {kAnil, QVariant(), "2012-06-03", "1", 0, "anil", QVariant(), kScience, 1},
            {kNoName, "A3", "2012-06-02", "1", 0, QString(), "SURESH", kScience, 0},
            {kAnita, "A4", "2012-06-01", "1", 1, "ANITA", "MAHESH", kScience, 0},
            {kBharath, "A5", "2012-06-05", "1", 0, "BHARATH", "GANESH", kArts, 1},
            {kNoDate, "A6", QVariant(), "1", 0, "CHETAN", "DEVARAJ", kScience, 1},
            {kUnlisted, "A7", "2012-06-07", "1", 0, "DIVYA", "HARISH", kScience, 0},
            {kZakir, "A40000", "2000-06-06", "2", 0, "ZAKIR", "ZAFAR", kScience, 1},
        };
        for (const Row& r : rows)
            db().exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, AdmitClass, ext, Name, fName, Core, "
                                     "Sex, Comb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'PCMB')"),
                      {r.sid, r.sid, r.admitNo, r.date, QString::fromLatin1(r.admitClass), r.ext, r.name, r.father, r.core,
                       r.sex});
        addKey(kAnand, "2011-12", "1-A", 5);
        addKey(kAnand, "2012-13", "2-A", 4);
        addKey(kAnil, "2012-13", "1-A", 2);
        addKey(kNoName, "2012-13", "1-A", 1);
        addKey(kAnita, "2012-13", "1-A", 3);
        addKey(kBharath, "2012-13", "1-C", 1);
        addKey(kNoDate, "2012-13", "1-B", 1);
        addKey(kZakir, "2000-01", "2-B", 1);
        savePhoto(app_.gPhotoFolder + QStringLiteral("/2011/1.jpg"), Qt::blue);
        savePhoto(app_.gPhotoFolder + QStringLiteral("/2012/3.JPG"), Qt::green);
        savePhoto(app_.gPhotoFolder + QStringLiteral("/2000/40000.jpg"), Qt::yellow);
        savePhoto(app_.gDataFolder + QStringLiteral("/LOGO.JPG"), Qt::red);
        for (const char* name : {"IC.rpt", "AdmAbstract.rpt", "CharCertificate.rpt", "StudyCumDOBk.rpt",
                                 "StudyCumDOBe.rpt", "kms.rpt", "RurStudy.rpt"})
            installTemplate(QString::fromLatin1(name));
        reports::seams().pageSetupDialog = [](QPrinter&, QWidget*) { return false; };
        reports::seams().printDialog = [](QPrinter&, QWidget*) { return false; };
    }

    void TearDown() override { reports::resetSeams(); }

    void addKey(qint32 sid, const char* year, const char* cls, int roll) {
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(year), sid, QString::fromLatin1(cls), roll});
    }

    static void savePhoto(const QString& path, Qt::GlobalColor color) {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(QSize(60, 75), QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "JPG"));
    }

    // Copies a built report template into the test's own report folder.
    void installTemplate(const QString& name) {
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua/");
        QDir().mkpath(reports);
        ASSERT_TRUE(QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua/") + name, reports + name))
            << name.toStdString();
    }
};

}  // namespace certificates_test

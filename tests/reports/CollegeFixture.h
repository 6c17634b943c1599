/*
 * SetUp points the AppState globals at a fresh data folder and at a database copied from the
 * template. It then fills that database and the photo folder and copies the built templates into
 * the program folder, and only after that swaps the report seams for recorders. A test asks
 * window() for its own frmRepBase, drives one of its report commands and reads pages() and
 * statusText(). Whatever the show seam receives lands in shown_, and each progress call lands in
 * progress_ in call order. TearDown undoes the seams first and then deletes the recorded windows
 * that nothing else has destroyed.
 */
#pragma once
// A small college for the report tests: its own data and program folders, the database made
// from the built template, seven students (one without a date of birth, one with an id above
// 32767, photos for some with the extension in capitals), the logo, the report templates and
// the placeholder photo. The report window's seams record instead of showing.

#include "platform/db/Database.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"
#include "common/AppState.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace college_test {


// One call of the show seam: the window passed and the modal flag exactly as given.
struct Shown {
    QPointer<frmRepBase> window;  // empty once a test has closed or deleted it
    bool modal;
};

class CollegeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString data = folders_.dataFolder();
        // The database is the file pua in the data folder; every later step of SetUp writes
        // through gCn, so this comes first.
        app_.gCn = testing_support::OpenTemplateCopy(data + QStringLiteral("/pua"));
        app_.gDataFolder = data;
        app_.gPhotoFolder = data + QStringLiteral("/Photo");
        app_.gCollegeName = QStringLiteral("Government PU College");
        app_.gCollegePlace = QStringLiteral("Tarikere");
        app_.gCollegeCode = QStringLiteral("PU0412");
        app_.gAcademicYear = QStringLiteral("2012-13");
        // fillCollege reads gCn, gPhotoFolder and gDataFolder, so it must follow the assignments
        // above.
        fillCollege();
        installProgramFiles();

        // The lambdas capture this, so TearDown must drop them before the fixture dies; the
        // QPointer empties if the window is deleted elsewhere.
        reports::seams().show = [this](frmRepBase& w, bool modal) { shown_.push_back({&w, modal}); };
        reports::seams().printDialog = [](QPrinter&, QWidget*) { return false; };
        reports::seams().pageSetupDialog = [](QPrinter&, QWidget*) { return false; };
        // progress_ keeps show and hide in call order, so a test can check that they pair up.
        reports::seams().showProgress = [this] { progress_ << QStringLiteral("show"); };
        reports::seams().hideProgress = [this] { progress_ << QStringLiteral("hide"); };
    }

    void TearDown() override {
        // Reset before the deletes below, so no recorder that captured this can run during them.
        reports::resetSeams();
        // The windows the show seam took in are never shown, so nothing closes them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const Shown& s : shown_) delete s.window.data();
    }

    // A failed save ends this helper, not its caller, though the test is still marked failed.
    static void saveImage(const QString& path, QSize size, Qt::GlobalColor color) {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "JPG"));
    }

    void fillCollege() {
        db::Database& db = *app_.gCn;
        // Each scheme's SCH and Code are the Core and Comb that a student row uses: student 1 has
        // Core 1 and Comb 06070809, the Science row.
        db.exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Com) VALUES "
                               "('Science', 1, '06070809', 'PCMB'), ('Arts', 2, '14151617', 'HEPS'), "
                               "('Commerce', 3, '10111213', 'EBAC')"));
        struct Student {
            int id;
            const char* admitNo;
            const char* admitDate;
            const char* admitClass;
            int ext;
            const char* name;
            int sex;
            const char* dob;
            int core;
            const char* comb;
            const char* father;
            const char* category;
        };
        // Ids 1 to 5 are the 2012 admissions; ids 6 and 40000 were admitted in 2013, and their
        // admission numbers start again at 001. A null dob is bound as SQL NULL.
        const Student students[] = {
            {1, "101", "2012-06-04", "1", 0, "ANAND KUMAR", 1, "1996-03-15", 1, "06070809", "Kumar Swamy", "IIA"},
            {2, "102", "2012-06-05", "1", 0, "BHAVYA S", 0, nullptr, 3, "10111213", "Shankar", "General"},
            {3, "103", "2012-06-05", "2", 0, "CHANDAN R", 1, "1995-11-02", 2, "14151617", "Ramesh", "SC"},
            {4, "104", "2012-06-06", "1", 1, "DEEPA M", 0, "1996-01-26", 2, "14151617", "Mahesh", "ST"},
            {5, "105", "2012-06-07", "1", 0, "ESHWAR P", 1, "1996-08-09", 1, "06070809", "Prakash", "IIIB"},
            {6, "001", "2013-06-03", "1", 0, "FARIDA BANU", 0, "1997-02-28", 3, "10111213", "Abdul Rahim", "IIB"},
            {40000, "002", "2013-06-04", "1", 0, "GIRISH H", 1, "1997-12-31", 1, "06070809", "Hanumantha", "I"},
        };
        for (const Student& s : students) {
            // ID and sid both take the id, and SSLCRg is 12S plus the id (12S40000 for the last).
            // The columns written as literals are the same for every student.
            db.exec(QStringLiteral(
                        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, AdmitClass, ext, Name, Sex, DOB, Core, "
                        "Comb, Lang, fName, mName, Category, Religion, Caste, BirthPlace, pAdd, pPhone, LastSchool, "
                        "SSLCRg, SSLCYr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0102', ?, 'Lakshmi', ?, 'Hindu', "
                        "'Vokkaliga', 'Tarikere', 'Main Road, Tarikere', '9480012345', 'GHS Tarikere', ?, ?)"),
                    {s.id, s.id, QString::fromLatin1(s.admitNo), QString::fromLatin1(s.admitDate),
                     QString::fromLatin1(s.admitClass), s.ext, QString::fromLatin1(s.name), s.sex,
                     s.dob ? QVariant(QString::fromLatin1(s.dob)) : QVariant(), s.core, QString::fromLatin1(s.comb),
                     QString::fromLatin1(s.father), QString::fromLatin1(s.category),
                     QStringLiteral("12S%1").arg(s.id), QStringLiteral("2012")});
        }
        // A Kannada name, as 8-bit font text.
        db.exec(QStringLiteral("UPDATE Students SET Hesaru = ? WHERE sid = 1"), {QString::fromLatin1("\xC0\xA5\xC4\xE6")});
        // Photos as the admission window writes them: capital extension.
        saveImage(app_.gPhotoFolder + QStringLiteral("/2012/1.JPG"), QSize(60, 75), Qt::blue);
        // The photo of id 40000 sits in the 2013 folder, the year it was admitted.
        saveImage(app_.gPhotoFolder + QStringLiteral("/2013/40000.JPG"), QSize(64, 80), Qt::green);
        saveImage(app_.gDataFolder + QStringLiteral("/LOGO.JPG"), QSize(50, 50), Qt::red);
    }

    void installProgramFiles() {
        const QString built = testing_support::builtProgramFolder();
        const QString reportsFolder = folders_.programFolder() + QStringLiteral("/Reports.pua");
        QDir().mkpath(reportsFolder);
        // Only the plain files of the built Reports.pua are copied; templates kept in other
        // folders, such as Reports, are installed by the tests that need them.
        for (const QString& f : QDir(built + QStringLiteral("/Reports.pua")).entryList(QDir::Files))
            QFile::copy(built + QStringLiteral("/Reports.pua/") + f, reportsFolder + u'/' + f);
        QDir().mkpath(folders_.programFolder() + QStringLiteral("/Tools"));
        QFile::copy(built + QStringLiteral("/Tools/blank.jpg"), folders_.programFolder() + QStringLiteral("/Tools/blank.jpg"));
    }

    // Writes a template of the test's own into the program's report folder.
    void writeTemplate(const QString& name, const QString& body) {
        // Opening WriteOnly truncates, so a template of the same name copied by
        // installProgramFiles is replaced for this test.
        QFile f(folders_.programFolder() + QStringLiteral("/Reports.pua/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringLiteral("<report>") + body + QStringLiteral("</report>")).toUtf8());
    }

    // Each call gives a new window over app_, owned by the caller; if the show seam records it
    // too, TearDown finds its QPointer empty once the unique_ptr has deleted it.
    std::unique_ptr<frmRepBase> window() { return std::make_unique<frmRepBase>(app_); }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompter_;
    AppState app_;
    std::vector<Shown> shown_;
    QStringList progress_;
};

}  // namespace college_test

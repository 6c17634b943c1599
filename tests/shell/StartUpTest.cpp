#include "shell/StartUp.h"

#include "platform/db/Database.h"
#include "common/AcademicYear.h"
#include "common/Accounts.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "shell/SingleInstance.h"
#include "shell/frmPWD.h"
#include "shell/mdiMain.h"
#include "common/UserSettings.h"
#include "ChildProcess.h"
#include "DatabaseContents.h"
#include "FileSizeLimit.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

using testing_support::FileSizeLimit;
using testing_support::InChildWithFileSizeLimit;
using testing_support::ScriptedPrompter;
using testing_support::Shown;
using testing_support::TempFolders;

const QString kCrash = QStringLiteral(
    "Sorry for inconvinence It is found that System crashed in previous instance\r\n"
    "press Yes to restore the system from backup\r\nNo for fresh installation from internet");
const QString kUpdated = QStringLiteral("Database Updated for New version 6.9.6");

class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        hooks_.showRestore = [this] { ++restoreShown_; };
        hooks_.showFirstRunWizard = [this] {
            ++wizardShown_;
            return wizardGoesOn_;
        };
        hooks_.signIn = [this] {
            ++signInShown_;
            return signInAccepts_;
        };
        hooks_.showMainWindow = [this](const QString& title) {
            title_ = title;
            return QString();
        };
        hooks_.setAcademicYearLabel = [this](const QString& text) { yearLabel_ = text; };
        hooks_.setInstitutionLabel = [this](const QString& text) { institutionLabel_ = text; };
        hooks_.sleepMs = [this](int ms) { slept_ = ms; };
    }

    QString pua() const { return folders_.dataFolder() + QStringLiteral("/pua"); }

    StartUpResult run() {
        app_ = AppState();
        return StartUp(app_, hooks_);
    }

    // A first start that leaves an installed database, then an open connection on it.
    std::unique_ptr<db::Database> installed() {
        EXPECT_EQ(run(), StartUpResult::Running);
        CloseDatabase(app_);
        prompts_.clear();
        restoreShown_ = wizardShown_ = signInShown_ = 0;
        return db::Database::open(pua(), settings::kTemplateKey.toUtf8());
    }

    // The program's own sign-in (as ADMIN) and main window in place of the stand-ins; the number
    // of messages shown before the main window is kept.
    void useTheProgramsSignInAndMainWindow() {
        hooks_.signIn = [this] {
            const SignInResult admin =
                CheckSignIn(app_.db(), QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), app_.gCipherKey);
            app_.gUserId = admin.id;
            app_.gUserLogin = admin.login;
            app_.gUserName = admin.name;
            app_.gUserRights = admin.rights;
            return admin.outcome == SignInOutcome::SignedIn;
        };
        hooks_.showMainWindow = [this](const QString& title) {
            promptsBeforeMainWindow_ = prompts_.shown().size();
            return ShowMainWindow(app_, title);
        };
    }

    TempFolders folders_;
    ScriptedPrompter prompts_;
    qsizetype promptsBeforeMainWindow_ = 0;
    StartUpHooks hooks_;
    AppState app_;
    int restoreShown_ = 0, wizardShown_ = 0, signInShown_ = 0, slept_ = -1;
    bool signInAccepts_ = true;
    bool wizardGoesOn_ = true;
    QString title_, yearLabel_, institutionLabel_;
};

TEST_F(StartUpTest, FirstStartMakesTheDataFolderAndDatabase) {
    ASSERT_FALSE(QFileInfo::exists(folders_.dataFolder()));
    ASSERT_EQ(run(), StartUpResult::Running);

    EXPECT_TRUE(QFileInfo::exists(pua()));
    EXPECT_TRUE(QFileInfo::exists(folders_.dataFolder() + QStringLiteral("/LOGO.JPG")));
    EXPECT_FALSE(QFileInfo::exists(folders_.dataFolder() + QStringLiteral("/DONAR.JPG")));
    // No crash prompt; the only message is the upgrade's on a new template.
    EXPECT_EQ(prompts_.messageTexts(), QStringList{kUpdated});
    EXPECT_EQ(restoreShown_, 0);

    // The template's Info row has no year: the calendar year's default, folders in the data folder.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(app_.gAcademicYear, DefaultAcademicYear(year));
    EXPECT_EQ(yearLabel_, QStringLiteral("Academic Year :") + app_.gAcademicYear);
    EXPECT_EQ(app_.gPhotoFolder, folders_.dataFolder() + QStringLiteral("/Photo"));
    EXPECT_EQ(app_.gBackupFolder, folders_.dataFolder() + QStringLiteral("/Backup"));
    EXPECT_TRUE(QFileInfo(app_.gPhotoFolder).isDir());
    EXPECT_TRUE(QFileInfo(app_.gBackupFolder).isDir());

    // A new installation without a college code gets the wizard before the sign-in.
    EXPECT_EQ(wizardShown_, 1);
    EXPECT_EQ(signInShown_, 1);
    EXPECT_EQ(slept_, 1500);
    EXPECT_EQ(app_.gUserId, 0);
    EXPECT_EQ(title_, QStringLiteral(" | , ") + app_.gAcademicYear);
    EXPECT_NE(app_.gCn, nullptr);

    // The new installation's one account: ADMIN, password ADMIN, full rights.
    const SignInResult admin = CheckSignIn(app_.db(), QStringLiteral("admin"), QStringLiteral("ADMIN"), app_.gCipherKey);
    EXPECT_EQ(admin.outcome, SignInOutcome::SignedIn);
    EXPECT_EQ(admin.rights, 1);
}

TEST_F(StartUpTest, InstitutionDetailsAreDecipheredAndTitleTheMainWindow) {
    auto cn = installed();
    const QString key = CipherKeyFromSettings();
    cn->exec(QStringLiteral("UPDATE MSSysInfo SET F00=?, schcd=?, F02=?, F04=?, F05=?, F15=?, F16=?, F22=? WHERE ID=1"),
             {*EncipherToBytes(QStringLiteral("PU123"), key), QStringLiteral("PU123"),
              *EncipherToBytes(QStringLiteral("St. Mary's PU College"), key), QStringLiteral("Main Road"),
              *EncipherToBytes(QStringLiteral("Mysuru"), key), QStringLiteral("570001"), QStringLiteral("0821-2345678"),
              QByteArray("donor picture")});
    cn->exec(QStringLiteral("INSERT INTO Info (AC, ph, bk) VALUES ('2016-17', 'Pictures/', '/')"));
    cn.reset();
    settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2016-17"));

    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(app_.gCollegeName, QStringLiteral("St. Mary's PU College"));
    EXPECT_EQ(app_.gCollegeCode, QStringLiteral("PU123"));
    EXPECT_EQ(app_.gCollegePlace, QStringLiteral("Mysuru"));
    EXPECT_EQ(app_.gCollegeAddress, QStringLiteral("Main Road"));
    EXPECT_EQ(app_.gCollegePin, QStringLiteral("570001"));
    EXPECT_EQ(app_.gCollegePhone, QStringLiteral("0821-2345678"));
    // The Kannada name was never enciphered: it reads as empty.
    EXPECT_EQ(app_.gCollegeNameK, QString());
    EXPECT_EQ(wizardShown_, 0);
    EXPECT_EQ(title_, QStringLiteral("St. Mary's PU College | PU123, 2016-17"));
    EXPECT_EQ(institutionLabel_, QStringLiteral("Licensed to [ PU123 ] St. Mary's PU College, Mysuru"));
    // One trailing "/" goes from the photo folder; "/" itself stays; relative names resolve
    // against the data folder.
    EXPECT_EQ(app_.gPhotoFolder, folders_.dataFolder() + QStringLiteral("/Pictures"));
    EXPECT_EQ(app_.gBackupFolder, QStringLiteral("/"));
    QFile donar(folders_.dataFolder() + QStringLiteral("/DONAR.JPG"));
    ASSERT_TRUE(donar.open(QIODevice::ReadOnly));
    EXPECT_EQ(donar.readAll(), QByteArray("donor picture"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(StartUpTest, AcademicYearChoice) {
    auto cn = installed();
    cn->execScript(QStringLiteral(
        "INSERT INTO Info (AC, ph, bk) VALUES ('2015-16', 'P15', 'B15');"
        "INSERT INTO Info (AC, ph, bk) VALUES ('2016-17', 'P16', 'B16');"
        "INSERT INTO KeyList (AcYear, StudentID) VALUES ('2015-16', 1);"
        "INSERT INTO KeyList (AcYear, StudentID) VALUES ('2016-17', 1);"));

    // No setting: the newest year of the class lists.
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2016-17"));
    EXPECT_EQ(app_.gPhotoFolder, folders_.dataFolder() + QStringLiteral("/P16"));

    // The setting wins.
    settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2015-16"));
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(app_.gAcademicYear, QStringLiteral("2015-16"));
    EXPECT_EQ(app_.gBackupFolder, folders_.dataFolder() + QStringLiteral("/B15"));

    // A year without an Info row: year and folders empty, both folder messages, title ends ", ".
    prompts_.clear();
    settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2030-31"));
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(app_.gAcademicYear, QString());
    EXPECT_EQ(app_.gPhotoFolder, QString());
    EXPECT_EQ(prompts_.messageTexts(),
              (QStringList{QStringLiteral("Set the photo path"), QStringLiteral("Set the Backup path")}));
    EXPECT_EQ(prompts_.shown().at(0).title, QStringLiteral("Settings"));
    EXPECT_EQ(prompts_.shown().at(0).icon, ui::Icon::Information);
    EXPECT_TRUE(title_.endsWith(QStringLiteral(", ")));
}

TEST_F(StartUpTest, VanishedDatabaseOffersTheRestore) {
    installed().reset();
    ASSERT_TRUE(QFile::remove(pua()));

    // No: a fresh installation from the template.
    prompts_.setNextAnswer(ui::Answer::No);
    ASSERT_EQ(run(), StartUpResult::Running);
    ASSERT_FALSE(prompts_.shown().isEmpty());
    EXPECT_EQ(prompts_.shown().first().text, kCrash);
    EXPECT_EQ(prompts_.shown().first().title, QStringLiteral("System Crash"));
    EXPECT_EQ(prompts_.shown().first().icon, ui::Icon::Critical);
    EXPECT_EQ(restoreShown_, 0);
    EXPECT_TRUE(QFileInfo::exists(pua()));

    // Yes: the restore window, which here puts a database back itself.
    CloseDatabase(app_);
    ASSERT_TRUE(QFile::remove(pua()));
    hooks_.showRestore = [this] {
        ++restoreShown_;
        EXPECT_TRUE(app_.gRestoreChosen);
        EXPECT_EQ(app_.gBackupFolder, QString());
        QFile::copy(folders_.programFolder() + QStringLiteral("/sysinc.dat"), pua());
    };
    prompts_.clear();
    prompts_.setNextAnswer(ui::Answer::Yes);
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(restoreShown_, 1);
}

TEST_F(StartUpTest, PersonalDataIsTheUsersAlone) {
    // Owner, group and others (the "user" bits only repeat the owner's for the user running).
    const auto mode = [](const QString& path) { return QFileInfo(path).permissions() & 0x7077; };
    const auto ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerFolder = ownerFile | QFileDevice::ExeOwner;
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(mode(folders_.dataFolder()), ownerFolder);
    EXPECT_EQ(mode(pua()), ownerFile);
    EXPECT_EQ(mode(app_.gBackupFolder), ownerFolder);  // made by the program

    // An older installation's open data folder is narrowed; a backup folder it did not make stays.
    CloseDatabase(app_);
    const auto open = ownerFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther;
    QFile::setPermissions(folders_.dataFolder(), open);
    QFile::setPermissions(app_.gBackupFolder, open);
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(mode(folders_.dataFolder()), ownerFolder);
    EXPECT_EQ(mode(app_.gBackupFolder), open);

    // The per-user settings file.
    settings::setText(QStringLiteral("ASKPH"), QStringLiteral("1"));
    EXPECT_EQ(mode(QSettings(QStringLiteral("TRNV"), QStringLiteral("PITTING")).fileName()), ownerFile);
}

TEST_F(StartUpTest, AnEmptyDatabaseFileCountsAsAMissingOne) {
    // With the logo of a used installation: the crash question; No puts the template in its place.
    installed().reset();
    QFile::resize(pua(), 0);
    QFile logo(folders_.dataFolder() + QStringLiteral("/logo.jpg"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.close();
    prompts_.setNextAnswer(ui::Answer::No);
    ASSERT_EQ(run(), StartUpResult::Running);
    ASSERT_FALSE(prompts_.shown().isEmpty());
    EXPECT_EQ(prompts_.shown().first().text, kCrash);
    EXPECT_EQ(restoreShown_, 0);
    ASSERT_NE(app_.gCn, nullptr);
    EXPECT_TRUE(app_.gCn->tableExists(QStringLiteral("Info")));  // the template, not a database made in the empty file

    // Yes: the restore window is offered.
    CloseDatabase(app_);
    QFile::resize(pua(), 0);
    hooks_.showRestore = [this] {
        ++restoreShown_;
        QFile::remove(pua());
        QFile::copy(folders_.programFolder() + QStringLiteral("/sysinc.dat"), pua());
    };
    prompts_.clear();
    prompts_.setNextAnswer(ui::Answer::Yes);
    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_EQ(restoreShown_, 1);
}

TEST_F(StartUpTest, AnEmptyDatabaseFileTakesTheLogOfTheDatabaseGoneWithIt) {
    // The log of the database that was lost, with a change still in it, and its index.
    {
        auto cn = installed();
        cn->useWriteAheadLog();
        cn->execScript(QStringLiteral("CREATE TABLE gone_with_the_old_file (x); INSERT INTO gone_with_the_old_file VALUES (1);"));
        ASSERT_TRUE(QFile::copy(pua() + QStringLiteral("-wal"), folders_.root() + QStringLiteral("/stale-wal")));
        ASSERT_TRUE(QFile::copy(pua() + QStringLiteral("-shm"), folders_.root() + QStringLiteral("/stale-shm")));
    }
    QFile::resize(pua(), 0);
    ASSERT_TRUE(QFile::copy(folders_.root() + QStringLiteral("/stale-wal"), pua() + QStringLiteral("-wal")));
    ASSERT_TRUE(QFile::copy(folders_.root() + QStringLiteral("/stale-shm"), pua() + QStringLiteral("-shm")));

    ASSERT_EQ(run(), StartUpResult::Running);
    ASSERT_NE(app_.gCn, nullptr);
    EXPECT_TRUE(app_.gCn->tableExists(QStringLiteral("Info")));
    EXPECT_FALSE(app_.gCn->tableExists(QStringLiteral("gone_with_the_old_file")));
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    // The program's connection keeps its own log.
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

TEST_F(StartUpTest, ASecondCopyLeavesTheRunningCopysDatabaseAndLogAlone) {
    SingleInstance first;
    ASSERT_FALSE(first.anotherCopyRunning());
    ASSERT_EQ(run(), StartUpResult::Running);
    app_.gCn->exec(QStringLiteral("UPDATE MSSysInfo SET F01='still in the log' WHERE ID=1"));
    const auto listing = [this] {
        QStringList files;
        for (const QFileInfo& f : QDir(folders_.dataFolder()).entryInfoList(QDir::Files, QDir::Name))
            files << QStringLiteral("%1 %2 %3").arg(f.fileName()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
        return files.join(u'\n').toStdString();
    };
    const std::string before = listing();
    ASSERT_NE(before.find("pua-wal"), std::string::npos);

    SingleInstance second;
    StartUpHooks secondHooks = hooks_;
    secondHooks.anotherCopyRunning = [&] { return second.anotherCopyRunning(); };
    AppState secondApp;
    EXPECT_EQ(StartUp(secondApp, secondHooks), StartUpResult::Ended);
    EXPECT_EQ(secondApp.gCn, nullptr);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
              QStringLiteral("still in the log"));
}

// A picture of the given size that loads: a small PNG, padded after its end.
QByteArray pictureOfSize(qsizetype size, QColor colour) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "PNG");
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Pictures of the college's row that cannot be written whole, over an older LOGO.JPG: the start
// goes on, its check is shown after the main window, and no picture file is left short. A full
// disk whose pictures fit still writes them whole and shows nothing. The message of the day has no
// flag to save here, so the check can only come from the pictures. The next start with room
// writes both whole.
TEST_F(StartUpTest, PicturesThatCannotBeWrittenWholeAreReportedAfterTheMainWindow) {
    const QByteArray large[] = {pictureOfSize(45640, Qt::blue), pictureOfSize(31216, Qt::red)};
    const QByteArray small[] = {pictureOfSize(150, Qt::blue), pictureOfSize(120, Qt::red)};
    const QByteArray olderLogo = pictureOfSize(5403, Qt::green);
    for (const QByteArray& picture : {large[0], small[1], olderLogo}) ASSERT_FALSE(QImage::fromData(picture).isNull());
    const QString logoFailed = QStringLiteral("Failed to load College Logo ! Please retry to update from settings");
    const QString check = QStringLiteral("<#7503>Error in system initialisation\r\nSystem files are missing");

    const struct {
        const char* name;
        rlim_t limit;  // how far a file may grow
        const QByteArray* pictures;
        const char* folderNamed;  // a folder holding a file, in a picture's place
        const char* files;        // LOGO.JPG and DONAR.JPG after the start
        QStringList messages;     // shown after the main window
    } cases[] = {
        {"a full disk, pictures larger than the write buffer", 512, large, nullptr, "empty empty", {logoFailed, check}},
        {"36 KiB free: the logo does not fit, the second picture does", 36 * 1024, large, nullptr, "empty whole",
         {logoFailed, check}},
        {"no room, small pictures", 0, small, nullptr, "empty empty", {logoFailed, check}},
        {"a full disk, pictures that fit", 512, small, nullptr, "whole whole", {}},
        {"room, a folder named LOGO.JPG", RLIM_INFINITY, small, "LOGO.JPG", "folder whole", {logoFailed, check}},
        {"room, a folder named DONAR.JPG", RLIM_INFINITY, small, "DONAR.JPG", "whole folder", {logoFailed, check}},
    };
    {
        auto cn = installed();
        cn->exec(QStringLiteral("UPDATE MSSysInfo SET schcd='PU123', F02=? WHERE ID=1"),
                 {*EncipherToBytes(QStringLiteral("GOVT PU COLLEGE"), CipherKeyFromSettings())});
        cn->exec(QStringLiteral("DELETE FROM message"));
    }
    useTheProgramsSignInAndMainWindow();
    int quits = 0;
    mdiMain::setQuitHandler([&quits] { ++quits; });
    const QString data = folders_.dataFolder();
    // LOGO.JPG and DONAR.JPG as they lie: whole (the row's picture), empty, a folder, ...
    const auto picturesNow = [&](const QByteArray* pictures) {
        QStringList states;
        for (const auto& [name, picture] : {std::pair{"LOGO.JPG", pictures[0]}, std::pair{"DONAR.JPG", pictures[1]}}) {
            const QFileInfo file(data + u'/' + QLatin1String(name));
            QFile in(file.filePath());
            const QByteArray bytes = file.isFile() && in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
            states << (file.isDir()              ? QStringLiteral("folder")
                       : !file.exists()          ? QStringLiteral("missing")
                       : !in.isOpen()            ? QStringLiteral("unreadable")
                       : bytes == picture        ? QStringLiteral("whole")
                       : bytes.isEmpty()         ? QStringLiteral("empty")
                                                 : QStringLiteral("%1 bytes").arg(bytes.size()));
        }
        return states.join(u' ');
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto cn = db::Database::open(pua(), settings::kTemplateKey.toUtf8());
            cn->exec(QStringLiteral("UPDATE MSSysInfo SET F21=?, F22=? WHERE ID=1"), {c.pictures[0], c.pictures[1]});
        }
        for (const char* name : {"LOGO.JPG", "DONAR.JPG"}) QDir(data + u'/' + QLatin1String(name)).removeRecursively();
        QFile::remove(data + QStringLiteral("/DONAR.JPG"));
        QFile older(data + QStringLiteral("/LOGO.JPG"));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly | QIODevice::Truncate));
        older.write(olderLogo);
        older.close();
        if (c.folderNamed) {
            const QString folder = data + u'/' + QLatin1String(c.folderNamed);
            QFile::remove(folder);
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile inside(folder + QStringLiteral("/kept"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        }

        const QString child = InChildWithFileSizeLimit(c.limit, [&] {
            const StartUpResult result = run();
            QCoreApplication::processEvents();
            QStringList before, after;
            for (qsizetype i = 0; i < prompts_.shown().size(); ++i) {
                const Shown& p = prompts_.shown()[i];
                (i < promptsBeforeMainWindow_ ? before : after)
                    << QStringLiteral("%1 (%2, %3)").arg(p.text, p.title).arg(int(p.icon));
            }
            const QString seen =
                QStringLiteral("%1, main window %2, quits %3\nbefore it: %4\nafter it: %5")
                    .arg(result == StartUpResult::Running ? "running" : "ended",
                         mdiMain::instance() && mdiMain::instance()->isVisible() ? "shown" : "not shown")
                    .arg(quits)
                    .arg(before.join(QStringLiteral(" | ")), after.join(QStringLiteral(" | ")));
            delete mdiMain::instance();
            CloseDatabase(app_);
            return seen;
        });
        QStringList expected;
        for (const QString& text : c.messages)
            expected << QStringLiteral("%1 (%2, %3)")
                            .arg(text, text == check ? QStringLiteral("Error") : QStringLiteral("Error loading Logo"))
                            .arg(int(text == check ? ui::Icon::Critical : ui::Icon::Information));
        EXPECT_EQ(child.toStdString(),
                  QStringLiteral("running, main window shown, quits 0\nbefore it: \nafter it: %1")
                      .arg(expected.join(QStringLiteral(" | ")))
                      .toStdString());
        EXPECT_EQ(picturesNow(c.pictures), QLatin1String(c.files));

        // With room, and the folder gone, the next start writes both whole and says nothing. (In a
        // child too: a process that has drawn a picture cannot fork another that draws.)
        if (c.folderNamed) QDir(data + u'/' + QLatin1String(c.folderNamed)).removeRecursively();
        const QString next = InChildWithFileSizeLimit(RLIM_INFINITY, [&] {
            prompts_.clear();
            const StartUpResult result = run();
            const QString seen = QStringLiteral("%1: %2").arg(result == StartUpResult::Running ? "running" : "ended",
                                                             prompts_.messageTexts().join(QStringLiteral(" | ")));
            delete mdiMain::instance();
            CloseDatabase(app_);
            return seen;
        });
        EXPECT_EQ(next.toStdString(), "running: ");
        EXPECT_EQ(picturesNow(c.pictures), QStringLiteral("whole whole"));
    }
    mdiMain::setQuitHandler(nullptr);
}

// A full disk, where the write-ahead log's index cannot be made: the college opens for this run,
// the main window shows with its menus and the message of the day as on a good disk, the flag
// that marks the message shown cannot be saved and is reported by the start-up's last check, the
// program goes on running, a save fails as saves fail, nothing is lost and the empty log files stay.
TEST_F(StartUpTest, AFullDiskOpensTheCollegeForReadingAndRefusesWrites) {
    // A logo small enough for the full disk below.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray logo;
    QBuffer buffer(&logo);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    ASSERT_LT(logo.size(), 200);
    {
        auto cn = installed();
        cn->exec(QStringLiteral("UPDATE MSSysInfo SET schcd='PU123', F02=?, F21=? WHERE ID=1"),
                 {*EncipherToBytes(QStringLiteral("GOVT PU COLLEGE"), CipherKeyFromSettings()), logo});
        cn->exec(QStringLiteral("UPDATE message SET sw=0"));
    }
    ASSERT_FALSE(QFileInfo::exists(pua() + QStringLiteral("-shm")));

    useTheProgramsSignInAndMainWindow();
    int quits = 0;
    mdiMain::setQuitHandler([&quits] { ++quits; });
    // The main window as it stands: shown maximised, the message drawn, each menu item on or off.
    const auto mainWindow = [] {
        mdiMain* window = mdiMain::instance();
        if (!window) return QStringLiteral("no main window");
        QStringList items;
        for (const QAction* a : window->findChildren<QAction*>())
            if (!a->objectName().isEmpty()) items << a->objectName() + (a->isEnabled() ? u'+' : u'-');
        items.sort();
        return QStringLiteral("%1 %2, %3\nmenus: %4")
            .arg(window->isVisible() ? "shown" : "hidden", window->isMaximized() ? "maximised" : "not maximised",
                 window->panel(1)->text(), items.join(u' '));
    };

    // No file grows past 512 bytes: the logo is written again, the log's index is not made.
    const QString child = InChildWithFileSizeLimit(512, [&] {
        QStringList seen;
        seen << QStringLiteral("start: %1").arg(run() == StartUpResult::Running ? "running" : "ended");
        seen << QStringLiteral("college: ") + app_.gCollegeName;
        QCoreApplication::processEvents();
        seen << mainWindow();
        seen << QStringLiteral("message of the day: ") +
                    (mdiMain::instance() ? mdiMain::instance()->messageOfDay().text : QString());
        for (const Shown& p : prompts_.shown())
            seen << QStringLiteral("message: %1 (%2, %3)").arg(p.text, p.title).arg(p.icon == ui::Icon::Critical);
        prompts_.clear();
        // Still running: reads give the college, a save reports its own failure.
        seen << QStringLiteral("quits: %1, read: %2")
                    .arg(quits)
                    .arg(app_.db().scalar(QStringLiteral("SELECT schcd FROM MSSysInfo WHERE ID=1")).toString());
        frmPWD password(app_);
        password.findChild<QLineEdit*>(QStringLiteral("txtPWD1"))->setText(QStringLiteral("NEW"));
        password.findChild<QLineEdit*>(QStringLiteral("txtPWD2"))->setText(QStringLiteral("NEW"));
        password.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        seen << QStringLiteral("messages: ") + prompts_.messageTexts().join(QStringLiteral(" | "));
        return seen.join(u'\n');
    });

    // The next start with space opens as always, and its main window is the one the full disk showed.
    EXPECT_EQ(QFileInfo(pua() + QStringLiteral("-shm")).size(), 0);
    ASSERT_TRUE(QFileInfo::exists(pua() + QStringLiteral("-shm")));
    ASSERT_EQ(run(), StartUpResult::Running);
    QCoreApplication::processEvents();
    const QString onAGoodDisk = mainWindow();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(onAGoodDisk.startsWith(QStringLiteral("shown maximised, User: Administrator (ADMIN)")))
        << onAGoodDisk.toStdString();
    // The rights are applied: the Reports and Staff menus are the rights' alone.
    EXPECT_TRUE(onAGoodDisk.contains(QStringLiteral("mnuReports+")) && onAGoodDisk.contains(QStringLiteral("mnuStaff+")))
        << onAGoodDisk.toStdString();
    EXPECT_FALSE(mdiMain::instance()->background().isNull());
    const QString message = child.section(u'\n', 4, 4).section(QStringLiteral(": "), 1);
    EXPECT_EQ(child.toStdString(),
              ("start: running\ncollege: GOVT PU COLLEGE\n" + onAGoodDisk + "\nmessage of the day: " + message +
               "\nmessage: <#7503>Error in system initialisation\r\nSystem files are missing (Error, 1)\n"
               "quits: 0, read: PU123\nmessages: Password could not be changed")
                  .toStdString());

    EXPECT_EQ(app_.gCollegeName, QStringLiteral("GOVT PU COLLEGE"));
    EXPECT_EQ(CheckSignIn(app_.db(), QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), app_.gCipherKey).outcome,
              SignInOutcome::SignedIn);
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // The full disk drew a message it could not mark shown; with space the next start marks its own.
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT count(*) FROM message WHERE tp=?"), {message}).toInt(), 1);
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT group_concat(tp) FROM message WHERE sw=1")).toString(),
              mdiMain::instance()->messageOfDay().text);
    delete mdiMain::instance();
    CloseDatabase(app_);
    mdiMain::setQuitHandler(nullptr);
}

// The look-up indexes of the register, the class lists and the certificates, as a college has
// them: name, table and columns.
const char* const kLookupIndexes[][3] = {
    {"students_sid", "Students", "sid"},          {"students_admitno", "Students", "AdmitNo"},
    {"students_serial", "Students", "slno, ext"}, {"students_admitdate", "Students", "AdmitDate, ext"},
    {"keylist_class", "KeyList", "AcYear, cClass, StudentID"}, {"regtc_student", "regTC", "StudentID"},
    {"regtc_number", "regTC", "TCNo"},
};

// The schema entries of the look-up indexes, as a college that has them lists them.
QStringList lookupIndexEntries() {
    QStringList entries;
    for (const auto& index : kLookupIndexes)
        entries << QStringLiteral("index %1 on %2: CREATE INDEX %1 ON %2 (%3)")
                       .arg(QString::fromLatin1(index[0]), QString::fromLatin1(index[1]), QString::fromLatin1(index[2]));
    return entries;
}

class LookupIndexStartTest : public StartUpTest {
protected:
    // An installed college with students of two registers, class rows and a certificate, as the
    // version before the look-up indexes left it: everything of today's but those indexes.
    void installCollegeOfTheVersionBefore() {
        auto cn = installed();
        cn->execScript(QStringLiteral(
            "INSERT INTO Students (sid, AdmitNo, AdmitDate, ext, Name, slno) VALUES (1, '0001/2025-26', '2025-06-01', 0, "
            "'ASHA', 1), (2, '0002/2025-26', ' 2025-06-02', 0, 'RAVI', 2), (3, '0001/2025-26', 2025, 1, 'ASHA', 1);"
            "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2025-26', 1, '1-A', 1, 'Admitted'), "
            "('2025-26', 2, '1-A', 2, 'Admitted');"
            "INSERT INTO regTC (TCNo, StudentID, fld1) VALUES ('001/2025-26', 2, 'CR');"
            "INSERT INTO Info (AC, ph, bk) VALUES ('2025-26', 'Photo', 'Backup');"));
        for (const auto& index : kLookupIndexes)
            cn->exec(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(index[0])));
        before_ = testing_support::ContentsOf(*cn);
    }

    // The college's contents now, its connection closed.
    testing_support::DatabaseContents contentsNow() {
        CloseDatabase(app_);
        auto cn = db::Database::open(pua(), settings::kTemplateKey.toUtf8());
        return testing_support::ContentsOf(*cn);
    }

    // What a start in a child under a condition gives: the start's result, the college and the
    // messages shown.
    QString startSeen() {
        QStringList seen;
        seen << QStringLiteral("start: %1").arg(run() == StartUpResult::Running ? "running" : "ended");
        seen << QStringLiteral("college: ") + app_.gCollegeName;
        seen << QStringLiteral("messages: ") + prompts_.messageTexts().join(QStringLiteral(" | "));
        CloseDatabase(app_);
        return seen.join(u'\n');
    }

    testing_support::DatabaseContents before_;
};

// The first start brings the indexes; no table, row or other schema entry changes.
TEST_F(LookupIndexStartTest, ACollegeOfTheVersionBeforeGetsItsIndexesAtTheFirstStartAndNothingElseChanges) {
    installCollegeOfTheVersionBefore();
    for (const QString& entry : lookupIndexEntries()) ASSERT_FALSE(before_.schema.contains(entry)) << entry.toStdString();

    ASSERT_EQ(run(), StartUpResult::Running);
    EXPECT_TRUE(prompts_.messageTexts().isEmpty()) << prompts_.messageTexts().join(u'\n').toStdString();
    const testing_support::DatabaseContents after = contentsNow();
    QStringList expected = before_.schema + lookupIndexEntries();
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.section(u' ', 1, 1) < b.section(u' ', 1, 1);
    });
    EXPECT_EQ(after.schema, expected);
    EXPECT_EQ(after.rows, before_.rows);

    // A new college has the same indexes, from its template and its first start.
    QFile::remove(pua());
    QFile::remove(folders_.dataFolder() + QStringLiteral("/logo.jpg"));
    ASSERT_EQ(run(), StartUpResult::Running);
    const QStringList fresh = contentsNow().schema;
    for (const QString& entry : lookupIndexEntries()) EXPECT_TRUE(fresh.contains(entry)) << entry.toStdString();
}

// A start where the indexes cannot be made goes as the start of a college that needs nothing
// made; the college stays as it was, and the next start with room makes them.
TEST_F(LookupIndexStartTest, ACollegeWhoseIndexesCannotBeMadeStartsAsBefore) {
    struct Condition {
        const char* name;
        QString (*inChild)(const std::function<QString()>&);
        bool readOnlyFile;
    } conditions[] = {
        {"full disk", [](const std::function<QString()>& work) { return InChildWithFileSizeLimit(512, work); }, false},
        {"read-only copy", testing_support::InChildWithoutWriteOverride, true},
    };
    // A start in a child under the condition, the college's file write-protected for it where
    // the condition asks.
    const auto startUnder = [this](const Condition& c) {
        if (c.readOnlyFile) QFile::setPermissions(pua(), QFile::ReadOwner);
        const QString seen = c.inChild([this] { return startSeen(); });
        QFile::setPermissions(pua(), QFile::ReadOwner | QFile::WriteOwner);
        return seen;
    };
    for (const Condition& c : conditions) {
        SCOPED_TRACE(c.name);
        // Today's start: a college that has its indexes.
        installed();
        const QString today = startUnder(c);

        installCollegeOfTheVersionBefore();
        EXPECT_EQ(startUnder(c).toStdString(), today.toStdString());
        EXPECT_TRUE(today.startsWith(QStringLiteral("start: running"))) << today.toStdString();
        EXPECT_EQ(contentsNow().schema, before_.schema);

        ASSERT_EQ(run(), StartUpResult::Running);
        const QStringList made = contentsNow().schema;
        for (const QString& entry : lookupIndexEntries()) EXPECT_TRUE(made.contains(entry)) << entry.toStdString();
        QFile::remove(pua());
        QFile::remove(folders_.dataFolder() + QStringLiteral("/logo.jpg"));
    }
}

// Starts a copy of the program whose locks are those of single.
StartUpResult StartCopy(SingleInstance& single, AppState& app, StartUpHooks hooks) {
    hooks.anotherCopyRunning = [&single] { return single.anotherCopyRunning(); };
    hooks.anotherCopyOnDataFolder = [&single](const QString& folder) { return single.anotherCopyOnDataFolder(folder); };
    return StartUp(app, hooks);
}

// Copies started from two log-ins, each with its own runtime folder, on one data folder: the
// second is refused before it touches anything of the first's. A copy of the first's log-in on
// another data folder is refused as before, and the first's own second start-up (a restore's)
// keeps its locks.
TEST_F(StartUpTest, OneCopyPerDataFolderWhateverItsLogIn) {
    struct Copy {
        std::unique_ptr<SingleInstance> single = std::make_unique<SingleInstance>();
        AppState app;
    };
    const auto copyOf = [this](Copy& copy) { return StartCopy(*copy.single, copy.app, hooks_); };
    const auto listing = [](const QString& folder) {
        QStringList files;
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            files << QStringLiteral("%1 %2 %3").arg(f.fileName()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
        return files.join(u'\n').toStdString();
    };
    const auto refused = [this] {
        return prompts_.last().text == QStringLiteral("Already running") &&
               prompts_.last().title == QStringLiteral("Tarneva Razuvo");
    };

    Copy first;
    ASSERT_EQ(copyOf(first), StartUpResult::Running);
    first.app.gCn->exec(QStringLiteral("UPDATE MSSysInfo SET F01='still in the log' WHERE ID=1"));
    const std::string before = listing(folders_.dataFolder());
    ASSERT_NE(before.find("pua-wal"), std::string::npos);

    // Another log-in: a runtime folder of its own.
    QTemporaryDir otherRuntime;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
    auto second = std::make_unique<Copy>();
    qputenv("XDG_RUNTIME_DIR", runtime);
    prompts_.clear();
    EXPECT_EQ(copyOf(*second), StartUpResult::Ended);
    EXPECT_TRUE(refused());
    EXPECT_EQ(second->app.gCn, nullptr);
    EXPECT_EQ(listing(folders_.dataFolder()), before);
    EXPECT_EQ(first.app.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
              QStringLiteral("still in the log"));

    // The first's log-in on another data folder.
    const QString otherData = folders_.root() + QStringLiteral("/other/TarnevaPU");
    const QByteArray data = qgetenv("TARNEVA_DATA_DIR");
    qputenv("TARNEVA_DATA_DIR", otherData.toUtf8());
    Copy third;
    prompts_.clear();
    EXPECT_EQ(copyOf(third), StartUpResult::Ended);
    qputenv("TARNEVA_DATA_DIR", data);
    EXPECT_TRUE(refused());
    EXPECT_FALSE(QFileInfo::exists(otherData));

    // The first copy starts again as a restore does, on its own locks; once it has ended, the
    // second starts.
    CloseDatabase(first.app);
    EXPECT_EQ(copyOf(first), StartUpResult::Running);
    CloseDatabase(first.app);
    first.single.reset();
    EXPECT_EQ(copyOf(*second), StartUpResult::Running);
}

// Lock files that no running copy holds, as a power cut (an empty file), a damaged disk (bytes of
// nothing) or a copy on another machine (its host and a process long gone) leave them, in the data
// folder or the runtime folder: the program starts.
TEST_F(StartUpTest, ALockFileOfNoRunningCopyIsNoCopy) {
    const QByteArray garbage = QByteArray::fromHex("00ff13a7c4e2907f5b") + QByteArray(40, '\xfe');
    const struct {
        const char* name;
        QByteArray bytes;
    } lefts[] = {{"empty", {}}, {"garbage", garbage}, {"another host's", "31337\nPITTING\nfar-away-host\n"}};
    for (const QString& folder : {folders_.dataFolder(), folders_.runtimeFolder()}) {
        for (const auto& left : lefts) {
            QDir().mkpath(folder);
            QFile lock(folder + QStringLiteral("/tarneva-pu.lock"));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write(left.bytes);
            lock.close();
            prompts_.clear();
            SingleInstance single;
            AppState app;
            EXPECT_EQ(StartCopy(single, app, hooks_), StartUpResult::Running) << left.name << " " << folder.toStdString();
            EXPECT_FALSE(prompts_.messageTexts().contains(QStringLiteral("Already running")));
            CloseDatabase(app);
            QFile::remove(lock.fileName());
        }
    }
}

// A link in a lock file's place, dangling or to a file outside, in the data folder or the runtime
// folder: the program starts, makes and writes nothing through the link, and still refuses a second
// copy on the same data folder, of its own log-in and of another.
TEST_F(StartUpTest, ALinkInALockFilesPlaceIsNotFollowed) {
    QTemporaryDir outside;
    const QString missing = outside.path() + QStringLiteral("/made-through-the-link");
    const QString existing = outside.path() + QStringLiteral("/kept");
    const QByteArray kept = "the user's own file\n";
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QDateTime keptTime = QFileInfo(existing).lastModified();
    const auto outsideNow = [&] {
        QStringList files = QDir(outside.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QFile file(existing);
        files << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("unreadable"));
        files << QString::number(QFileInfo(existing).permissions(), 16)
              << QString::number(QFileInfo(existing).lastModified() == keptTime);
        return files.join(u'|').toStdString();
    };
    const std::string untouched = outsideNow();
    QDir().mkpath(folders_.dataFolder());

    for (const QString& folder : {folders_.dataFolder(), folders_.runtimeFolder()}) {
        for (const QString& target : {missing, existing}) {
            SCOPED_TRACE(folder.toStdString() + " -> " + target.toStdString());
            const QString lock = folder + QStringLiteral("/tarneva-pu.lock");
            QFile::remove(lock);
            ASSERT_TRUE(QFile::link(target, lock));

            auto first = std::make_unique<SingleInstance>();
            AppState app;
            prompts_.clear();
            ASSERT_EQ(StartCopy(*first, app, hooks_), StartUpResult::Running);
            EXPECT_FALSE(prompts_.messageTexts().contains(QStringLiteral("Already running")));
            EXPECT_EQ(outsideNow(), untouched);
            EXPECT_EQ(QFileInfo(lock).symLinkTarget(), target);

            // A second copy of the same log-in, and one of another (a runtime folder of its own).
            QTemporaryDir otherRuntime;
            for (const bool otherLogIn : {false, true}) {
                const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
                if (otherLogIn) qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
                SingleInstance second;
                qputenv("XDG_RUNTIME_DIR", runtime);
                AppState secondApp;
                prompts_.clear();
                EXPECT_EQ(StartCopy(second, secondApp, hooks_), StartUpResult::Ended) << "another log-in: " << otherLogIn;
                EXPECT_EQ(prompts_.messageTexts(), QStringList{QStringLiteral("Already running")});
            }
            EXPECT_EQ(outsideNow(), untouched);

            // Once the first has ended, the next starts.
            CloseDatabase(app);
            first.reset();
            SingleInstance next;
            AppState nextApp;
            EXPECT_EQ(StartCopy(next, nextApp, hooks_), StartUpResult::Running);
            CloseDatabase(nextApp);
            QFile::remove(lock);
        }
    }
}

// Copies started at the same moment on one data folder whose lock file is a link: exactly one takes it.
TEST_F(StartUpTest, CopiesStartingTogetherOverALinkTakeTheLockOnce) {
    QDir().mkpath(folders_.dataFolder());
    ASSERT_TRUE(QFile::link(folders_.root() + QStringLiteral("/nowhere"),
                            folders_.dataFolder() + QStringLiteral("/tarneva-pu.lock")));
    constexpr int kCopies = 6;
    // start: one byte for each copy at once; hold: never written, its end closed when all have tried.
    int start[2], hold[2], results[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(hold), 0);
    ASSERT_EQ(::pipe(results), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            ::close(hold[1]);
            ::close(results[0]);
            char c;
            if (::read(start[0], &c, 1) != 1) ::_exit(1);
            SingleInstance copy;
            const char taken = copy.anotherCopyOnDataFolder(folders_.dataFolder()) ? 'r' : 't';
            if (::write(results[1], &taken, 1) != 1) ::_exit(1);
            (void)::read(hold[0], &c, 1);
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(hold[0]);
    ::close(results[1]);
    const QByteArray all(kCopies, 'g');
    ASSERT_EQ(::write(start[1], all.constData(), kCopies), kCopies);
    QByteArray answers;
    char c;
    while (answers.size() < kCopies && ::read(results[0], &c, 1) == 1) answers.append(c);
    ::close(start[1]);
    ::close(hold[1]);
    ::close(results[0]);
    for (const pid_t child : children) ::waitpid(child, nullptr, 0);
    EXPECT_EQ(answers.count('t'), 1) << answers.toStdString();
    EXPECT_EQ(answers.count('r'), kCopies - 1) << answers.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folders_.root() + QStringLiteral("/nowhere")));
}

// On a full disk a running copy refuses the next, also one of another log-in (a runtime folder of
// its own).
TEST_F(StartUpTest, ARunningCopyRefusesAnotherOnAFullDisk) {
    SingleInstance first;
    QDir().mkpath(folders_.dataFolder());
    {
        const FileSizeLimit full(0);
        ASSERT_TRUE(full.applied());
        ASSERT_FALSE(first.anotherCopyRunning());
        ASSERT_FALSE(first.anotherCopyOnDataFolder(folders_.dataFolder()));
    }
    AppState firstApp;
    ASSERT_EQ(StartCopy(first, firstApp, hooks_), StartUpResult::Running);
    QTemporaryDir otherRuntime;
    const QString second = InChildWithFileSizeLimit(0, [&] {
        qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toUtf8());
        SingleInstance single;
        AppState app;
        prompts_.clear();
        const StartUpResult result = StartCopy(single, app, hooks_);
        return QStringLiteral("%1: %2").arg(result == StartUpResult::Ended ? "ended" : "running",
                                           prompts_.messageTexts().join(QStringLiteral(" | ")));
    });
    EXPECT_EQ(second.toStdString(), "ended: Already running");
    CloseDatabase(firstApp);
}

TEST_F(StartUpTest, MissingTemplateEndsWithReinstall) {
    QFile::remove(folders_.programFolder() + QStringLiteral("/sysinc.dat"));
    EXPECT_EQ(run(), StartUpResult::Ended);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Please Reinstall the package"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(signInShown_, 0);
}

TEST_F(StartUpTest, DamagedOrForeignKeyedDatabaseEndsWithInstallationError) {
    const QString expected = QStringLiteral("<#7500>Error in installation\r\nSystem files are missing");
    for (const char* how : {"damaged", "wrong key"}) {
        SCOPED_TRACE(how);
        installed().reset();
        if (QByteArray(how) == "damaged") {
            QFile f(pua());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(4096, '\0'));
        } else {
            settings::setText(QStringLiteral("DatabasePassword"), QStringLiteral("another password"));
        }
        EXPECT_EQ(run(), StartUpResult::Ended);
        EXPECT_EQ(prompts_.last().text, expected);
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Error"));
        EXPECT_EQ(app_.gCn, nullptr);
        QFile::remove(pua());
        settings::setText(QStringLiteral("DatabasePassword"), settings::kTemplateKey);
    }
}

TEST_F(StartUpTest, NewInstallationTakesTheDatabasePasswordSetting) {
    settings::setText(QStringLiteral("DatabasePassword"), QStringLiteral("Our own key"));
    ASSERT_EQ(run(), StartUpResult::Running);
    CloseDatabase(app_);
    EXPECT_THROW(db::Database::open(pua(), settings::kTemplateKey.toUtf8()), db::Error);
    EXPECT_NO_THROW(db::Database::open(pua(), "Our own key"));
    // And the next start opens it normally.
    ASSERT_EQ(run(), StartUpResult::Running);
}

TEST_F(StartUpTest, RowWithoutLogoEndsTheProgram) {
    auto cn = installed();
    cn->exec(QStringLiteral("UPDATE MSSysInfo SET F21=NULL"));
    cn.reset();
    EXPECT_EQ(run(), StartUpResult::Ended);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Error in system initialisation\r\nSystem files are missing"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(signInShown_, 0);
}

TEST_F(StartUpTest, WizardThatEndsTheProgramEndsTheStart) {
    wizardGoesOn_ = false;
    EXPECT_EQ(run(), StartUpResult::Ended);
    EXPECT_EQ(wizardShown_, 1);
    EXPECT_EQ(signInShown_, 0);
    EXPECT_EQ(app_.gCn, nullptr);
}

TEST_F(StartUpTest, CancelledFirstSignInEnds) {
    signInAccepts_ = false;
    EXPECT_EQ(run(), StartUpResult::Ended);
    EXPECT_EQ(title_, QString());
    EXPECT_EQ(app_.gCn, nullptr);
}

TEST_F(StartUpTest, KannadaProgramAskedForIsReported) {
    installed().reset();
    settings::setText(QStringLiteral("NUDI"), QStringLiteral("1"));
    ASSERT_EQ(run(), StartUpResult::Running);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Start Nudi while using kannada entry"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
}

TEST_F(StartUpTest, SecondCopyIsRefused) {
    SingleInstance first;
    SingleInstance second;
    ASSERT_FALSE(first.anotherCopyRunning());
    hooks_.anotherCopyRunning = [&] { return second.anotherCopyRunning(); };
    EXPECT_EQ(run(), StartUpResult::Ended);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Already running"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva Razuvo"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_FALSE(QFileInfo::exists(folders_.dataFolder()));
}

}  // namespace

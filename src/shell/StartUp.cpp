#include "shell/StartUp.h"

#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/runtime/AppPaths.h"
#include "platform/runtime/OwnerOnly.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "common/FileHelpers.h"
#include "common/AcademicYear.h"
#include "shell/InstitutionInfo.h"
#include "common/UserSettings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kErrorTitle = QStringLiteral("Error");

void call(const std::function<void()>& f) {
    if (f) f();
}

// Opens the database; a file still under the template's key (a new installation whose
// database-password setting was changed) is re-keyed to the setting first.
std::unique_ptr<db::Database> openDatabase(const QString& path, const QString& password) {
    try {
        return OpenCollegeDatabase(path, password);
    } catch (const db::Error&) {
        if (password == settings::kTemplateKey) throw;
        auto cn = db::Database::open(path, settings::kTemplateKey.toUtf8());
        cn->rekey(password.toUtf8());
        cn->useWriteAheadLog();
        return cn;
    }
}

}  // namespace

StartUpResult StartUp(AppState& app, const StartUpHooks& hooks) {
    // Failures of steps that report nothing themselves are kept for the check at the end.
    QString pendingFailure;

    const auto alreadyRunning = [] {
        ui::msgBox(QStringLiteral("Already running"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Tarneva Razuvo"));
        return StartUpResult::Ended;
    };

    // 1. One copy at a time.
    if (hooks.anotherCopyRunning && hooks.anotherCopyRunning()) return alreadyRunning();

    // 2.–3. A clean state and the data folder.
    app.gRestoring = false;
    app.gLogoLoaded = true;
    app.gDbPassword = settings::databasePassword();
    app.gRestoreChosen = false;
    app.gCn.reset();
    app.gDataFolder = paths::dataFolder();

    const QString database = app.gDataFolder + QStringLiteral("/pua");
    const QString templateFile = FindIgnoringCase(paths::programFolder() + QStringLiteral("/sysinc.dat"));
    bool freshCopy = false;
    auto copyTemplate = [&] {
        // The log and its index of a database that is gone belong to it alone: replayed into the
        // new copy they would overwrite its pages. One that cannot be removed leaves no database.
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString stale = database + QLatin1String(suffix);
            if (QFileInfo::exists(stale) && !QFile::remove(stale)) return;
        }
        try {
            CopyFileTo(templateFile, database);
            paths::MakeOwnerOnly(database);
            freshCopy = true;
        } catch (const FileError&) {
            // A missing or unreadable template leaves no database: reported below.
        }
    };

    // 4. A new machine: make the data folder (with any missing parents) and the database. A copy
    // started from another log-in on the same folder is refused before anything in it is touched.
    const bool newFolder = !FolderExists(app.gDataFolder);
    if (newFolder) QDir().mkpath(app.gDataFolder);
    if (hooks.anotherCopyOnDataFolder && hooks.anotherCopyOnDataFolder(app.gDataFolder)) return alreadyRunning();
    if (newFolder && !templateFile.isEmpty()) copyTemplate();
    // The data folder holds the students' personal data: the user's alone, an older one included.
    paths::MakeOwnerOnly(app.gDataFolder);

    // An empty database file (a disk that filled up, a copy cut short) counts as a missing one; it
    // is replaced, never opened as a new database.
    const auto databaseMissing = [&] { return !FileExists(database) || QFileInfo(database).size() == 0; };

    // 5. The database is gone from a used installation: offer a restore.
    if (databaseMissing()) {
        if (!FindIgnoringCase(app.gDataFolder + QStringLiteral("/logo.jpg")).isEmpty()) {
            app.gBackupFolder = GetSpecialFolderPath(CSIDL_DRIVES);
            const ui::Answer answer = ui::msgBox(
                QStringLiteral("Sorry for inconvinence It is found that System crashed in previous instance") +
                    kCrLf + QStringLiteral("press Yes to restore the system from backup") + kCrLf +
                    QStringLiteral("No for fresh installation from internet"),
                ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("System Crash"));
            if (answer == ui::Answer::Yes) {
                app.gRestoreChosen = true;
                call(hooks.showRestore);
            }
        }
        if (databaseMissing() && !templateFile.isEmpty()) copyTemplate();
    }

    // 6. Still no database: the installation is broken.
    if (databaseMissing()) {
        ui::msgBox(QStringLiteral("Please Reinstall the package"), ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
        return StartUpResult::Ended;
    }

    // 7. The one connection.
    try {
        app.gCn = freshCopy ? openDatabase(database, app.gDbPassword) : OpenCollegeDatabase(database, app.gDbPassword);
    } catch (const db::Error&) {
        ui::msgBox(QStringLiteral("<#7500>Error in installation") + kCrLf + QStringLiteral("System files are missing"),
                   ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
        CloseDatabase(app);
        return StartUpResult::Ended;
    }

    // 8.–9. The academic year and its Info row.
    app.gRs.close();
    app.gRs2.close();
    app.gRsStudent.close();
    app.gRsInfo.close();
    try {
        QString year = settings::text(QStringLiteral("ACYEAR"), QStringLiteral("?"));
        app.gSQL = year;
        if (year == QStringLiteral("?")) {
            app.gRs.open(app.db(), QStringLiteral("SELECT DISTINCT AcYear FROM KeyList ORDER BY AcYear DESC"));
            if (!app.gRs.eof()) year = db::FieldText(app.gRs, 0, QStringLiteral("?"));
        }
        if (year != QStringLiteral("?"))
            app.gRsInfo.open(app.db(), QStringLiteral("SELECT * FROM INFO WHERE AC=?"), {year});
        else
            app.gRsInfo.open(app.db(), QStringLiteral("SELECT * FROM INFO WHERE ID=1"));
    } catch (const db::Error& e) {
        pendingFailure = e.message();
    }
    app.gAcademicYear = db::FieldText(app.gRsInfo, QStringLiteral("AC"),
                                      DefaultAcademicYear(QDate::currentDate().year()));

    // 10.
    if (hooks.setAcademicYearLabel) hooks.setAcademicYearLabel(QStringLiteral("Academic Year :") + app.gAcademicYear);
    call(hooks.processEvents);

    // 11.–12. The photo and backup folders, made when missing.
    app.gPhotoFolder = ResolveFolder(db::FieldText(app.gRsInfo, 6, QStringLiteral("Photo")), app.gDataFolder, true);
    if (!MakeFolderPath(app.gPhotoFolder))
        ui::msgBox(QStringLiteral("Set the photo path"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Settings"));
    app.gBackupFolder = ResolveFolder(db::FieldText(app.gRsInfo, 7, QStringLiteral("Backup")), app.gDataFolder, false);
    const bool backupFolderExisted = FolderExists(app.gBackupFolder);
    if (MakeFolderPath(app.gBackupFolder)) {
        if (!backupFolderExisted) paths::MakeOwnerOnly(app.gBackupFolder);
    } else
        ui::msgBox(QStringLiteral("Set the Backup path"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Settings"));

    // 13.–14. The institution: schema upgrade, details, pictures.
    app.gCipherKey = CipherKeyFromSettings();
    if (!LoadInstitutionInfo(app, pendingFailure)) {
        CloseDatabase(app);
        return StartUpResult::Ended;
    }

    // A new installation has no college code yet: the first-run wizard asks for it. The wizard
    // may end the program (it asks the user to start it again once the college is set up).
    if (IsNewInstallation(app) && hooks.showFirstRunWizard) {
        if (!hooks.showFirstRunWizard()) {
            CloseDatabase(app);
            return StartUpResult::Ended;
        }
        try {
            LoadInstitutionDetails(app);
        } catch (const db::Error& e) {
            pendingFailure = e.message();
        }
    }

    // 15.
    app.gUserId = 0;
    if (hooks.setInstitutionLabel)
        hooks.setInstitutionLabel(InstitutionLabel(app));
    call(hooks.processEvents);

    // 16. The Kannada typing program, when the user asked for it at start-up.
    if (settings::text(QStringLiteral("NUDI"), QStringLiteral("0")) == QStringLiteral("1"))
        kannada::StartTypingProgram();

    // 17.–18.
    if (hooks.sleepMs) hooks.sleepMs(settings::startupWaitMs());
    call(hooks.closeSplash);
    call(hooks.processEvents);

    // 19. The first sign-in; cancelling it ends the program.
    if (hooks.signIn && !hooks.signIn()) {
        CloseDatabase(app);
        return StartUpResult::Ended;
    }

    // 20. The main window.
    if (hooks.showMainWindow) {
        const QString failure = hooks.showMainWindow(app.gCollegeName + QStringLiteral(" | ") + app.gCollegeCode +
                                                     QStringLiteral(", ") + app.gAcademicYear);
        if (pendingFailure.isEmpty()) pendingFailure = failure;
    }

    if (!pendingFailure.isEmpty()) {
        ui::msgBox(QStringLiteral("<#7503>Error in system initialisation") + kCrLf +
                       QStringLiteral("System files are missing"),
                   ui::Buttons::Ok, ui::Icon::Critical, kErrorTitle);
    }
    return StartUpResult::Running;
}

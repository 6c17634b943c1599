#pragma once
// The values every window shares for the whole run: the one connection, the shared recordsets,
// the academic year, the folders, the institution's identity and the signed-in user. There is
// one AppState in the program; it is passed to whoever needs it.

#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"

#include <QString>

#include <memory>

struct AppState {
    // The one connection and the shared recordsets.
    std::unique_ptr<db::Database> gCn;
    db::RecordSet gRs;
    db::RecordSet gRs2;
    db::RecordSet gRsInfo;
    db::RecordSet gRsStudent;
    QString gSQL;

    QString gAcademicYear;
    QString gDataFolder;
    QString gPhotoFolder;
    QString gBackupFolder;

    QString gCollegeCode;
    QString gCollegeName;
    QString gCollegePlace;
    QString gCollegeAddress;
    QString gCollegePin;
    QString gCollegePhone;
    QString gCollegeNameK;
    QString gCollegePlaceK;
    QString gCollegeAddressK;

    qint16 gUserId = 0;
    QString gUserLogin;
    QString gUserName;
    qint16 gUserRights = 0;

    float gExt = 0;
    float gMarksMode = 0;
    // Stored by some commands before they start a report; nothing reads it.
    float gReportMode = 0;
    QString gPromoMode;
    QString gReportName;

    bool gRestoring = false;
    bool gRestoreChosen = false;
    // Steps in progress that use the connection while they let events run (DatabaseStep), and
    // whether the main window has been closed and waits for them: from then on no new step of a
    // run that goes on by itself (the modem's next message) begins.
    int gDatabaseSteps = 0;
    bool gClosePending = false;
    bool gMessengerOpen = false;
    bool gLogoLoaded = true;

    // Built-in secrets of the original program are settings here; these hold the values in force.
    QString gCipherKey;
    QString gDbPassword;

    // The SMS gateway settings, loaded by LoadSMSSettings.
    float gSMSGateway = 0;
    QString gSMSUser;
    QString gSMSPassword;
    QString gSMSFooter;

    db::Database& db() { return *gCn; }
};

// Closes the shared recordsets and the connection; failures are ignored.
void CloseDatabase(AppState& app);

// Opens the college's database (pua) as the program's one connection: under its write-ahead log
// (pua-wal, pua-shm), so that each commit costs one sync of the disk. Where the log's index
// (pua-shm) cannot be made, as on a full disk, the connection keeps the file to itself for this
// run with the index in memory. Throws db::Error.
std::unique_ptr<db::Database> OpenCollegeDatabase(const QString& path, const QString& password);

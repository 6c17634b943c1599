/*
 * Carries out Save & Exit of the settings window. SaveSchoolInfo checks the year, then writes the
 * SMS rows, the institution row with its logo, the year row, and any scheme and fee-code changes
 * in one transaction, turning a db::Error into SettingsError. Only after the commit does it update
 * the per-user settings and AppState, copy the logo file and reopen gRsInfo. Failures in these
 * later steps become warnings in the result instead of errors.
 */
#include "settings/SchoolInfoSave.h"

#include "platform/db/Database.h"
#include "settings/SettingsError.h"
#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "common/PictureFields.h"
#include "common/UserSettings.h"

#include <QFileInfo>

namespace schoolinfo {

namespace {

QString onOff(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

const QString kSaveTitle = QStringLiteral("Settings");

}  // namespace

SaveResult SaveSchoolInfo(AppState& app, const SchoolInfoChanges& c) {
    // The year is checked before the transaction, so a refused year writes nothing.
    CheckAcademicYear(c.year);
    db::Database& cn = app.db();
    const InstitutionDetails details = NormalisedForSave(c.details);
    bool institutionWritten = false;
    bool logoStored = false;
    try {
        db::Transaction tx(cn);
        WriteSmsSettings(cn, c.sms);
        // Without the institution row, its fields and the logo are skipped, but everything else is
        // still saved.
        if (InstitutionRowExists(cn)) {
            WriteInstitutionRow(cn, details, app.gCipherKey);
            institutionWritten = true;
            if (!c.logoFile.isEmpty()) {
                logoStored = LoadFileIntoField(cn, QStringLiteral("MSSysInfo"), QStringLiteral("F21"), 1, c.logoFile);
                // Too large a file has been refused with its message; any other refusal is a
                // file that can no longer be read.
                if (!logoStored && QFileInfo(c.logoFile).size() <= kMaxPictureBytes)
                    throw SettingsError(QStringLiteral("The logo file cannot be read:\r\n") + c.logoFile, kSaveTitle);
            }
        }
        WriteYearRow(cn, c.year, c.yearFields);
        if (c.schemes) WriteSchemes(cn, *c.schemes);
        if (c.feeCodes) SaveFeeCodeGrid(cn, *c.feeCodes);
        tx.commit();
    } catch (const db::Error& e) {
        // A SettingsError thrown inside the try is not a db::Error, so it passes through
        // unchanged.
        throw SettingsError(QStringLiteral("The settings could not be saved:\r\n") + e.message(), kSaveTitle);
    }

    SaveResult result;
    StoreSmsGatewayAddress(c.sms.gatewayAddress);
    settings::setText(QStringLiteral("ACYEAR"), c.year);
    settings::setText(QStringLiteral("BKUPH"), onOff(c.options.backupPhoto));
    settings::setText(QStringLiteral("ASKPH"), onOff(c.options.askPhoto));

    // The shared values change only when the row was actually written.
    if (institutionWritten) {
        app.gCollegeNameK = details.nameK;
        app.gCollegePlaceK = details.placeK;
        app.gCollegeAddressK = details.addressK;
        app.gCollegeAddress = details.address;
        app.gCollegePin = details.pin;
        app.gCollegePhone = details.phone;
    }

    app.gAcademicYear = c.year;
    app.gPhotoFolder = ResolveFolder(c.yearFields.photoFolder, app.gDataFolder, true);
    app.gBackupFolder = ResolveFolder(c.yearFields.backupFolder, app.gDataFolder, false);
    result.mainTitle = MainTitleAfterSave(app.gCollegeName, app.gAcademicYear);

    if (logoStored) {
        // One spelling of the logo file; readers find it whatever its letter case.
        const QString logo = app.gDataFolder + QStringLiteral("/LOGO.JPG");
        try {
            // A failed copy does not undo the logo stored in the database; it only adds a warning.
            CopyFileTo(c.logoFile, logo);
        } catch (const FileError&) {
            result.warnings << QStringLiteral("The logo is saved, but the file ") + logo +
                                   QStringLiteral(" could not be written; it is written again at the next start.");
        }
    }
    try {
        // This runs after gAcademicYear is set, so gRsInfo follows the new year.
        ReopenYearInfo(app);
    } catch (const db::Error& e) {
        result.warnings << QStringLiteral("The row of the academic year could not be read again:\r\n") + e.message();
    }
    return result;
}

void ReopenYearInfo(AppState& app) {
    // The record set is closed first; if open then throws, gRsInfo stays closed.
    app.gRsInfo.close();
    app.gRsInfo.open(app.db(), QStringLiteral("SELECT * FROM Info WHERE AC=?"), {app.gAcademicYear});
}

}  // namespace schoolinfo

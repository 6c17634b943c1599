/*
 * Loads the institution's identity from MSSysInfo row 1 into AppState's shared values and writes
 * the row's pictures to DONAR.JPG and LOGO.JPG. LoadInstitutionInfo first upgrades the schema,
 * then reads the details. That read leaves the row open in gRs, where SaveFieldToFile takes the
 * F22 and F21 columns. The college name and place columns are deciphered with gCipherKey; the
 * other columns are read as plain text.
 */
#include "shell/InstitutionInfo.h"

#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "common/PictureFields.h"
#include "shell/DatabaseUpgrade.h"

#include <QFile>

namespace {

// The deciphered text of an enciphered column; a value that does not decipher reads as empty.
QString deciphered(const AppState& app, int position) {
    if (!app.gRs.hasCurrent()) return QString();
    const QVariant value = app.gRs.field(position);
    if (value.isNull()) return QString();
    // A byte value is deciphered as it is; a text value first goes through TextToUnitBytes.
    const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                     : TextToUnitBytes(value.toString());
    // Text that fails to decipher reads as empty, not as an error.
    return DecipherBytes(bytes, app.gCipherKey).value_or(QString());
}

QString plain(const AppState& app, int position) { return db::FieldText(app.gRs, position, QString()); }

}  // namespace

void LoadInstitutionDetails(AppState& app) {
    // The numeric positions below depend on the column order of SELECT * on this table.
    app.gRs.open(app.db(), QStringLiteral("SELECT * FROM MSSysInfo WHERE ID=1"));
    app.gCollegeName = deciphered(app, 3);
    app.gCollegeCode = db::FieldText(app.gRs, QStringLiteral("schcd"), QString());
    app.gCollegeAddress = plain(app, 5);
    app.gCollegePlace = deciphered(app, 6);
    app.gCollegeNameK = deciphered(app, 4);
    app.gCollegePlaceK = deciphered(app, 7);
    app.gCollegeAddressK = plain(app, 8);
    app.gCollegePhone = plain(app, 17);
    app.gCollegePin = plain(app, 16);
}

bool LoadInstitutionInfo(AppState& app, QString& pictureFailure) {
    // The upgrade runs before the read, so the details are read from an upgraded schema.
    UpgradeDatabase(app.db());
    qint32 logoSize = 0;
    QString donarFailure, logoFailure;
    try {
        LoadInstitutionDetails(app);
        QString donar = QStringLiteral("DONAR.JPG");
        SaveFieldToFile(app, app.gRs, QStringLiteral("F22"), donar, &donarFailure);
        QString logo = QStringLiteral("LOGO.JPG");
        logoSize = SaveFieldToFile(app, app.gRs, QStringLiteral("F21"), logo, &logoFailure);
    } catch (const db::Error&) {
        logoSize = 0;
    }
    if (logoSize == 0) {
        ui::msgBox(QStringLiteral("Error in system initialisation\r\nSystem files are missing"), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    // A picture the row holds that could not be written is the start's to report, at its end.
    for (const QString& failure : {donarFailure, logoFailure})
        if (!failure.isEmpty()) pictureFailure = failure;
    return true;
}

// A code made only of spaces also counts as a new installation.
bool IsNewInstallation(const AppState& app) { return app.gCollegeCode.trimmed().isEmpty(); }

QString InstitutionLabel(const AppState& app) {
    return QStringLiteral("Licensed to [ ") + app.gCollegeCode + QStringLiteral(" ] ") + app.gCollegeName +
           QStringLiteral(", ") + app.gCollegePlace;
}

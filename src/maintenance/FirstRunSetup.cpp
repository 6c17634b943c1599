/*
 * Provides the data side of the first-run wizard. It supplies a fixed district list, two text
 * tidiers for the boxes, a check of the required boxes on each step, and a check of the college
 * code. SaveInstitution enciphers the code, name and place before the transaction opens, then
 * updates row 1 of MSSysInfo with bound values and commits only when exactly one row changed.
 * ServerBackupUrl builds the backup address from a base address and the code.
 */
#include "maintenance/FirstRunSetup.h"

#include "maintenance/MaintenanceError.h"
#include "platform/db/Database.h"
#include "common/CryptText.h"

#include <QRegularExpression>
#include <QUrl>

const QStringList& DistrictNames() {
    static const QStringList names = {
        QStringLiteral("District"), QStringLiteral("Bagakot"), QStringLiteral("Bangalore (R)"),
        QStringLiteral("Bangalore (U) North"), QStringLiteral("Bangalore (U) South"), QStringLiteral("Belgaum"),
        QStringLiteral("Bellary"), QStringLiteral("Bidar"), QStringLiteral("Bijapur"), QStringLiteral("Chamaraja nagar"),
        QStringLiteral("Chikkaballapura"), QStringLiteral("Chikkodi"), QStringLiteral("Chikmagalore"),
        QStringLiteral("Chitradurga"), QStringLiteral("Dakshina Kannada"), QStringLiteral("Darwad"),
        QStringLiteral("Davanagere"), QStringLiteral("Gadag"), QStringLiteral("Gulbarga"), QStringLiteral("Hasana"),
        QStringLiteral("Haveri"), QStringLiteral("Kodagu"), QStringLiteral("Kolar"), QStringLiteral("Koppal"),
        QStringLiteral("Madhugiri"), QStringLiteral("Mandya"), QStringLiteral("Mysore"), QStringLiteral("Raichur"),
        QStringLiteral("Shimoga"), QStringLiteral("Tumkur"), QStringLiteral("Udupi"), QStringLiteral("Uttara Kannada"),
        QStringLiteral("Yadgir"), QStringLiteral("Others")};
    return names;
}

QString TrimUpper(const QString& text) { return text.trimmed().toUpper(); }

// Only the first letter after whitespace is raised, and inner blanks are kept: "  nEW   delhi "
// becomes "New   Delhi".
QString TrimProper(const QString& text) {
    QString result = text.trimmed().toLower();
    bool wordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

bool ValidatePage(int step, const InstitutionDetails& d, bool districtChosen) {
    auto empty = [](const QString& s) { return s.isEmpty(); };
    // Step 2 requires the address details plus a chosen district; a district that was not chosen
    // fails the step even when every text box is filled.
    if (step == 2)
        return !(empty(d.name) || empty(d.place) || empty(d.address) || empty(d.taluk) || empty(d.state) ||
                 empty(d.pinCode) || !districtChosen);
    // Every step other than 2 checks only the contact boxes.
    return !(empty(d.mobile) || empty(d.phone) || empty(d.email));
}

bool IsValidCollegeCode(const QString& code) {
    // The pattern is anchored and needs at least one character, so an empty code, lower-case
    // letters or any other symbol all fail.
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]+$"));
    return re.match(code).hasMatch();
}

void SaveInstitution(db::Database& cn, const InstitutionDetails& d, const QString& cipherKey) {
    // All three are enciphered before the transaction opens, so a failure here leaves the database
    // untouched.
    const auto code = EncipherToBytes(d.code, cipherKey);
    const auto name = EncipherToBytes(d.name, cipherKey);
    const auto place = EncipherToBytes(d.place, cipherKey);
    if (!code || !name || !place)
        throw MaintenanceError(QStringLiteral("The college code, name and place cannot be empty"));
    db::Transaction transaction(cn);
    // schcd receives the plain code, while F00 receives its enciphered form.
    const int changed = cn.exec(
        QStringLiteral("UPDATE MSSysInfo SET F00=?, schcd=?, F02=?, F04=?, F05=?, F12=?, F13=?, F14=?, F15=?, "
                       "F16=?, F17=?, F18=?, F07=?, hmmob=?, F08=? WHERE id=1"),
        {*code, d.code, *name, d.address, *place, d.taluk, d.district, d.state, d.pinCode, d.phone, d.fax, d.email,
         QStringLiteral("1"), d.mobile, QString(QLatin1String(""))});
    // The throw comes before commit(), so a missing row 1 leaves the update uncommitted.
    if (changed != 1) throw MaintenanceError(QStringLiteral("The institution row of the database is missing"));
    transaction.commit();
}

QString ServerBackupUrl(const QString& base, const QString& code) {
    // An empty base address gives an empty address rather than a relative path.
    if (base.isEmpty()) return QString();
    // Percent-encoding leaves a code that passes IsValidCollegeCode unchanged.
    return base + QStringLiteral("/backup/") + QString::fromLatin1(QUrl::toPercentEncoding(code)) +
           QStringLiteral(".rar");
}

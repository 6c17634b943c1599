#pragma once
// The first-run wizard's data work: how each box is tidied when the focus leaves it, which boxes
// a page requires, the institution row it writes, and the address of the college's backup on
// the maker's server.

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

struct InstitutionDetails {
    QString code, name, place, address, taluk, district, state, pinCode;
    QString phone, mobile, fax, email;
};

// The district list, in its order; the stored district is the chosen entry's text.
const QStringList& DistrictNames();

// Blanks trimmed and upper case (code, place, state).
QString TrimUpper(const QString& text);
// Blanks trimmed, then each word with an upper-case first letter and the rest lower case.
QString TrimProper(const QString& text);

// Whether the boxes a step requires are filled: step 2 the details (the name, place, address,
// taluk, state, PIN code and a chosen district), any other step the contact details (mobile,
// phone, e-mail). The fax is never required.
bool ValidatePage(int step, const InstitutionDetails& details, bool districtChosen);

// Whether a college code can name a file and go into an address: letters A-Z and digits only.
bool IsValidCollegeCode(const QString& code);

// Writes the details into the institution row (ID 1): the code, name and place enciphered under
// cipherKey, "1" into F07 and the empty text into F08. Every value is bound. Throws
// MaintenanceError when the row is missing or a value cannot be enciphered; nothing is written
// then.
void SaveInstitution(db::Database& cn, const InstitutionDetails& details, const QString& cipherKey);

// base (ending with "/") + "/backup/" + the code (percent-encoded) + ".rar".
QString ServerBackupUrl(const QString& base, const QString& code);

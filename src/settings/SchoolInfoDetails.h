#pragma once
// The college's general and contact details, the SMS gateway settings and the options of the
// settings window: what the window shows when it opens and the statements that store them.

#include "common/SmsSettingNames.h"

#include <QString>
#include <QStringList>

struct AppState;
namespace db {
class Database;
}

namespace schoolinfo {

// The entries of the window's lists, in their order.
QStringList AreaCodes();        // "A", "B", "C"
QStringList CollegeTypes();     // "Govt. PU College", ...
QStringList Managements();      // shown only; never loaded or stored
QStringList EducationTypes();   // "Co-Education", ...

// The captions written in the Kannada font (8-bit font text).
QString KannadaNameCaption();
QString KannadaPlaceCaption();
QString KannadaAddressCaption();

// The general and contact tabs.
struct InstitutionDetails {
    QString collegeLabel;   // name, ", ", place (display only)
    QString collegeCode;    // display only; "???" when none is set
    bool composite = false;
    int areaIndex = 0;      // position in AreaCodes(); -1 when the stored code is none of them
    int collegeType = 0;    // position in CollegeTypes()
    int educationType = 0;  // position in EducationTypes()
    QString nameK;
    QString placeK;
    QString addressK;
    QString address;
    QString taluk;
    QString district;
    QString state = QStringLiteral("KARNATAKA");
    QString pin;
    QString phone;
    QString fax;
    QString mobile;
    QString email;
};

// The SMS tab: rows of misc.
struct SmsSettings {
    int gatewayIndex = -1;  // position in the gateway list; -1 when none is chosen
    QString gatewayAddress; // the gateway's base address (setting SmsGatewayUrl); empty when not set
    QString user;
    QString password;
    QString footer;
};

// The three options of the academic tab (per-user settings).
struct Options {
    bool askPhoto = false;     // ASKPH
    bool backupPhoto = true;   // BKUPH
    bool nudi = false;         // NUDI
};

// The details as the window shows them when it opens: the Kannada texts, address and PIN from the
// shared values, the rest from the MSSysInfo row (the defaults when there is none).
InstitutionDetails LoadInstitutionForm(const AppState& app);

// The SMS settings; a missing row is inserted with its default first (the footer's default is
// the institution name, CR LF, "Mo:" and mobile).
SmsSettings LoadSmsSettings(db::Database& cn, const QString& collegeName, const QString& mobile);

// The options as stored, with their defaults.
Options LoadOptions();
// NUDI is stored the moment its box is clicked.
void StoreNudiOption(bool on);

// The entries of the SMS gateway list: the one gateway address of the setting SmsGatewayUrl.
QStringList SmsGateways();
inline constexpr const char* SmsGatewaySettingName = smsnames::GatewaySettingName;
inline constexpr const char* SmsGatewayExample = "https://sms.example.in";

// Whether a typed gateway address can be used: http or https with a host (a port may follow).
// The empty text (no gateway) is allowed too.
bool IsSmsGatewayAddress(const QString& typed);
// The address as stored: without blanks around it or "/" at its end.
QString NormalisedSmsGatewayAddress(const QString& typed);
// Stores the gateway's address in the per-user settings (the empty text when it is not set).
void StoreSmsGatewayAddress(const QString& address);

// Writes the four SMS rows (texts trimmed). Runs inside the caller's transaction.
void WriteSmsSettings(db::Database& cn, const SmsSettings& sms);

// True when the institution row (ID 1) exists.
bool InstitutionRowExists(db::Database& cn);

// The texts as Save stores them: trimmed, an empty Kannada name or place becomes "-", the State
// keeps its blanks.
InstitutionDetails NormalisedForSave(const InstitutionDetails& d);

// Writes the general and contact fields of the institution row; the Kannada name and place
// enciphered under key. The details must be normalised. Runs inside the caller's transaction.
void WriteInstitutionRow(db::Database& cn, const InstitutionDetails& d, const QString& key);

}  // namespace schoolinfo

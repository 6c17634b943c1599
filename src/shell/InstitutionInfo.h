#pragma once
// The institution's identity from the one MSSysInfo row: the shared values that titles,
// reports and messages use, and the logo and second picture written into the data folder.

#include <QString>

struct AppState;
namespace db {
class Database;
class RecordSet;
}  // namespace db

// Upgrades the schema, loads the details and writes LOGO.JPG and DONAR.JPG into the data folder.
// False when the row holds no logo: the message has been shown and the program must end. A
// picture the row holds that cannot be written whole (a full disk) does not end the start: its
// reason is given in pictureFailure (left as it was when both are written).
bool LoadInstitutionInfo(AppState& app, QString& pictureFailure);

// Reads the MSSysInfo row into gRs and sets the institution's shared values (no pictures).
void LoadInstitutionDetails(AppState& app);

// True while no college code has been entered (a new installation).
bool IsNewInstallation(const AppState& app);

// The splash window's line naming the institution.
QString InstitutionLabel(const AppState& app);

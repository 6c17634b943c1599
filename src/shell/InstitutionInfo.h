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
// False when the row holds no logo: the message has been shown and the program must end.
bool LoadInstitutionInfo(AppState& app);

// Reads the MSSysInfo row into gRs and sets the institution's shared values (no pictures).
void LoadInstitutionDetails(AppState& app);

// True while no college code has been entered (a new installation).
bool IsNewInstallation(const AppState& app);

// The splash window's line naming the institution.
QString InstitutionLabel(const AppState& app);

#pragma once
// The academic years of the settings window: the year list, each year's Info row (term dates,
// photo and backup folders, approval order), the new-year entry and the rules Save applies.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
}

namespace schoolinfo {

// What the academic tab shows of one year.
struct YearFields {
    QDate firstStart;    // D1
    QDate firstEnd;      // D2
    QDate secondStart;   // D3
    QDate secondEnd;     // D4
    QString photoFolder;  // ph
    QString backupFolder; // bk
    QString approvalOrder; // f5
};

// The tab as the window opens it.
struct AcademicTab {
    QStringList years;   // the year list, highest first
    int selected = -1;   // -1: no year chosen
    YearFields fields;
};

// The years of the Info rows (AC not empty), highest first.
QStringList LoadYearList(db::Database& cn);

// The Info row of year, or nullopt when it has none.
struct YearRow {
    std::optional<QDate> d1, d2, d3, d4;  // empty dates are nullopt
    std::optional<QString> photo, backup;  // Null folders are nullopt
    QString approval;
};
std::optional<YearRow> ReadYearRow(db::Database& cn, const QString& year);

// The tab at load: the list, the year of setting ACYEAR chosen when it is listed, the only year
// (current) when the list is empty, and the chosen year's row with the opening defaults for empty
// dates (1 January and 30 September of today's year, then today).
AcademicTab LoadAcademicTab(db::Database& cn, const QString& acYearSetting, const QString& currentYear,
                            const QDate& today);

// The fields after the user chose year: its row with today for every empty date; nullopt when
// the year has no row (the tab keeps what it showed).
std::optional<YearFields> FieldsOfChosenYear(db::Database& cn, const QString& year, const YearFields& shown,
                                             const QDate& today);

// The default answer of the new-year entry: 2016 gives "2016-17".
QString ProposedYear(const QDate& today);

// The new-year entry. The answer is added to the end of the list unless the key list already
// has it; then the entry equal to it is chosen (added first when the list lacks it). A cancelled
// or empty answer, or one already in the list, adds nothing.
struct NewYearResult {
    QStringList years;
    std::optional<int> choose;  // the entry to choose now
};
NewYearResult AddNewYear(db::Database& cn, const QStringList& years, const std::optional<QString>& answer);

// True for "yyyy-yy" whose second part is the last two digits of the year after the first.
bool IsValidAcademicYear(const QString& year);
// Throws SettingsError (title "Academic Year") unless year is valid.
void CheckAcademicYear(const QString& year);

// Writes the Info row of year (inserted when missing): dates, folders and the approval order
// (trimmed). Runs inside the caller's transaction.
void WriteYearRow(db::Database& cn, const QString& year, const YearFields& f);

// The main window's title after Save: the institution name, "-" and the year.
QString MainTitleAfterSave(const QString& collegeName, const QString& year);

}  // namespace schoolinfo

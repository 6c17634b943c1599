#pragma once
// The workbook export of the key-list browser: the query of the ticked field groups and the
// chosen order over the browser's choice, the writer that puts any query result on the first
// sheet of a new workbook (title rows, a header of field names, a running number in column A,
// Kannada columns in the Nudi font, header rows in bold Arial), and the naming of the file.

#include "classlists/BoundQuery.h"

#include <QString>

#include <array>
#include <optional>

namespace db {
class Statement;
}

namespace classlists {

inline const QString kNudiFontName = QStringLiteral("Nudi 01 e");
inline constexpr int kExportFieldGroups = 18;

// Whether the text holds one of the seven characters that only Kannada text of the Nudi font
// has (U+00C0, U+00E4, U+00AB, U+00C9, U+00C1, U+00EF, U+00A4), compared exactly.
bool IsNudiText(const QString& text);

// Writes the query result, from its first row to its end, to the first sheet of a new workbook
// at path. The file appears only once it is complete: on any failure an earlier file of that
// name is left as it was. Throws workbook::WorkbookError and db::Error.
//
// Columns whose declared type is a date hold "dd-MMM-yyyy" text; other values are written as
// they come (numbers as numbers); NULL leaves the cell empty. A column whose first or second
// value is Kannada text gets the Nudi font as a whole column; Kannada bytes 0x80-0x9F are written
// as the windows-1252 characters the font shows for them.
void ExportToExcel(db::Statement& query, const QString& path, const QString& firstTitle, const QString& secondTitle);

// What the export panel and the browser have chosen.
struct ExportChoice {
    bool keyListView = false;
    QString admissionYear;           // register view
    QString academicYear;            // key-list view
    QString classCode;               // key-list view
    std::optional<int> course;
    QString comb;                    // empty for "-" (the whole course)
    std::array<bool, kExportFieldGroups> fields{};
    int order = -1;                  // lstSortOrder's index; -1 none
};

// The choice that is missing for an export ("the admission year", "the class", ...), or empty.
QString MissingExportChoice(const ExportChoice& choice);
// The query of the choice: "SELECT Students.Name", the ticked groups in order, the source, the
// course (and combination) and the order. Both registers are exported.
BoundQuery ExportQuery(const ExportChoice& choice);

struct ExportTitles {
    QString first;
    QString second;
};
ExportTitles ExportTitlesOf(const ExportChoice& choice);

// The workbook file for a chosen name: a ".xls" name becomes ".xlsx", a name without ".xlsx"
// gets it added (letter case aside); empty stays empty.
QString ExportFileName(const QString& chosen);

}  // namespace classlists

#pragma once
// The marks-entry workbook: one protected sheet per course and class of the year's key list,
// laid out from the course's sheet of the template ("S1" Arts, "S2" Commerce, "S3" Science),
// with the class's students in roll-number order. The marks import reads such a workbook back.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <set>
#include <vector>

namespace db {
class Database;
}

namespace marks_entry {

// One class of the key list with its students in roll-number order: AdmitNo, RegNo, RollNo,
// Name, Lang and Comb as the database holds them.
struct EntryClass {
    QVariant course;  // Students.Core
    QString classCode;
    std::vector<std::array<QVariant, 6>> students;
};

// Every key-list row of the year, whatever its status, grouped by course and class (classes in
// the order of course and class code). Throws db::Error.
std::vector<EntryClass> EntryClasses(db::Database& database, const QString& academicYear);

// Whether a spreadsheet program takes the text as a sheet name beside the names already used
// (compared without regard to case): 1 to 31 characters, none of : \ / ? * [ ], not beginning or
// ending with an apostrophe, not "History".
bool IsUsableSheetName(const QString& name, const std::set<QString>& usedFolded);

// The class sheet's name: the course name, "-" and the class code; a name that cannot be used
// keeps the default "Sheet" and the sheet's number (the next free one).
QString ClassSheetName(const QString& courseName, const QString& classCode, int sheetNumber,
                       const std::set<QString>& usedFolded);

// Writes the workbook to target from the template's course sheets; the sheets are protected with
// the password. progress is called after each class with the classes done, their number and the
// sheet's name. Throws workbook::WorkbookError when the template cannot be read or the target
// cannot be written; nothing is left at the target then.
void WriteMarksEntryWorkbook(const std::vector<EntryClass>& classes, const QString& templatePath, const QString& target,
                             const QString& password,
                             const std::function<void(int, int, const QString&)>& progress = {});

// A file name chosen for a workbook, ending in ".xlsx": ".xls" becomes ".xlsx", a name without
// ".xlsx" gets it added (letter case ignored).
QString WithWorkbookExtension(const QString& fileName);

}  // namespace marks_entry

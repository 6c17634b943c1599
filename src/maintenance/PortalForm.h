#pragma once
// The portal form filler's data work: the admission years of the register and the number of
// students admitted in a year to a course, the three web addresses the window uses (per-user
// settings), and the script that fills a page's admission form with the fixed sample values.
// No student's data goes into the form.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace db {
class Database;
}

// The admission years found in the register (calendar years of AdmitDate), newest first; students
// without an admission date give no year. Throws db::Error.
QVector<int> PortalAdmissionYears(db::Database& db);

// The students of either register and any status admitted in year to course (1 Arts, 2 Commerce,
// 3 Science). Throws db::Error.
qint64 PortalAdmittedCount(db::Database& db, int year, int course);

// Per-user settings of the three addresses.
inline constexpr const char* PortalPageSettingName = "PortalPageUrl";
inline constexpr const char* PortalLocalPageSettingName = "PortalLocalPageUrl";
inline constexpr const char* PortalSearchPageSettingName = "PortalSearchPageUrl";
// The form page shipped in the program folder.
inline constexpr const char* PortalFormPageFile = "PortalForm.html";

// The government portal's page (empty unless set).
QString PortalPageAddress();
// The page loaded when the window opens: by default the shipped form page, as a file address.
QString PortalLocalPageAddress();
// The public search page that Command1 opens in the user's browser (empty unless set).
QString PortalSearchPageAddress();

// The sample contact values.
inline constexpr const char* PortalSampleMobile = "9900012345";
inline constexpr const char* PortalSampleEmail = "student@example.com";

// One field of the form: a value field gets value on every element of its name; a choice field
// gives the listed elements of its name (counted from 0, in this order) the attribute "checked".
struct PortalField {
    QString name;
    QVariant value;
    QVector<int> checkedElements;
    bool isChoice() const { return !checkedElements.isEmpty(); }
};

// The 19 sample fields in the order they are filled; "dob" is today as dd/MM/yyyy and "passYear"
// today's year.
QVector<PortalField> PortalSampleFields(const QDate& today);

// One script that fills the fields in order on the page's document. A name the page lacks, or a
// choice element past the end of its name's elements, is passed over. The values travel as JSON.
QString PortalFillScript(const QVector<PortalField>& fields);

#pragma once
// Storing a student: what the admission form holds, the two checks of an entry, the columns of
// Students that the form writes, and the write itself. Plain values, no widgets: the window
// reads its controls into a StudentForm and hands it here.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace db {
class Database;
}

namespace admission {

// A list as the form shows it: its text, the position chosen (-1 none) and that item's data.
struct FormList {
    QString text;
    int index = -1;
    qint64 data = 0;
};

// The admission form's controls, read as they stand.
struct StudentForm {
    // Personal Info.
    QString name, kannadaName;
    bool male = true;
    FormList handicap;
    std::optional<QDate> dob;
    QString birthPlace, town;
    FormList taluk, district;
    QString nationality;
    FormList religion, caste, category, motherTongue;
    QString spokenLanguages, height, weight, bloodGroup, healthInfo;
    FormList reservation;
    // Address.
    QString pAddress;
    FormList pTaluk, pDistrict, pState;
    QString pPin, pPhone, pEmail;
    QString cAddress;
    FormList cTaluk, cDistrict, cState;
    QString cPin, cPhone, cEmail;
    QString guardian, gAddress, gPhone, gEmail;
    // Family Status.
    QString father, tande;
    FormList fatherLiving;
    QString fatherQualification, fatherJob;
    QString mother, tayi;
    FormList motherLiving;
    QString motherQualification, motherJob, income, dependents;
    FormList brothers[4];
    // Qualification.
    FormList previousClass;
    QString classStudied, lastSchool, sslcRegister, sslcYear;
    bool eligibleToPromote = false;
    FormList studyMedium;
    QString tcNumber;
    std::optional<QDate> tcDate;
    QString crafts, marks, maxMarks;
    bool annualExam = true;
    // Admission.
    bool transfer = false;
    bool managementSeat = false;
    QString admitNo;
    std::optional<QDate> admitDate;
    bool firstYear = true;
    FormList mediumAdmitted;
    bool finalised = false;
    FormList language1, language2, scheme, feeCode, extra;
};

// Why an entry was refused: the field label of the message, the control to focus and the tab
// to show first (-1 to leave the tab).
struct EntryRefusal {
    QString label;
    QString control;
    int tab = -1;
};

// The two checks, in order: a name, then a date of birth not in today's year (and, in a new
// entry, one at all). None when the entry may be stored.
std::optional<EntryRefusal> CheckStudentForm(const StudentForm& form, bool newEntry, const QDate& today);

// The columns the form writes, in the order they are written, with their values. registerExt
// is the register the row starts from (0 regular, 1 external) before the Transfer box.
using StudentColumns = QVector<std::pair<QString, QVariant>>;
StudentColumns StudentColumnValues(const StudentForm& form, int registerExt);

// The register a saved row belongs to: the starting register, or the other one when the
// Transfer box is ticked (1 becomes 0, anything else 1).
int RegisterAfterTransfer(int registerExt, bool transfer);

// Writes the columns into the row with this ID, or into a new row when id is 0, and gives the
// row its sid (= ID) when it has none; all in one transaction. Returns the row's ID.
// Throws db::Error (nothing is written then).
qint32 StoreStudentRow(db::Database& db, qint32 id, const StudentColumns& columns);

}  // namespace admission

#pragma once
// The queries of the student picker. Each opens the shared work recordset gRs (closed first
// when open) on its rows, every value bound; the picker reads gRs afterwards. Throw db::Error.

#include <QString>
#include <QVector>

struct AppState;

namespace admission {

// The courses: Course and SCH of Schemes, by SCH.
void OpenPickerCourses(AppState& app);
// The years of admission of register gExt, oldest first; rows without an admission date give none.
void OpenPickerAdmissionYears(AppState& app);
// sid, AdmitNo, Name, fName of the students of register gExt admitted in year to course, by
// name and father's name.
void OpenPickerYearStudents(AppState& app, int year, int course);
// Every academic year of the key list, oldest first.
void OpenPickerKeyListYears(AppState& app);
// The academic years of the key list that hold students of course in register gExt, newest first.
void OpenPickerCourseYears(AppState& app, int course);
// The class codes of the key list of an academic year holding students of course (both registers).
void OpenPickerClasses(AppState& app, int course, const QString& academicYear);
// sid, RollNo, Name, fName of the students of register gExt and course in one class of an
// academic year, by roll number, name and father's name.
void OpenPickerClassStudents(AppState& app, const QString& academicYear, const QString& classCode, int course);

// One row of the picker's list.
struct PickerRow {
    int position = 0;   // 1 for the first row of the result
    QString name;       // proper case; empty when missing
    QString father;     // proper case; empty when missing
    qint32 sid = 0;
};
// The rows of gRs as the list shows them (sid in the first column, Name third, fName fourth).
QVector<PickerRow> PickerRows(AppState& app);

}  // namespace admission

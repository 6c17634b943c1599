// The student picker's queries.

#include "admission/StudentPicker.h"

#include "common/AdmissionYear.h"
#include "common/AppState.h"
#include "common/NameHelpers.h"

namespace admission {

namespace {

// Any non-zero gExt means register 1, so the bound ext is always 0 or 1.
int pickerRegister(const AppState& app) { return app.gExt != 0 ? 1 : 0; }

// gSQL keeps the text of the query that is now open on gRs.
void openPickerQuery(AppState& app, const QString& sql, const QVariantList& values = {}) {
    app.gRs.close();
    app.gSQL = sql;
    app.gRs.open(app.db(), sql, values);
}

}  // namespace

void OpenPickerCourses(AppState& app) {
    openPickerQuery(app, QStringLiteral("SELECT DISTINCT Course, SCH FROM Schemes ORDER BY SCH"));
}

void OpenPickerAdmissionYears(AppState& app) {
    openPickerQuery(app,
                    QStringLiteral("SELECT DISTINCT Year(AdmitDate) FROM Students WHERE ext=? "
                                   "AND Year(AdmitDate) IS NOT NULL ORDER BY Year(AdmitDate)"),
                    {pickerRegister(app)});
}

// The narrowing's values are bound after the year and before the course and register, in the order
// of the placeholders.
void OpenPickerYearStudents(AppState& app, int year, int course) {
    const db::Narrowing admitted = AdmittedIn(year);
    openPickerQuery(app,
                    QStringLiteral("SELECT sid, AdmitNo, Name, fName FROM Students WHERE Year(AdmitDate)=?") +
                        admitted.sql + QStringLiteral(" AND Core=? and ext=? ORDER BY Name,fName"),
                    QVariantList{year} + admitted.values + QVariantList{course, pickerRegister(app)});
}

void OpenPickerKeyListYears(AppState& app) {
    openPickerQuery(app, QStringLiteral("SELECT DISTINCT AcYear FROM KeyList ORDER BY AcYear"));
}

void OpenPickerCourseYears(AppState& app, int course) {
    openPickerQuery(app,
                    QStringLiteral("SELECT DISTINCT keylist.AcYear FROM keylist INNER JOIN Students ON "
                                   "keylist.StudentID = Students.sid"
                                   " WHERE Students.Core=? AND students.ext=? ORDER BY AcYear DESC"),
                    {course, pickerRegister(app)});
}

// Unlike the other student queries, this one does not filter by register.
void OpenPickerClasses(AppState& app, int course, const QString& academicYear) {
    openPickerQuery(app,
                    QStringLiteral("SELECT DISTINCT keylist.cClass FROM keylist INNER JOIN Students ON "
                                   "keylist.StudentID = students.sid"
                                   " WHERE Students.Core=? AND keylist.AcYear=?"),
                    {course, academicYear});
}

void OpenPickerClassStudents(AppState& app, const QString& academicYear, const QString& classCode, int course) {
    openPickerQuery(app,
                    QStringLiteral("SELECT students.sid, KeyList.RollNo, Students.Name, Students.fName"
                                   " FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID"
                                   " WHERE KeyList.AcYear=? AND cclass=? AND Students.Core=? AND students.ext=?"
                                   " ORDER BY KeyList.RollNo, Students.Name, Students.fName"),
                    {academicYear, classCode, course, pickerRegister(app)});
}

// Reading starts at the first record whatever the current position, and column 1 (AdmitNo or
// RollNo) is not read.
QVector<PickerRow> PickerRows(AppState& app) {
    QVector<PickerRow> rows;
    db::RecordSet& rs = app.gRs;
    if (!rs.isOpen()) return rows;
    rows.reserve(rs.recordCount());
    int count = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        PickerRow row;
        row.position = ++count;
        row.name = ProperCase(db::FieldText(rs, 2, QString()));
        // A null fName leaves father empty instead of running the proper-case step.
        if (!rs.field(3).isNull()) row.father = ProperCase(db::FieldText(rs, 3, QString()));
        // The sid is narrowed to 32 bits to fit PickerRow.
        row.sid = static_cast<qint32>(rs.field(0).toLongLong());
        rows.append(row);
    }
    return rows;
}

}  // namespace admission

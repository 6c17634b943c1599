#pragma once
// The generated college of some admission years, the last of them the current one: every year
// 2,000 admissions (1,800 in the regular register, 200 in the external one) in three courses,
// the class lists of every academic year (the year's admissions in first-year classes "1-A" to
// "1-D", the year before's in the second-year classes "2-A" to "2-D"), and for the current year
// only the marks of the annual examination and ten months of attendance of every student of its
// class lists, with the maxima of every class, and the transfer certificates of the regular
// admissions of the year from serial kFirstCertified on. A college of one
// year is a college's first year; one of ten years holds 20,000 students and ten years of class
// lists around the same current year.

#include <QString>
#include <QStringList>

namespace benchdb {

inline constexpr int kAdmissionsPerYear = 2000;
inline constexpr int kRegularPerYear = 1800;
inline constexpr int kCurrentAdmissionYear = 2025;
inline constexpr int kFirstCertified = 1001;
inline const QString kCurrentAcademicYear = QStringLiteral("2025-26");

// The first-year and second-year classes.
inline const QStringList kFirstYearClasses = {QStringLiteral("1-A"), QStringLiteral("1-B"), QStringLiteral("1-C"),
                                              QStringLiteral("1-D")};

// The combination of each course (1 Arts, 2 Commerce, 3 Science) and the languages of all.
QString CourseCombination(int course);
inline const QString kLanguages = QStringLiteral("0102");

// Makes the college of the given number of admission years (ending at kCurrentAdmissionYear) at
// path: the program folder's template copied there and brought up to date by the schema upgrade,
// then filled. The file is left closed, to be copied by each benchmark that changes it.
void MakeYearsCollege(const QString& path, int years);

}  // namespace benchdb

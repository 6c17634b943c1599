#pragma once
// The small rules that help while a student is typed in: the marks boxes with the percentage,
// and the searches of the admission window by name pattern and by admission number.

#include <QString>
#include <QVariant>

#include <optional>

namespace admission {

// The marks boxes as they are written back: each the plain decimal text of its leading number,
// and the percentage of the two rounded half to even to two decimals, or the empty text when
// either number is 0.
struct MarksShown {
    QString marks;
    QString maxMarks;
    QString percentage;
};
MarksShown MarksPercentage(const QString& marksText, const QString& maxMarksText);

// A query of Students with its bound values.
struct StudentQuery {
    QString sql;
    QVariantList values;
};

// The name search: the pattern (its surrounding blanks removed) as the LIKE pattern, within the
// admission year when year is not 0 and within the register; an empty pattern gives the year's
// register, or every student without a year. order is the window's " ORDER BY ..." clause.
StudentQuery NameSearchQuery(const QString& pattern, int year, int ext, const QString& order);
// The admission-number search: numbers containing the text, in every year of the register;
// none for an empty text.
std::optional<StudentQuery> AdmitNoSearchQuery(const QString& text, int ext, const QString& order);

}  // namespace admission

#pragma once
// The college's pass rules for one examination. A student passes when no rule fails. Each rule
// is fed one mark, one maximum (both whole numbers) and whether the subject has a maximum row;
// a group rule is fed the group's total and the sum of its maxima. "Below x of its maximum"
// means mark / maximum < x in double precision: 30 of 100 is not below 0.3, 29 of 100 is.

#include <QString>

namespace exams {

enum class PassRule {
    LanguageSubject,  // each language: a maximum row, a maximum not 0, the mark 0 or below 0.3
    LanguageGroup,    // both languages: total and maximum both 0, or the total below 0.35
    CoreTheory,       // a core subject's theory: with a maximum row, 0, or below 0.3 of a maximum not 0
    CorePractical,    // theory plus practical against both maxima, when both are not 0: below 0.3
    SmsTheory,        // the theory of a practical subject in the SMS texts: 0 or below 0.26666
    CoreZero,         // a core subject (with its practical part where added) marked 0
    CoreGroup,        // the core total and maximum both 0, or the total below 0.35
};

// Whether the rule fails. A group whose maxima add up to 0 while its marks do not has no ratio:
// the rule does not fail it.
bool FailsPassRule(PassRule rule, qint32 mark, qint32 maximum, bool hasMaximumRow);

// The whole value of a mark or maximum text (its leading number, 0 for "Ab", "" or text), a
// half going to the even neighbour: "44.5" -> 44, "30.5" -> 30, "70L" -> 70.
qint32 WholeMark(const QString& text);
// A sum made whole the same way.
qint32 WholeMark(double value);

}  // namespace exams

#pragma once
// The marks statements: the exam-wise list (one examination, every subject of each student) and
// the subject-wise list (one subject, every examination) of the academic year, written into the
// report work tables: a header row per class or subject in tmprp2 and a row per student in
// tmprp1, both carrying the group number RF (1, 2, ... in the order built).
//
// A build empties tmprp1 and tmprp2 and fills them in one transaction. A lookup that finds no
// row where a value is needed (a course missing from Schemes, a subject code missing from
// Subjects) throws MarksBuildError and a database failure db::Error; the work tables are then
// as they were before the build.

#include "exams/MarksChoice.h"

#include <QString>
#include <QVariant>

#include <stdexcept>

struct AppState;

namespace exams {

class MarksBuildError : public std::runtime_error {
public:
    explicit MarksBuildError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Whether a stored Subjects.Lab flag is set (a number not 0, or the text "True" or a number).
bool SubjectLabFlag(const QVariant& value);

// The exam-wise list of the chosen examination for the class (every listed class for "All",
// in list order; classes without rows are skipped). Core subjects get their practical marks
// added in, or in columns of their own after each practical subject (practicalsApart), following
// each student's own combination. withoutHeader writes the student rows alone. False when no
// class built had any row.
bool BuildExamMarksList(AppState& app, const MarksChoice& choice, bool withoutHeader, MarksBuildState& state,
                        const MarksProgress& progress = {});

// The subject-wise list of the chosen subject (every listed subject for "All Subjects"; subjects
// without rows are skipped): a row per student with the subject's mark of item n in Fn. False
// when no subject is chosen or no subject built had any row.
bool BuildSubjectMarksList(AppState& app, const MarksChoice& choice, bool withoutHeader, MarksBuildState& state,
                           const MarksProgress& progress = {});

// The header row of one group in tmprp2. Exam-wise (subjectWise false), codes are the first
// student's Lang and Comb (twelve characters): the two languages with their maxima, then a head
// per core subject ("T"/"P" heads per part when practicals are apart, which counts the practical
// columns into state.practicalCount). Subject-wise, codes and title are the subject entry's text:
// the seven examination heads, with a "T     P" line for a practical subject (practicalCount 1).
void WriteMarksListHeader(AppState& app, const MarksChoice& choice, const QString& classCode, bool subjectWise,
                          const QString& codes, const QString& title, int group, MarksBuildState& state);

}  // namespace exams

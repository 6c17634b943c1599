#pragma once
// The choices of the student reports window for the progress card of the final examination of
// the first-year science class 1-A in the current academic year.

#include "common/AppState.h"
#include "records/ProgressCard.h"

namespace progress_card_test {

inline records::ProgressChoices FinalExamChoices(const AppState& app, qint32 sid, bool english) {
    records::ProgressChoices c;
    c.sid = sid;
    c.yearMark = app.gAcademicYear;
    c.cls = QStringLiteral("1-A");
    c.courseName = QStringLiteral("Science");
    c.courseNumber = 1;
    c.examPosition = 4;
    c.examText = QStringLiteral("Final Exam");
    c.examItem = 5;
    c.english = english;
    return c;
}

}  // namespace progress_card_test

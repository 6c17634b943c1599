#pragma once
// The generated science college of the marks benchmarks: students of 2016-17 on the key list of
// their classes, each with the marks of the annual examination (item 6) in six subjects and three
// practical parts, and the maxima of every class (70 theory, 30 practical, for the eight subjects
// of the two combinations PCMB and PCMBm). What differs from one benchmark to another is the
// number of students, how they are put into classes and the ranges of their marks.

#include "BenchDatabase.h"

#include "exams/MarksChoice.h"

#include <QStringList>

namespace benchdb {

// Marks from low to low + span - 1.
struct MarkRange {
    int low;
    int span;
};

struct MarksCollegeShape {
    int students = 0;
    QStringList classes;
    // The students of a class one after another, this many to a class; 0 deals them to the
    // classes in turn (student i to class i mod the number of classes).
    int classSize = 0;
    MarkRange theory{};
    MarkRange practical{};
    // The register number, sex, category and admission date of every student too.
    bool registerDetails = false;
};

struct MarksCollege : BenchCollege {
    QStringList classes;
};

// Fills the college (its app set for 2016-17, the marks mode 1) with the students of the shape.
void MakeMarksCollege(MarksCollege& c, const MarksCollegeShape& shape);

// The marks window's choice of the annual examination of a science class (one of classes), in
// English, every combination: what the result sheet of a class is built from.
exams::MarksChoice AnnualExamChoice(const QString& classCode, const QStringList& classes);

}  // namespace benchdb

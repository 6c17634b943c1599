#pragma once
// The class grid of monthly attendance and examination marks: the students of a class who take
// a subject, each with the value stored for them under the chosen item, and the item's maximum
// with its lock. Loading makes sure the rows exist: an iao row per listed student and an iam row
// per subject of the class, all added in one transaction.

#include "common/MarkRows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// What the lists of the grid window have chosen.
struct GridChoice {
    QString year;
    int course = 0;
    QString cls;
    QString subjectCode;
    bool language = false;
    bool practical = false;  // the practical part of a core subject; no part chosen is the theory
    int ma = marks::kAttendance;
    int item = 0;
    // The codes of every entry of the subject list, whose maxima rows the load makes sure of.
    QStringList classSubjectCodes;

    marks::ItemKey itemKey() const { return {year, cls, ma, item}; }
    marks::MaxKey maxKey() const { return {year, cls, course, subjectCode, ma, item}; }
};

struct GridRow {
    qint64 sid = 0;
    QVariant rollNo;
    QString name;
    // "Sub No": the student's subject column, "-" and the student's code string (2-0308).
    QString subNo;
    qint64 iaoId = 0;
    // The iao column of the chosen subject and part; nullopt when the student's codes give none,
    // and then nothing is shown or stored for the student.
    std::optional<int> column;
    QString value;
};

struct LoadedGrid {
    std::vector<GridRow> rows;  // empty: no student of the class takes the subject
    marks::PartMax max;         // the part's maximum and lock (unlocked "100" without a row)
};

// The students of the class taking the subject, by roll number (for the supplementary
// examination only its candidates), with their values; the missing iao and iam rows are added
// in one transaction. Throws db::Error (and then adds nothing).
LoadedGrid LoadGrid(db::Database& cn, const GridChoice& choice);

}  // namespace attendance

#pragma once
// The provisional marks card of one student and one examination, in plain C++: the feed row
// in tmprp3 from the older marks tables (marks in ML, maxima in MM), the totals, the subject
// test with its grace position, the percentage and the class; and the card's template opened
// with its parameters in English or Kannada.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class ReportOpening;
struct AppState;
namespace db { class Database; }

namespace records {

// The six marks (F1..F6) and maxima (M1..M6) of the card; the totals, the percentage text
// ("67 %", empty when either total is 0) and the result ("Fail" or the class word).
struct CardOutcome {
    double totalMarks = 0;
    double totalMaximum = 0;
    QString percentage;
    QString result;
};
CardOutcome ScoreCard(const QVariantList& marks, const QVariantList& maxima);

// The feed row as written: RF alone when the student has no marks row for the examination.
struct CardRow {
    qint32 sid = 0;
    bool hasMarks = false;
    QVariantList marks;   // F1..F6: the stored texts, "-" for an empty one
    QVariantList maxima;  // M1..M6: texts ("0" for an empty one) and the number M3
    CardOutcome outcome;
};

// Empties tmprp3 and writes the card's row, in one transaction. year is the academic year as the
// window holds it ("-" included), item the examination (1 to 6). Throws db::Error.
CardRow BuildProvisionalCard(db::Database& db, qint32 sid, const QString& year, int item);

// " 2" for class "2-B"; empty when the year is "-" or the student has no key-list row for it.
QString CardClass(db::Database& db, qint32 sid, const QString& year);

// Opens "ProvMrks.rpt" for the student with the college's English or Kannada texts. Throws
// report::ReportError, report::FormulaError or db::Error.
void OpenProvisionalCard(ReportOpening& opening, AppState& app, qint32 sid, const QString& year, bool english);

}  // namespace records

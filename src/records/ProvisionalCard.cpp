/*
 * Builds and opens the provisional marks card for one student and one examination.
 * BuildProvisionalCard works inside one transaction: it empties tmprp3, reads the student's ML
 * marks row, and looks up one MM maximum per two-character subject code, taken from the student's
 * Lang and Comb fields. It then scores the result with ScoreCard and inserts a single feed row.
 * OpenProvisionalCard does not depend on the build. It opens ProvMrks.rpt, sets the college texts
 * in the chosen language, and gets the class parameter from the key list through CardClass.
 */
#include "records/ProvisionalCard.h"

#include "common/AppState.h"
#include "common/MarkHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "reports/ReportOpening.h"

namespace records {

namespace {

// Six subject positions. The same count drives the S01..S06 columns, the MM lookups and the pass
// test, which needs all six positions or five plus one grace.
constexpr int kPositions = 6;

// A whole number is stored as an integer, so that the card shows 100 rather than 100.0.
QVariant cardNumber(double value) {
    // The value is truncated and compared back. For example, 100.0 becomes the integer 100, while
    // 67.5 fails the comparison and stays a double.
    const qint64 whole = static_cast<qint64>(value);
    return static_cast<double>(whole) == value ? QVariant(whole) : QVariant(value);
}

// A null field counts as 0; otherwise the leading number of the text is used.
double leadingNumber(const QVariant& v) { return v.isNull() ? 0 : vb::Val(v.toString()); }

// The thresholds are tested from the top, so the first one reached wins. For example, 72 is below
// 85 but at least 60, so the second word is returned.
QString classWord(double percentage) {
    if (percentage >= 85) return QStringLiteral("Distinction");
    if (percentage >= 60) return QStringLiteral("First Clas");
    if (percentage >= 50) return QStringLiteral("Second cClass");
    if (percentage >= 35) return QStringLiteral("Third cClass");
    return QStringLiteral("Fail");
}

}  // namespace

// Each of the six positions adds its leading numbers to both totals. A position counts as passed
// at 35% of its maximum, or as grace at 30%. A missing list entry gives an empty QVariant.
CardOutcome ScoreCard(const QVariantList& marks, const QVariantList& maxima) {
    CardOutcome out;
    int passed = 0;
    int grace = 0;
    for (int p = 0; p < kPositions; ++p) {
        QVariant mark = marks.value(p);
        QVariant maximum = maxima.value(p);
        out.totalMarks += leadingNumber(mark);
        out.totalMaximum += leadingNumber(maximum);
        if (RatioAtLeast(mark, maximum, 0.35)) ++passed;
        else if (RatioAtLeast(mark, maximum, 0.30)) ++grace;
    }
    // Five passes with one grace still pass, but four passes with two graces fail. Five passes
    // whose sixth position is below 30% also fail.
    const bool subjectsPassed = passed == kPositions || (passed == kPositions - 1 && grace == 1);
    double percentage = 0;
    // A zero total skips the division, so percentage stays 0 and the text stays empty. For
    // example, 402 of 600 gives 67 and the text "67 %".
    if (out.totalMarks != 0 && out.totalMaximum != 0) {
        percentage = vb::Round(out.totalMarks / out.totalMaximum * 100);
        out.percentage = vb::CStr(percentage) + QStringLiteral(" %");
    }
    // With a zero total, even a passing card gets the class word for 0, which is "Fail".
    out.result = subjectsPassed ? classWord(percentage) : QStringLiteral("Fail");
    return out;
}

CardRow BuildProvisionalCard(db::Database& db, qint32 sid, const QString& year, int item) {
    CardRow row;
    row.sid = sid;
    // commit is reached only on the two return paths below, so a throwing exec leaves the
    // transaction uncommitted.
    db::Transaction transaction(db);
    // Cleared first so the card reads only this student's row.
    db.exec(QStringLiteral("DELETE FROM tmprp3"));
    db::RecordSet marks;
    marks.open(db, QStringLiteral("SELECT * FROM ML WHERE AccYear=? AND StudentID=? AND Item=?"), {year, sid, item});
    // With no marks row, only RF is written and committed. hasMarks stays false and marks, maxima
    // and outcome stay empty.
    if (marks.eof()) {
        db.exec(QStringLiteral("INSERT INTO tmprp3 (RF) VALUES (?)"), {sid});
        transaction.commit();
        return row;
    }
    row.hasMarks = true;
    for (int p = 1; p <= kPositions; ++p)
        row.marks << db::FieldText(marks, QStringLiteral("S%1").arg(p, 2, 10, QChar(u'0')), QStringLiteral("-"));

    // The maxima: one MM row per year, class, course and subject code; the theory maximum of the
    // examination in M<item>, its practical in M<item + 10>.
    const QString cls = db::FieldText(marks, QStringLiteral("Class"), QString());
    // Lang and Comb are concatenated into two characters per subject; Core gives the course.
    // Without a Students row, codes is empty, every SubCode is empty and course is null.
    db::Statement student = db.prepare(QStringLiteral("SELECT Lang, Comb, Core FROM Students WHERE sid=?"));
    student.bind(1, sid);
    QString codes;
    QVariant course;
    if (student.step()) {
        codes = student.text(0) + student.text(1);
        course = student.value(2);
    }
    db::RecordSet maxima;
    for (int p = 1; p <= kPositions; ++p) {
        maxima.open(db, QStringLiteral("SELECT * FROM MM WHERE AccYear=? AND cclass=? AND Course=? AND SubCode=?"),
                    {year, cls, course, codes.mid(2 * (p - 1), 2)});
        if (maxima.eof()) {
            // A missing MM row gives the number 0 rather than text.
            row.maxima << 0;
            continue;
        }
        const QString theory = QStringLiteral("M%1").arg(item);
        // Position 3 adds the theory and practical maxima. For example, for item 2, M2 = 70 plus
        // M12 = 30 gives the integer 100.
        if (p == 3)
            row.maxima << cardNumber(vb::Val(db::FieldText(maxima, theory, QString())) +
                                     vb::Val(db::FieldText(maxima, QStringLiteral("M%1").arg(item + 10), QString())));
        else
            row.maxima << db::FieldText(maxima, theory, QStringLiteral("0"));
    }
    row.outcome = ScoreCard(row.marks, row.maxima);
    // The value order matches the column list: sid, F1..F6, M1..M6, then total marks in F7, total
    // maximum in F10, result in F8 and percentage in F9. An empty percentage is written as null.
    QVariantList values{sid};
    values << row.marks << row.maxima << cardNumber(row.outcome.totalMarks) << cardNumber(row.outcome.totalMaximum) << row.outcome.result
           << (row.outcome.percentage.isEmpty() ? QVariant() : QVariant(row.outcome.percentage));
    db.exec(QStringLiteral("INSERT INTO tmprp3 (RF, F1, F2, F3, F4, F5, F6, M1, M2, M3, M4, M5, M6, F7, F10, F8, F9) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    transaction.commit();
    return row;
}

// "-" returns empty without a query. Otherwise the class text is cut to its leading number and
// printed with vb::Str, so "2-B" gives " 2".
QString CardClass(db::Database& db, qint32 sid, const QString& year) {
    if (year == u"-") return QString();
    const QVariant cls =
        db.scalar(QStringLiteral("SELECT cClass FROM KeyList WHERE StudentID=? AND AcYear=?"), {sid, year});
    if (cls.isNull()) return QString();
    return vb::Str(static_cast<double>(static_cast<qint64>(vb::Val(cls.toString()))));
}

void OpenProvisionalCard(ReportOpening& opening, AppState& app, qint32 sid, const QString& year, bool english) {
    const QString file = QStringLiteral("ProvMrks.rpt");
    opening.openTemplate(file);
    opening.applyPrinterDefaults(file);
    opening.bindPageHeader(false);
    opening.bindDetails(QStringLiteral("D"), false);
    opening.logOn();
    opening.setParameter(QStringLiteral("Address"), english ? app.gCollegeAddress : app.gCollegeAddressK);
    opening.setParameter(QStringLiteral("Razuvo"), english ? app.gCollegeName : app.gCollegeNameK);
    opening.setParameter(QStringLiteral("Place"), english ? app.gCollegePlace : app.gCollegePlaceK);
    opening.setParameter(QStringLiteral("AcYear"), year);
    opening.setParameter(QStringLiteral("ExamYear"), QStringLiteral("-"));
    // The class comes from the key-list row of the same year that is passed as AcYear.
    opening.setParameter(QStringLiteral("cClass"), CardClass(*app.gCn, sid, year));
    // The selection formula limits the template's records to this student's sid.
    opening.setSelectionFormula(QStringLiteral("{Students.sid}=") + QString::number(sid));
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

}  // namespace records

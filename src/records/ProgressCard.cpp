/*
 * Builds one student's progress card in two work tables and opens the report that reads them.
 * BuildProgressCard checks the choices, empties tmprp2 and tmprp3 inside a transaction, resolves
 * the class (from the key list when asked) and finds the student row. ProgressCardWriter then
 * inserts one header row of maxima and one card row of marks, result, grade, words and percentage.
 * The writer reads the ML marks row once and opens a maxima row per subject, two languages and
 * then four core subjects, while it adds up totals and keeps one pass flag. OpenProgressCard opens
 * the same template that BuildProgressCard names.
 */
#include "records/ProgressCard.h"

#include "common/AppState.h"
#include "common/MarkHelpers.h"
#include "common/NameHelpers.h"
#include "common/NumberWords.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/db/RowWrites.h"
#include "platform/runtime/VbRuntime.h"
#include "reports/ReportOpening.h"

#include <exception>
#include <iterator>

namespace records {

namespace {

// The Kannada word of each examination, by its position in the window's list.
const char* const kProgressExamWords[] = {
    "\xA5\xC0\xE6x\xC0\xAA\xC0\xC4 Qg\xC0\xC4",              // First Test
    "\xAA\xC0\xC4zs\xC0\xE5 \xAA\xC1\xB6\xF0P\xC0",          // Mid Term Exam
    "\xA2\xE9w\xC3" "Ai\xC0\xC4 Qg\xC0\xC4",                    // Second Test
    "\xA5\xC0\xC6\xAA\xC0\xF0\xB9z\xC0\xDEv\xC1",            // Preperatory Exam
    "\xAA\xC1\xB6\xF0P\xC0",                                 // Final Exam
    "\xA5\xC0\xC6g\xC0P\xC0",                                // Supplimentry Exam
};
// Index of the supplementary examination in the window's list and in kProgressExamWords. At this
// index the student query also filters on KeyList.Status.
constexpr int kSupplementaryPosition = 5;

// The ratios progressBelow which a subject or a group fails; a ratio at its bound passes.
constexpr double kSubjectBound = 0.3;
// kTheoryBound tests the theory part of a lab subject before the lab marks are added.
constexpr double kGroupBound = 0.35;
constexpr double kTheoryBound = 0.26666;

// Each byte becomes the character with the same code, so the byte texts in this file pass through
// unchanged.
QString progressLatin1(const char* text) { return QString::fromLatin1(text); }

// A stored mark or maximum: the leading number, rounded half to even into 16 bits.
qint16 progressNumber(const QString& text) { return vb::CInt(vb::Val(text)); }

// The maximum must be nonzero, which callers check first. For example, 9 of 30 gives 0.3 and
// passes the subject bound, while 8 of 30 gives about 0.267 and fails.
bool progressBelow(qint16 mark, qint16 maximum, double bound) {
    return static_cast<double>(mark) / static_cast<double>(maximum) < bound;
}

// A subject's test: fails on a ratio progressBelow the bound, and (for the languages and the theory
// part) on a mark of 0 against a maximum.
bool progressSubjectFails(qint16 mark, qint16 maximum, double bound, bool zeroFails) {
    // A maximum of 0 never fails. A mark of 0 gives zeroFails without forming the ratio.
    if (maximum == 0) return false;
    if (mark == 0) return zeroFails;
    return progressBelow(mark, maximum, bound);
}

// A group's test: a maximum of 0 cannot form the ratio and fails.
bool progressGroupFails(qint16 total, qint16 maximum) { return maximum == 0 || progressBelow(total, maximum, kGroupBound); }

// The report value is stored widened to int.
QVariant progressValue(qint16 number) { return QVariant(static_cast<int>(number)); }

// A text never stored as Null: an empty field is written as the empty text.
QVariant progressText(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

// The student query, with placeholders for running and with its values written in for the message
// that tells it found nobody.
struct ProgressStudentQuery {
    // The query with ? placeholders, used for running.
    QString sql;
    // The same query with its values written in, used only in the message.
    QString shown;
    // The bound values, in placeholder order.
    QVariantList values;
};

// The non-English card selects Hesaru and Tande in place of Name and fName. Both keep the column
// order sid, RegNo, name, father, Lang, Comb, because the writer reads fields 1 to 3 by index.
ProgressStudentQuery progressStudentQuery(const AppState& app, const ProgressChoices& c, const QString& cls) {
    ProgressStudentQuery q;
    const QString select =
        c.english ? QStringLiteral("SELECT Students.sid, Students.RegNo,Students.Name,Students.fName,Students.Lang, Students.Comb")
                  : QStringLiteral("SELECT Students.sid, Students.RegNo,Students.Hesaru,Students.Tande,Students.Lang, Students.Comb");
    const QString from = QStringLiteral(" FROM Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID");
    q.sql = select + from +
            QStringLiteral(" Where KeyList.AcYear =? And Students.Core=? And KeyList.cClass =? AND students.sid=?");
    q.shown = select + from + QStringLiteral(" Where KeyList.AcYear ='") + app.gAcademicYear +
              QStringLiteral("' And Students.Core=") + c.courseNumber.toString() + QStringLiteral(" And KeyList.cClass ='") +
              cls + QStringLiteral("' AND students.sid=") + QString::number(c.sid);
    q.values = {app.gAcademicYear, c.courseNumber, cls, c.sid};
    // For the supplementary examination only students whose status is "S" followed by the academic
    // year are found.
    if (c.examPosition == kSupplementaryPosition) {
        const QString status = QStringLiteral("S") + app.gAcademicYear;
        q.sql += QStringLiteral(" AND KeyList.Status=?");
        q.shown += QStringLiteral(" AND KeyList.Status='") + status + QStringLiteral("'");
        q.values << status;
    }
    return q;
}

// Wraps e.what() in a critical message that asks the user to report the error.
CardMessage progressFailure(const std::exception& e) {
    return {QStringLiteral("<#7527>") + QString::fromLocal8Bit(e.what()) + QStringLiteral("\r\nReport the error to the provider"),
            ui::Icon::Critical, QStringLiteral("Report")};
}

// Writes the card; the work tables are already empty and the student row found.
class ProgressCardWriter {
public:
    // Holds references that must outlive write(). Each writer serves one card only, because its
    // totals and pass flag add up across the steps.
    ProgressCardWriter(AppState& app, const ProgressChoices& c, const QString& cls, const db::RecordSet& student)
        : db_(*app.gCn), app_(app), c_(c), cls_(cls), student_(student) {}

    // Collects every header and card column first and inserts both rows at the end, so each table
    // gets exactly one row with RF set to 1.
    void write() {
        const bool en = c_.english;
        const QString yearWords = ProgressYearWords(cls_, en);
        header_ << db::ColumnValues{{QStringLiteral("RF"), 1},
                           {QStringLiteral("T1"), en ? app_.gCollegeName + QStringLiteral(", ") + app_.gCollegePlace
                                                     : app_.gCollegeNameK + QStringLiteral(", ") + app_.gCollegePlaceK},
                           {QStringLiteral("T2"), en ? app_.gCollegeAddress : app_.gCollegeAddressK},
                           {QStringLiteral("T3"), en ? yearWords + c_.examText + QStringLiteral(" (") + app_.gAcademicYear + QStringLiteral(")")
                                                     : yearWords + examWordKannada() + progressLatin1(" \xA5\xC0j\xC3P\xC9\xEB (") +
                                                           app_.gAcademicYear + QStringLiteral(")")},
                           {QStringLiteral("T4"), en ? QStringLiteral("Progress Report") : progressLatin1("CAP\xC0 \xA5\xC0n\xD6")},
                           {QStringLiteral("T5"), en ? c_.courseName : StreamNameKannada(c_.courseName)},
                           {QStringLiteral("SL10"), en ? app_.gCollegePlace : app_.gCollegePlaceK}};
        // Student fields 1 to 3 are RegNo, the name and the father's name, in the order of the
        // select.
        card_ << db::ColumnValues{{QStringLiteral("RF"), 1},
                         {QStringLiteral("T2"), student_.field(1)},
                         {QStringLiteral("T1"), student_.field(2)},
                         {QStringLiteral("SL2"), student_.field(3)}};

        // One marks row for this examination item; the mark() lookups below read their columns
        // from it.
        marks_.open(db_, QStringLiteral("SELECT * FROM ML WHERE AccYear =? And Class=? And Item=? AND StudentID=?"),
                    {app_.gAcademicYear, cls_, c_.examItem, c_.sid});
        const QString langs = db::FieldText(student_, QStringLiteral("Lang"), QString());
        const QString comb = db::FieldText(student_, QStringLiteral("Comb"), QString());
        languages(langs);
        // Comb is read as four two-character subject codes: k=1 takes characters 0–1 and k=4 takes
        // 6–7. A shorter Comb gives empty codes, which match no maxima row.
        for (int k = 1; k <= 4; ++k) core(k, comb.mid(2 * (k - 1), 2));
        finish();
        db::insertRow(db_, QStringLiteral("tmprp2"), header_);
        db::insertRow(db_, QStringLiteral("tmprp3"), card_);
    }

private:
    // An index outside the table gives the empty text.
    QString examWordKannada() const {
        const int p = c_.examPosition;
        return p >= 0 && p < static_cast<int>(std::size(kProgressExamWords)) ? progressLatin1(kProgressExamWords[p]) : QString();
    }

    // Each call reopens maxima_ and replaces the previous subject's row.
    void openMaxima(const QString& select, const QString& code) {
        maxima_.open(db_,
                     select + QStringLiteral(" FROM MM INNER JOIN Subjects ON MM.SubCode = Subjects.Code"
                                             " WHERE MM.cclass=? AND MM.AccYear=? AND MM.Course=? AND Subjects.Code=?"),
                     {cls_, app_.gAcademicYear, c_.courseNumber, code});
    }

    QString mark(const QString& column, const QString& defaultText) const { return db::FieldText(marks_, column, defaultText); }

    // Lang holds two two-character language codes. A code with no maxima row keeps its maximum at
    // 0, so it is never tested and adds nothing to langMax_, and it gets no SL1x title.
    void languages(const QString& codes) {
        qint16 maximum[2] = {0, 0};
        for (int k = 1; k <= 2; ++k) {
            openMaxima(QStringLiteral("SELECT Subjects.Title, Subjects.Lab, Subjects.Ini, MM.M%1 AS Mx").arg(c_.examItem),
                       codes.mid(2 * (k - 1), 2));
            const QString column = QStringLiteral("S0%1").arg(k);
            const bool found = !maxima_.eof();
            if (found) {
                maximum[k - 1] = progressNumber(db::FieldText(maxima_, QStringLiteral("Mx"), QString()));
                // A missing mark defaults to "0", which fails the subject whenever a maximum
                // exists.
                if (progressSubjectFails(progressNumber(mark(column, QStringLiteral("0"))), maximum[k - 1], kSubjectBound, true))
                    passed_ = false;
            }
            const QString n = QString::number(k);
            header_ << qMakePair(QStringLiteral("M") + n, progressValue(maximum[k - 1]));
            // The card stores the mark text itself. A missing first-language mark is stored as the
            // empty text and a missing second-language mark as "0".
            card_ << qMakePair(QStringLiteral("M") + n, progressText(mark(column, k == 1 ? QString() : QStringLiteral("0"))));
            if (found) card_ << qMakePair(QStringLiteral("SL1%1").arg(k - 1), maxima_.field(QStringLiteral("Title")));
        }
        // The marks are summed through Val, so a text such as "Ab" counts as 0, and CInt brings
        // the sum back to 16 bits.
        langTotal_ = vb::CInt(vb::Val(mark(QStringLiteral("S01"), QString())) + vb::Val(mark(QStringLiteral("S02"), QString())));
        langMax_ = vb::CInt(static_cast<double>(maximum[0]) + maximum[1]);
        header_ << qMakePair(QStringLiteral("M3"), progressValue(langMax_));
        card_ << qMakePair(QStringLiteral("M3"), progressValue(langTotal_));
        // With no language found langMax_ is 0, and the group fails.
        if (progressGroupFails(langTotal_, langMax_)) passed_ = false;
    }

    // Core subject k reads theory column S0(k+2), lab column S1(k+2) and the maxima M(item) and
    // M(item+10). For k=1 these are S03 and S13, written to column M4 with the title in SL13.
    void core(int k, const QString& code) {
        openMaxima(QStringLiteral("SELECT Subjects.Ini, Subjects.Lab, Subjects.Title, MM.M%1 AS Mx, MM.M%2 AS Mxl")
                       .arg(c_.examItem)
                       .arg(c_.examItem + 10),
                   code);
        const bool found = !maxima_.eof();
        qint16 maximum = found ? progressNumber(db::FieldText(maxima_, QStringLiteral("Mx"), QStringLiteral("0"))) : 0;
        const QString theory = mark(QStringLiteral("S0%1").arg(k + 2), QString());
        // The fourth subject's theory text is kept so that finish() can tell Absent from Fail.
        if (k == 4) fourthTheory_ = theory;
        qint16 score = progressNumber(theory);
        if (found) {
            // The Lab field is compared as the text "True".
            if (db::FieldText(maxima_, QStringLiteral("Lab"), QString()) == u"True") {
                // The theory part is tested alone against kTheoryBound. After the lab marks and
                // maxima are added, the combined score gets the subject test below, where a 0 does
                // not fail.
                if (progressSubjectFails(score, maximum, kTheoryBound, true)) passed_ = false;
                score = vb::CInt(score + vb::Val(mark(QStringLiteral("S1%1").arg(k + 2), QString())));
                maximum = vb::CInt(maximum + vb::Val(db::FieldText(maxima_, QStringLiteral("Mxl"), QStringLiteral("0"))));
            }
            // Only subjects with a maxima row count toward the core totals and get a title.
            coreTotal_ = vb::CInt(static_cast<double>(coreTotal_) + score);
            coreMax_ = vb::CInt(static_cast<double>(coreMax_) + maximum);
            card_ << qMakePair(QStringLiteral("SL1%1").arg(k + 2), maxima_.field(QStringLiteral("Title")));
        }
        const QString column = QStringLiteral("M%1").arg(k + 3);
        header_ << qMakePair(column, progressValue(maximum));
        // Any theory text containing "ab" in any case is shown as Ab, while the score still comes
        // from Val.
        card_ << qMakePair(column, theory.contains(u"ab", Qt::CaseInsensitive) ? QVariant(QStringLiteral("Ab")) : progressValue(score));
        if (progressSubjectFails(score, maximum, kSubjectBound, false)) passed_ = false;
    }

    void finish() {
        // The core group fails when no core subject was found, because coreMax_ is then 0.
        if (progressGroupFails(coreTotal_, coreMax_)) passed_ = false;
        const qint16 total = vb::CInt(static_cast<double>(langTotal_) + coreTotal_);
        const qint16 maximum = vb::CInt(static_cast<double>(langMax_) + coreMax_);
        card_ << qMakePair(QStringLiteral("M8"), progressValue(coreTotal_)) << qMakePair(QStringLiteral("M9"), progressValue(total));
        header_ << qMakePair(QStringLiteral("M8"), progressValue(coreMax_)) << qMakePair(QStringLiteral("M9"), progressValue(maximum));
        const bool en = c_.english;
        // The percentage is rounded to one decimal place. For example, 412 of 600 gives 68.666…
        // and then 68.7.
        const double percentage = maximum == 0 ? 0 : vb::Round(static_cast<double>(total) / maximum * 100, 1);
        QString word;
        QString grade = QStringLiteral("-");
        if (passed_) {
            word = en ? QStringLiteral("Pass") : progressLatin1("Gw\xDB\xC3t\xF0");
            // The grade comes from ResultClass only for a pass; a failure keeps "-".
            grade = ResultClass(percentage, !en);
        } else if (!en) {
            word = progressLatin1("C\xA3\xC0\xC4w\xDB\xC3t\xF0");
        } else {
            // The English card says Absent only when the fourth theory text is exactly "Ab".
            word = fourthTheory_ == u"Ab" ? QStringLiteral("Absent") : QStringLiteral("Fail");
        }
        card_ << qMakePair(QStringLiteral("T3"), QVariant(word)) << qMakePair(QStringLiteral("T4"), QVariant(grade));
        // SL1 holds the grand total in words, in the card's language.
        card_ << qMakePair(QStringLiteral("SL1"), QVariant(en ? NumberInWords(total, false) : KannadaNumberWords(total)));
        // Without a maximum there is no percentage (the card has failed a group test).
        if (maximum != 0) card_ << qMakePair(QStringLiteral("T5"), QVariant(vb::CStr(percentage) + QStringLiteral(" %")));
    }

    db::Database& db_;
    AppState& app_;
    const ProgressChoices& c_;
    const QString& cls_;
    const db::RecordSet& student_;
    db::RecordSet marks_;
    db::RecordSet maxima_;
    db::ColumnValues header_;
    db::ColumnValues card_;
    bool passed_ = true;
    qint16 langTotal_ = 0;
    qint16 langMax_ = 0;
    qint16 coreTotal_ = 0;
    qint16 coreMax_ = 0;
    QString fourthTheory_;
};

}  // namespace

QString ProgressCardTemplate(bool english) {
    return english ? QStringLiteral("ProgressCarde.rpt") : QStringLiteral("ProgressCard.rpt");
}

QString ProgressYearWords(const QString& cls, bool english) {
    // Only a class whose leading number is 1 counts as the first year; any other class, 0
    // included, gets the second-year words.
    if (vb::Val(cls) == 1)
        return english ? QStringLiteral("First PUC ") : progressLatin1("\xA6.Ai\xC0\xC4\xC4.\xB9. \xA5\xC0\xE6x\xC0\xAA\xC0\xC4 \xAA\xC0\xB5\xC0\xF0z\xC0 ");
    return english ? QStringLiteral("Second PUC ") : progressLatin1("\xA6.Ai\xC0\xC4\xC4.\xB9. \xA2\xE9w\xC3" "Ai\xC0\xC4 \xAA\xC0\xB5\xC0\xF0z\xC0 ");
}

ProgressCardBuild BuildProgressCard(AppState& app, const ProgressChoices& c) {
    ProgressCardBuild out;
    // A negative position means no examination was chosen. The function returns at once, nothing
    // is shown and the tables are left alone.
    if (c.examPosition < 0) {
        out.messages << CardMessage{QStringLiteral("Select the examination for the progress card"), ui::Icon::Information,
                                    QStringLiteral("Progress")};
        return out;
    }
    // A "-" year mark only adds a warning, and the card is still built.
    if (c.yearMark == u"-")
        out.messages << CardMessage{QStringLiteral("This student is not studying in current accademic year"), ui::Icon::None,
                                    ui::kAppTitle};
    db::Database& db = *app.gCn;
    try {
        db::Transaction transaction(db);
        // Both work tables are emptied first, so the report reads only this card.
        db.exec(QStringLiteral("DELETE FROM tmprp2"));
        db.exec(QStringLiteral("DELETE FROM tmprp3"));
        QString cls = c.cls;
        if (c.keyListOption) {
            db::RecordSet key;
            // The class comes from this student's key-list row for the current academic year.
            key.open(db, QStringLiteral("SELECT cClass FROM KeyList WHERE StudentID=? AND AcYear=?"), {c.sid, app.gAcademicYear});
            cls = db::FieldText(key, 0, QString());
            if (cls.isEmpty()) {
                // The transaction is committed, so the emptied tables stay empty, and the function
                // returns without showing the report.
                transaction.commit();
                out.messages << CardMessage{QStringLiteral("This student data not found in this accademic year"),
                                            ui::Icon::Information, QStringLiteral("Progress")};
                return out;
            }
        }
        const ProgressStudentQuery query = progressStudentQuery(app, c, cls);
        db::RecordSet student;
        student.open(db, query.sql, query.values);
        // When no student is found, the message holds the filled query and the record count. The
        // transaction still commits and the report is shown over empty tables.
        if (student.eof()) {
            out.messages << CardMessage{query.shown + QStringLiteral("\r\n") + QString::number(student.recordCount()),
                                        ui::Icon::None, ui::kAppTitle};
        } else {
            ProgressCardWriter(app, c, cls, student).write();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        out.messages << progressFailure(e);
        return out;
    }
    out.show = true;
    out.reportName = ProgressCardTemplate(c.english);
    // The application's report mode and name are set to this card's template.
    app.gReportMode = 30;
    app.gReportName = out.reportName;
    return out;
}

// Follows the same order as the certificates: template, printer defaults, then logon. It picks the
// place in the card's language.
void OpenProgressCard(ReportOpening& opening, AppState& app, bool english) {
    const QString file = ProgressCardTemplate(english);
    opening.openTemplate(file);
    opening.applyPrinterDefaults(file);
    opening.logOn();
    opening.setParameter(QStringLiteral("Place"), english ? app.gCollegePlace : app.gCollegePlaceK);
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

}  // namespace records

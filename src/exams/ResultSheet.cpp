/*
 * Builds the result sheet of a class for one examination into report tables: one header row in
 * tmprp3 (college, title, course, column titles and maxima) and one row per student in tmprp1
 * (identity columns, marks by column, totals and a pass or fail word). ResultSheetBuilder::run
 * empties tmprp1 to tmprp3, lists the students, prepares the maximum and marks lookups once,
 * builds every row in memory and then writes them, all inside one transaction. The mode changes
 * the rows: Report adds the header and counts practical subjects in the build state, Sms writes
 * marks as "mark/maximum", and Statistics spans every class of the course and fills the identity
 * columns with sex, category and the English verdict. BuildResultSheet is the entry point, and
 * ResultSheetMarksMode hands it to the marks report window.
 */
#include "exams/ResultSheet.h"

#include "common/AppState.h"
#include "common/NameHelpers.h"
#include "exams/MarksLists.h"
#include "exams/PassRules.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"

#include <QVector>

#include <array>
#include <optional>

namespace exams {

namespace {

// Kannada texts in the Nudi font's encoding, one byte per character.
const char* const kResultPassKn = "\x47\x77\xDB\xC3\x74\xF0";
const char* const kResultFailKn = "\x43\xA3\xC0\xC4\x77\xDB\xC3\x74\xF0";
const char* const kResultSheetOfKn =
    "\x20\xA5\xC0\x6A\xC3\x50\xC9\xEB\x41\x69\xC0\xC4\x20\xA5\x73\xC0\xB0\x76\xC1\x41\xB1\xC0\x20\x28";
const char* const kFirstPucKn = "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xA6\x2E\x41\x69\xC0\xC4\xC4\x2E\xB9\x2E\x20";
const char* const kSecondPucKn = "\xA2\xE9\x77\xC3\x41\x69\xC0\xC4\x20\xA6\x2E\x41\x69\xC0\xC4\xC4\x2E\xB9\x2E\x20";
const char* const kTotalKn = "\x4D\x6C\xC4\xD6";
const char* const kGrandKn = "\x4D\x6C\xC6\xD6";
const char* const kMarksKn = "\x43\x41\x50\xC0\x55\xC0\xBC\xC0\xC4";
const char* const kResultKn = "\xA5\x73\xC0\xB0\x76\xC1\x41\xB1\xC0";
// Indexed by examination item minus one; KannadaExamName guards the 1 to 7 range before indexing.
const char* const kExamNamesKn[] = {
    "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4",
    "\xA2\xE9\x77\xC3\x41\x69\xC0\xC4",
    "\xAA\xC0\xC4\x7A\x73\xC0\xE5\x20\xAA\xC1\xB6\xF0\x50\xC0",
    "\x76\xC0\xC8\x77\xC3\x41\x69\xC0\xC4",
    "\x5A\xC0\x76\xC0\xC4\x78\xC0\xF0",
    "\xAA\xC1\xB6\xF0\x50\xC0",
    "\xA5\xC0\xC6\x67\xC0\x50\xC0",
};

// Separates the two lines of a column title, such as "T" above a subject's initials.
const QString kCrLf = QStringLiteral("\r\n");

// The widest rows: four practical subjects reach F14 and SL14 / M13.
constexpr int kResultColumns = 14;

QString resultNumber(qint32 value) { return QString::number(value); }

// A maximum lookup's first row. mx and mxl are kept as read so that each caller chooses its own
// default text for Null.
struct ResultMaximum {
    bool found = false;
    bool lab = false;
    QString ini;
    QVariant mx;
    QVariant mxl;
};

// Runs a prepared maximum lookup and keeps its first row.
ResultMaximum firstMaximum(db::Statement& st, const QVariantList& values) {
    // The statement is reused for every student, so it is reset before binding and again after the
    // first row, leaving it ready for the next call.
    st.reset();
    st.bindAll(values);
    ResultMaximum m;
    if (st.step()) {
        m.found = true;
        m.lab = SubjectLabFlag(st.value(QStringLiteral("Lab")));
        // Only some lookups select Ini and mxl; the language lookups select just Lab and mx.
        // columnIndex tells whether the column is there, and a missing one leaves the field empty
        // or invalid.
        const int ini = st.columnIndex(QStringLiteral("Ini"));
        if (ini >= 0) m.ini = st.text(ini);
        m.mx = st.value(QStringLiteral("mx"));
        const int mxl = st.columnIndex(QStringLiteral("mxl"));
        if (mxl >= 0) m.mxl = st.value(mxl);
    }
    st.reset();
    return m;
}

QString resultText(const QVariant& v, const QString& defaultText) { return db::FieldText(v, QString(), defaultText); }

struct ResultStudentRow {
    QVariant no, nm, an, tn, dO;
    // Slot 0 is unused, so F numbers index the array directly.
    std::array<QVariant, kResultColumns + 1> f;  // F1..F14 at 1..14
};

struct ResultHeaderRow {
    std::array<QVariant, 6> t;                    // T1..T5 at 1..5
    std::array<QVariant, kResultColumns + 1> sl;  // SL1..SL14
    std::array<QVariant, kResultColumns + 1> m;   // M1..M13 (and M14 unused)
};

// The marks row of a student: the ten mark columns, or none.
struct ResultMarks {
    bool found = false;
    // Slots 7 to 12 stay unused.
    std::array<QVariant, 17> s;  // s1..s6, s13..s16 at their numbers
    // Without a marks row this gives the empty text whatever the default. Otherwise the column is
    // read through db::FieldText with defaultText.
    QString text(int n, const QString& defaultText) const { return found ? resultText(s[n], defaultText) : QString(); }
};

class ResultSheetBuilder {
public:
    // ma_ is the marks mode as an int. It is bound as the ma column of every maximum and marks
    // lookup.
    ResultSheetBuilder(AppState& app, const MarksChoice& choice, ResultSheetMode mode)
        : app_(app), db_(app.db()), choice_(choice), mode_(mode), ma_(static_cast<int>(app.gMarksMode)) {}

    bool run(MarksBuildState& state, const MarksProgress& progress) {
        {
            // The three tables are emptied in their own committed transaction, before the read
            // pass starts.
            db::Transaction tx(db_);
            for (const char* table : {"tmprp1", "tmprp2", "tmprp3"})
                db_.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
            tx.commit();
        }
        // Only Report resets the practical count; headerRow then counts up from 0.
        if (mode_ == ResultSheetMode::Report) state.practicalCount = 0;

        // The pass reads inside one transaction: thousands of look-ups outside one would each
        // take the file's lock and check its journal and first page again. The sheet's rows are
        // written in it at the end.
        db::Transaction tx(db_);
        db::Statement list = studentList();
        QVector<QVariantList> students;
        while (list.step()) {
            QVariantList r;
            // Each row is copied out so the list statement is no longer needed while the lookups
            // run.
            for (int c = 0; c < list.columnCount(); ++c) r << list.value(c);
            students << r;
        }
        if (students.isEmpty()) {
            tx.commit();  // nothing written: no lock is held while the message waits
            ui::msgBox(QStringLiteral("No records to show !"), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Incmoplete Data"));
            return false;
        }
        const int total = static_cast<int>(students.size());
        // Progress runs from 0 to total, one step per student row.
        if (progress) progress(0, total);

        prepareLookups();
        ResultHeaderRow header;
        // The column titles and maxima come from the first listed student's languages and
        // combination only.
        if (mode_ == ResultSheetMode::Report) header = headerRow(students.first(), state);
        QVector<ResultStudentRow> rows;
        rows.reserve(total);
        for (int i = 0; i < total; ++i) {
            rows << studentRow(students.at(i), i + 1);
            if (progress) progress(i + 1, total);
        }

        // The rows are written only after all of them are built, so the transaction does nothing
        // but read until its end.
        if (mode_ == ResultSheetMode::Report) writeHeader(header);
        writeRows(rows);
        tx.commit();
        return true;
    }

private:
    // Student list columns.
    enum { cSid, cName, cRegNo, cAdmitNo, cPhone, cLang, cComb, cFName, cCategory, cSex };

    bool english() const { return choice_.english; }
    // A combination position of 0 means that no combination was chosen.
    bool combinationChosen() const { return choice_.combinationPosition > 0; }

    db::Statement studentList() {
        QString sql = QStringLiteral("SELECT Students.sid, Students.") +
                      (english() ? QStringLiteral("Name") : QStringLiteral("Hesaru")) +
                      QStringLiteral(
                          ", Students.RegNo, Students.AdmitNo, Students.pPhone, Students.Lang, Students.Comb, "
                          "Students.fName, Students.Category, CASE WHEN Students.Sex=0 THEN 'G' ELSE 'B' END AS sex "
                          "FROM Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID "
                          "WHERE KeyList.AcYear=? AND Students.Core=?");
        QVariantList values{app_.gAcademicYear, choice_.course};
        // Statistics drops the class and combination filters, so it lists every student of the
        // course in the year.
        if (mode_ != ResultSheetMode::Statistics) {
            sql += QStringLiteral(" AND KeyList.cClass=?");
            values << choice_.classCode;
            if (combinationChosen()) {
                sql += QStringLiteral(" AND Students.Comb=?");
                // Only the first 8 characters are compared: four two-character subject codes, the
                // same span studentRow reads with comb.mid.
                values << choice_.combination.left(8);
            }
        }
        // Item 7 keeps only students whose KeyList status is "S" followed by the academic year
        // text.
        if (choice_.item == 7) {
            sql += QStringLiteral(" AND KeyList.Status=?");
            values << QStringLiteral("S") + app_.gAcademicYear;
        }
        sql += QStringLiteral(" ORDER BY Students.RegNo, KeyList.RollNo");
        db::Statement st = db_.prepare(sql);
        st.bindAll(values);
        // gSQL keeps the text of the last query built.
        app_.gSQL = sql;
        return st;
    }

    void prepareLookups() {
        // Limits a maximum to the classes the student belongs to in the year. Its two placeholders
        // come last, after the year, code, item and ma of the join.
        const QString ownClasses =
            QStringLiteral(" AND iam.cClass IN (SELECT cClass FROM KeyList WHERE AcYear=? AND StudentID=?)");
        const QString join = QStringLiteral(" FROM iam INNER JOIN Subjects ON iam.SubCode = Subjects.Code"
                                            " WHERE iam.AccYear=? AND Subjects.Code=? AND iam.Item=? AND iam.ma=?");
        // Only the first language also filters on the course. Its placeholder sits before
        // ownClasses, matching the value order built in studentRow.
        language1_.emplace(db_.prepare(QStringLiteral("SELECT Subjects.Lab, iam.mx") + join +
                                 QStringLiteral(" AND iam.Course=?") + ownClasses + QStringLiteral(" ORDER BY iam.id LIMIT 1")));
        language2_.emplace(db_.prepare(QStringLiteral("SELECT Subjects.Lab, iam.mx") + join + ownClasses +
                                 QStringLiteral(" ORDER BY iam.id LIMIT 1")));
        // The core lookup also reads Ini and mxl, for the practical maximum.
        core_.emplace(db_.prepare(QStringLiteral("SELECT Subjects.Ini, Subjects.Lab, iam.mx, iam.mxl") + join + ownClasses +
                            QStringLiteral(" ORDER BY iam.id LIMIT 1")));
        QString marks = QStringLiteral(
            "SELECT s1, s2, s3, s4, s5, s6, s13, s14, s15, s16 FROM iao WHERE AccYear=? AND Item=? AND ma=? AND StudentID=?");
        // The statistics span every class of the course: each student's marks of his own classes.
        marks += mode_ == ResultSheetMode::Statistics
                     ? QStringLiteral(" AND cClass IN (SELECT cClass FROM KeyList WHERE AcYear=? AND StudentID=?)")
                     : QStringLiteral(" AND cClass=?");
        // Rows come in id order, and marksOf overwrites with each row, so the highest id wins when
        // several match.
        marks_.emplace(db_.prepare(marks + QStringLiteral(" ORDER BY id")));
        app_.gSQL = marks;
    }

    ResultMarks marksOf(const QVariant& sid) {
        QVariantList values{app_.gAcademicYear, choice_.item, ma_, sid};
        // The Statistics query ends with the year and sid of its sub-select; the others end with
        // the class code.
        if (mode_ == ResultSheetMode::Statistics) values << app_.gAcademicYear << sid;
        else values << choice_.classCode;
        marks_->reset();
        marks_->bindAll(values);
        ResultMarks m;
        int found = 0;
        static const int columns[] = {1, 2, 3, 4, 5, 6, 13, 14, 15, 16};
        // found counts the matching rows; each row's ten columns overwrite the previous ones.
        while (marks_->step()) {
            ++found;
            for (int c = 0; c < 10; ++c) m.s[columns[c]] = marks_->value(c);
        }
        marks_->reset();
        m.found = found > 0;
        // The notice appears once for every student with duplicates, while the read transaction is
        // still open.
        if (found > 1)
            ui::msgBox(QStringLiteral("There seems to be duplicate records in database") + kCrLf +
                           QStringLiteral("Moving to last record"),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("???"));
        return m;
    }

    ResultHeaderRow headerRow(const QVariantList& first, MarksBuildState& state) {
        ResultHeaderRow h;
        const bool en = english();
        h.t[1] = en ? app_.gCollegeName + QStringLiteral(", ") + app_.gCollegePlace
                    : app_.gCollegeNameK + QStringLiteral(", ") + app_.gCollegePlaceK;
        h.t[2] = en ? app_.gCollegeAddress : app_.gCollegeAddressK;
        h.t[3] = en ? QStringLiteral("Result Sheet - ") + choice_.itemText + QStringLiteral(" (") + app_.gAcademicYear +
                          QStringLiteral(")")
                    : KannadaExamName(choice_.item) + QString::fromLatin1(kResultSheetOfKn) + app_.gAcademicYear +
                          QStringLiteral(")");
        // vb::Val reads the class code's leading number: 1 gives First PUC, anything else Second
        // PUC.
        const bool firstYear = vb::Val(choice_.classCode) == 1;
        QString year = en ? (firstYear ? QStringLiteral("First PUC ") : QStringLiteral("Second PUC "))
                          : QString::fromLatin1(firstYear ? kFirstPucKn : kSecondPucKn);
        // The course name comes from Schemes, in the English Course or the Kannada CRS column, and
        // is empty when no scheme matches.
        db::Statement course = db_.prepare(QStringLiteral("SELECT ") + (en ? QStringLiteral("Course") : QStringLiteral("CRS")) +
                                           QStringLiteral(" FROM Schemes WHERE Course=? LIMIT 1"));
        course.bind(1, choice_.courseName);
        const QString courseName = course.step() ? course.text(0) : QString();
        h.t[4] = year + QStringLiteral(" ") + courseName;
        h.t[5] = QStringLiteral("");

        // The subjects of the first listed student, the maxima of the chosen class.
        db::Statement lookup = db_.prepare(QStringLiteral(
            "SELECT Subjects.Lab, Subjects.Ini, iam.mx, iam.mxl FROM iam INNER JOIN Subjects ON iam.SubCode = Subjects.Code"
            " WHERE iam.cClass=? AND iam.AccYear=? AND iam.Course=? AND Subjects.Code=? AND iam.Item=? AND iam.ma=?"
            " ORDER BY iam.id LIMIT 1"));
        // Unlike the per-student lookups, the header's maxima are filtered by the chosen class and
        // course.
        auto maximumOf = [&](const QString& code) {
            return firstMaximum(lookup, {choice_.classCode, app_.gAcademicYear, choice_.course, code, choice_.item, ma_});
        };
        const QString lang = first.at(cLang).toString();
        h.sl[1] = QStringLiteral("L-I");
        h.sl[2] = QStringLiteral("L-II");
        for (int k = 1; k <= 2; ++k) {
            // Lang holds two 2-character codes: k = 1 reads characters 0 to 1, k = 2 characters 2
            // to 3. Without a maximum the M column stays empty.
            const ResultMaximum m = maximumOf(lang.mid(2 * k - 2, 2));
            if (m.found) h.m[k] = resultText(m.mx, QStringLiteral(" "));
        }
        h.sl[3] = QStringLiteral("Total");
        // An empty or Null maximum counts as 0, so maxima of 100 and 100 give "200", and a single
        // 100 gives "100".
        const double languageMaximum = vb::Val(resultText(h.m[1], QStringLiteral("0"))) + vb::Val(resultText(h.m[2], QStringLiteral("0")));
        h.m[3] = vb::CStr(languageMaximum);

        const QString comb = first.at(cComb).toString();
        int column = 4;
        double coreMaximum = 0;
        // Each core subject takes one column from 4 on, and two with a practical. Two practical
        // subjects and then two without one fill 4-5, 6-7, 8 and 9, with Total at 10, Grand Total
        // at 11 and Result at 12. Four practical subjects reach Result at 14.
        for (int p = 1; p <= 4; ++p) {
            const ResultMaximum m = maximumOf(comb.mid(2 * p - 2, 2));
            if (!m.found) {
                // A subject without maxima still takes one column, titled "No Entry", with no
                // maximum.
                h.sl[column] = QStringLiteral("No Entry");
            } else {
                h.m[column] = resultText(m.mx, QStringLiteral(" "));
                h.sl[column] = QStringLiteral("T") + kCrLf + m.ini;
                coreMaximum += vb::Val(h.m[column].toString());
                if (m.lab) {
                    ++column;
                    h.sl[column] = QStringLiteral("P") + kCrLf + m.ini;
                    h.m[column] = resultText(m.mxl, QStringLiteral(" "));
                    coreMaximum += vb::Val(resultText(m.mxl, QStringLiteral("0")));
                    // Counts the practical subjects of the first student only; the count ends in
                    // the caller's build state.
                    ++state.practicalCount;
                }
            }
            ++column;
        }
        h.sl[column] = en ? QStringLiteral("Total") : QString::fromLatin1(kTotalKn);
        h.sl[column + 1] = en ? QStringLiteral("Grand Total") : QString::fromLatin1(kGrandKn) + kCrLf + QString::fromLatin1(kMarksKn);
        h.sl[column + 2] = en ? QStringLiteral("Result") : QString::fromLatin1(kResultKn);
        // Both totals are stored as text through vb::CStr.
        h.m[column] = vb::CStr(coreMaximum);
        h.m[column + 1] = vb::CStr(languageMaximum + coreMaximum);
        return h;
    }

    ResultStudentRow studentRow(const QVariantList& s, int position) {
        ResultStudentRow row;
        const QVariant sid = s.at(cSid);
        const bool sms = mode_ == ResultSheetMode::Sms;
        row.no = position;
        // The identity columns depend on the mode: Report uses the father's name, sex with
        // category, and the register number; Sms uses the sid, phone and register number;
        // Statistics uses the category.
        switch (mode_) {
        case ResultSheetMode::Report:
            row.an = s.at(cFName);
            row.tn = s.at(cSex).toString() + QStringLiteral(",") + s.at(cCategory).toString();
            row.dO = s.at(cRegNo);
            break;
        case ResultSheetMode::Sms:
            row.an = sid;
            row.tn = s.at(cPhone);
            row.dO = s.at(cRegNo);
            break;
        case ResultSheetMode::Statistics:
            row.an = s.at(cCategory);
            break;
        }
        // In Statistics NM holds the sex letter. Otherwise it holds the name, proper-cased only in
        // English, and a Null name stays Null.
        if (mode_ == ResultSheetMode::Statistics) row.nm = s.at(cSex);
        else if (s.at(cName).isNull()) row.nm = QVariant();
        else row.nm = english() ? QVariant(ProperCase(s.at(cName).toString())) : s.at(cName);

        const ResultMarks marks = marksOf(sid);
        bool fail = false;

        // The two languages.
        const QString lang = s.at(cLang).toString();
        qint32 languageMaximum = 0;
        for (int k = 1; k <= 2; ++k) {
            // Binding order of language1_ and language2_: year, code, item, ma, the course for the
            // first language only, then year and sid for ownClasses.
            QVariantList values{app_.gAcademicYear, lang.mid(2 * k - 2, 2), choice_.item, ma_};
            if (k == 1) values << choice_.course;
            values << app_.gAcademicYear << sid;
            const ResultMaximum m = firstMaximum(k == 1 ? *language1_ : *language2_, values);
            // A language without a maximum counts 0 and skips the subject pass rule; a missing
            // mark is judged as "0".
            const qint32 mk = m.found ? WholeMark(resultText(m.mx, QStringLiteral("0"))) : 0;
            if (m.found && FailsPassRule(PassRule::LanguageSubject, WholeMark(marks.text(k, QStringLiteral("0"))), mk, true))
                fail = true;
            languageMaximum += mk;
            const QString text = marks.text(k, QString());
            // Sms writes, for example, "56/100"; a missing mark gives "/100".
            row.f[k] = sms ? text + QStringLiteral("/") + resultNumber(mk) : text;
        }
        const QString l1 = marks.text(1, QString()), l2 = marks.text(2, QString());
        // F3 is filled only when both language marks exist, but the group rule below uses the
        // total either way.
        const qint32 languageTotal = WholeMark(vb::Val(l1) + vb::Val(l2));
        if (!l1.isEmpty() && !l2.isEmpty()) row.f[3] = resultNumber(languageTotal);
        if (FailsPassRule(PassRule::LanguageGroup, languageTotal, languageMaximum, false)) fail = true;

        // The four core subjects in the order of the combination.
        const QString comb = s.at(cComb).toString();
        int column = 4;
        qint32 coreTotal = 0, coreMaximum = 0;
        for (int p = 1; p <= 4; ++p) {
            const ResultMaximum m =
                firstMaximum(*core_, {app_.gAcademicYear, comb.mid(2 * p - 2, 2), choice_.item, ma_, app_.gAcademicYear, sid});
            // Theory of combination position p is stored in s3 to s6, and its practical in s13 to
            // s16.
            const QString theory = marks.text(p + 2, QString());
            const QString practical = marks.text(p + 12, QString());
            qint32 o = WholeMark(theory);
            qint32 mx = 0;
            // The theory column is always written, even without maxima. The practical column
            // appears only for a found subject with a practical part.
            if (!sms) {
                row.f[column++] = theory;
                if (m.found) {
                    mx = WholeMark(resultText(m.mx, QStringLiteral("0")));
                    if (FailsPassRule(PassRule::CoreTheory, o, mx, true)) fail = true;
                    if (m.lab) {
                        // From here on o and mx cover theory plus practical. For example, theory
                        // 62 and practical 28 against maxima 70 and 30 are judged as 90 of 100.
                        o = WholeMark(o + vb::Val(practical));
                        mx = WholeMark(mx + vb::Val(resultText(m.mxl, QStringLiteral("0"))));
                        if (FailsPassRule(PassRule::CorePractical, o, mx, true)) fail = true;
                        row.f[column++] = practical;
                    }
                    coreTotal += o;
                    coreMaximum += mx;
                }
            } else {
                if (m.found) {
                    mx = WholeMark(resultText(m.mx, QStringLiteral("0")));
                    if (m.lab) {
                        // Sms checks the theory on its own only for practical subjects, then shows
                        // one combined "o/mx" column. A subject without a practical is judged only
                        // by the CoreZero rule.
                        if (FailsPassRule(PassRule::SmsTheory, o, mx, true)) fail = true;
                        o = WholeMark(o + vb::Val(practical));
                        mx = WholeMark(mx + vb::Val(resultText(m.mxl, QStringLiteral("0"))));
                    }
                    coreTotal += o;
                    coreMaximum += mx;
                }
                // For example "90/100"; a subject without maxima shows its theory over 0.
                row.f[column++] = resultNumber(o) + QStringLiteral("/") + resultNumber(mx);
            }
            if (FailsPassRule(PassRule::CoreZero, o, mx, m.found)) fail = true;
        }
        if (FailsPassRule(PassRule::CoreGroup, coreTotal, coreMaximum, false)) fail = true;

        const qint32 grandTotal = languageTotal + coreTotal;
        const qint32 grandMaximum = languageMaximum + coreMaximum;
        // The last three columns follow the core subjects: core total, grand total and the verdict
        // word.
        row.f[column] = resultNumber(coreTotal);
        row.f[column + 1] = sms ? resultNumber(grandTotal) + QStringLiteral("/") + resultNumber(grandMaximum)
                                : resultNumber(grandTotal);
        row.f[column + 2] = ResultWord(!fail, english());
        // Statistics also keeps the English verdict in DO, whatever the sheet's language.
        if (mode_ == ResultSheetMode::Statistics) row.dO = ResultWord(!fail, true);
        return row;
    }

    // The header goes to tmprp3 with RF 1: T1 to T5, SL1 to SL14, and M1 to M13 only.
    void writeHeader(const ResultHeaderRow& h) {
        QString cols = QStringLiteral("RF, T1, T2, T3, T4, T5");
        QString marks = QStringLiteral("1, ?, ?, ?, ?, ?");
        QVariantList values{h.t[1], h.t[2], h.t[3], h.t[4], h.t[5]};
        for (int n = 1; n <= kResultColumns; ++n) {
            cols += QStringLiteral(", SL%1").arg(n);
            marks += QStringLiteral(", ?");
            values << h.sl[n];
        }
        for (int n = 1; n < kResultColumns; ++n) {
            cols += QStringLiteral(", M%1").arg(n);
            marks += QStringLiteral(", ?");
            values << h.m[n];
        }
        db_.exec(QStringLiteral("INSERT INTO tmprp3 (%1) VALUES (%2)").arg(cols, marks), values);
    }

    void writeRows(const QVector<ResultStudentRow>& rows) {
        QString cols = QStringLiteral("RF, NO, NM, AN, TN, DO");
        QString marks = QStringLiteral("1, ?, ?, ?, ?, ?");
        for (int n = 1; n <= kResultColumns; ++n) {
            cols += QStringLiteral(", F%1").arg(n);
            marks += QStringLiteral(", ?");
        }
        // One prepared insert serves every row, and every row gets RF 1.
        db::Statement insert = db_.prepare(QStringLiteral("INSERT INTO tmprp1 (%1) VALUES (%2)").arg(cols, marks));
        for (const ResultStudentRow& r : rows) {
            QVariantList values{r.no, r.nm, r.an, r.tn, r.dO};
            for (int n = 1; n <= kResultColumns; ++n) values << r.f[n];
            insert.reset();
            insert.bindAll(values);
            insert.run();
        }
    }

    AppState& app_;
    db::Database& db_;
    const MarksChoice& choice_;
    ResultSheetMode mode_;
    int ma_;
    // The lookups of every student, prepared once.
    std::optional<db::Statement> language1_, language2_, core_, marks_;
};

}  // namespace

// In the window's Report mode, a build that finds no students goes back silently, and failures are
// titled with the result sheet caption.
MarksMode ResultSheetMarksMode() {
    MarksMode mode;
    mode.build = [](AppState& app, const MarksChoice& choice, MarksBuildState& state, const MarksProgress& progress) {
        return BuildResultSheet(app, choice, ResultSheetMode::Report, state, progress);
    };
    mode.onNothingBuilt = OnNothingBuilt::BackSilently;
    mode.failureTitle = kResultSheetCaption;
    return mode;
}

QString ResultWord(bool pass, bool english) {
    if (english) return pass ? QStringLiteral("Pass") : QStringLiteral("Fail");
    return QString::fromLatin1(pass ? kResultPassKn : kResultFailKn);
}

// Any item outside 1 to 7 gives the empty text instead of indexing the table.
QString KannadaExamName(int item) {
    if (item < 1 || item > 7) return QString();
    return QString::fromLatin1(kExamNamesKn[item - 1]);
}

// Returns false only when no student was listed; database failures pass through to the caller.
bool BuildResultSheet(AppState& app, const MarksChoice& choice, ResultSheetMode mode, MarksBuildState& state,
                      const MarksProgress& progress) {
    ResultSheetBuilder builder(app, choice, mode);
    return builder.run(state, progress);
}

}  // namespace exams

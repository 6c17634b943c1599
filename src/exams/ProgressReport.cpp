/*
 * Builds the progress cards of one class and examination: a header row per student in tmprp2 and a
 * detail row in tmprp3, both keyed by the student's sid in RF. ProgressReportBuilder first reads
 * the class's students, then each student's first iao mark row. Students without a mark row are
 * collected as left out. The rest go through card, which fetches the subject maxima (cached per
 * code), judges the card with JudgeProgressCard and ProgressCardResult, and assembles both rows.
 * All reads and the final rewrite of both tables run in one transaction, and the tables are
 * emptied only after every card is computed. The free functions hold the grading arithmetic apart
 * from any database access.
 */
#include "exams/ProgressReport.h"

#include "common/AppState.h"
#include "common/MarkHelpers.h"
#include "common/NameHelpers.h"
#include "common/NumberWords.h"
#include "common/PictureFiles.h"
#include "exams/MarksLists.h"
#include "exams/PassRules.h"
#include "exams/ResultSheet.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"

#include <QHash>

namespace exams {

namespace {

// Kannada texts in the Nudi font's encoding, one byte per character.
const char* const kProgressFirstYearKn =
    "\xA6\x2E\x41\x69\xC0\xC4\xC4\x2E\xB9\x2E\x20\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xAA\xC0\xB5\xC0\xF0\x7A\xC0\x20";
// Like the first-year text, these bytes are read with fromLatin1 in ProgressTitle, so each byte
// becomes one character.
const char* const kProgressSecondYearKn =
    "\xA6\x2E\x41\x69\xC0\xC4\xC4\x2E\xB9\x2E\x20\xA2\xE9\x77\xC3\x41\x69\xC0\xC4\x20\xAA\xC0\xB5\xC0\xF0\x7A\xC0\x20";
const char* const kProgressExamKn = "\x20\xA5\xC0\x6A\xC3\x50\xC9\xEB\x20\x28";

QString progressNumber(qint32 value) { return QString::number(value); }

QString progressText(const QVariant& value) { return db::FieldText(value, QString(), QString()); }

// The columns of the student list.
enum { pSid, pRegNo, pName, pFather, pLang, pComb, pMother, pAdmitYear, pEnglishName };

// The two rows of one card are kept in memory until every card is judged, so the tables are
// written only at the end.
struct ProgressRows {
    QVariantList header;  // tmprp2: RF, T1..T5, SL10, M1..M8
    QVariantList detail;  // tmprp3: RF, T1..T5, SL1..SL4, SL11..SL16, M1..M8, F1..F6
};

}  // namespace

// None gives the empty text. card writes Null for a None verdict and does not call this function
// for it.
QString VerdictText(SubjectVerdict verdict) {
    switch (verdict) {
    case SubjectVerdict::Ex: return QStringLiteral("Ex");
    case SubjectVerdict::Fail: return QStringLiteral("Fail");
    case SubjectVerdict::None: break;
    }
    return QString();
}

// The cases are checked in order: no maximum gives no verdict, a zero mark fails, below 0.3 of the
// maximum fails, and from 0.3 up to below 0.35 gives Ex. With maximum 100, a mark of 29 is Fail,
// 30 and 34 are Ex, and 35 is None.
SubjectVerdict ProgressSubjectVerdict(qint32 mark, qint32 maximum) {
    if (maximum == 0) return SubjectVerdict::None;
    if (mark == 0) return SubjectVerdict::Fail;
    const double ratio = static_cast<double>(mark) / static_cast<double>(maximum);
    if (ratio < 0.3) return SubjectVerdict::Fail;
    if (ratio < 0.35) return SubjectVerdict::Ex;
    return SubjectVerdict::None;
}

QString PracticalMarkText(qint32 theory, double practical, bool apart) {
    // The sum keeps any fraction of the practical. For example, theory 45 with practical 28.5
    // gives "73.5".
    const QString sum = vb::CStr(theory + practical);
    if (!apart) return sum;
    // When apart, both parts are padded to two digits and the practical is made whole, while the
    // sum keeps its fraction. For example, 45 and 8 give "45+08=53", and 45 and 28.5 give
    // "45+28=73.5".
    return QStringLiteral("%1+%2=%3").arg(theory, 2, 10, QChar(u'0')).arg(WholeMark(practical), 2, 10, QChar(u'0')).arg(sum);
}

// Computes the percentage of part in whole with integer arithmetic, rounding half to even at the
// given number of decimals. whole must not be 0; ProgressCardResult calls it only when the total
// maximum is positive. Example with one decimal: 457 of 600 gives numerator 457000, quotient 761
// and remainder 400. Twice the remainder, 800, exceeds 600, so the quotient becomes 762 and the
// result is 76.2.
double PercentHalfEven(qint64 part, qint64 whole, int decimals) {
    qint64 scale = 100;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    // A negative whole is folded into the part, so only the part's sign can be negative.
    if (whole < 0) part = -part, whole = -whole;
    const qint64 numerator = part * scale;
    qint64 quotient = numerator / whole;
    qint64 remainder = numerator % whole;
    if (remainder < 0) remainder += whole, --quotient;  // floor for a negative part
    const qint64 twice = 2 * remainder;
    // An exact half rounds up only when the quotient is odd. For example, 1 of 8 with no decimals
    // gives quotient 12 and twice the remainder equal to 8, so the result stays 12.
    if (twice > whole || (twice == whole && (quotient % 2 != 0))) ++quotient;
    double value = static_cast<double>(quotient);
    for (int d = 0; d < decimals; ++d) value /= 10.0;
    return value;
}

ProgressJudgement JudgeProgressCard(const ProgressMarks& marks, const std::array<ProgressMaximum, 6>& maxima,
                                    bool practicalsApart) {
    ProgressJudgement card;
    // judge clears groupPassed on a Fail. It writes a Fail onto the card always, but an Ex only
    // when exWritten is true.
    auto judge = [&card](int index, qint32 mark, qint32 maximum, bool exWritten, bool& groupPassed) {
        const SubjectVerdict v = ProgressSubjectVerdict(mark, maximum);
        if (v == SubjectVerdict::Fail) groupPassed = false;
        if (v == SubjectVerdict::Fail || (v == SubjectVerdict::Ex && exWritten)) card.verdict[index] = v;
    };
    // Once a group has failed, every Ex in its index range becomes Fail.
    auto upgrade = [&card](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (card.verdict[i] == SubjectVerdict::Ex) card.verdict[i] = SubjectVerdict::Fail;
    };

    // The two languages: the stored texts shown unchanged, both added into the language total.
    for (int j = 0; j < 2; ++j) {
        const ProgressMaximum& m = maxima[j];
        card.markText[j] = marks.subjects[j];
        card.hasMaximum[j] = m.found;
        // A language without a maximum row keeps maximum 0, no title and no verdict. Its mark
        // still counts in the language total below.
        if (!m.found) continue;
        card.maximum[j] = WholeMark(m.mx);
        judge(j, WholeMark(marks.subjects[j]), card.maximum[j], true, card.languagesPassed);
        card.title[j] = m.title;
    }
    card.languageMaximum = card.maximum[0] + card.maximum[1];
    // The two texts are added as numbers before the sum is made whole. For example, 44.5 and 30.5
    // give 75, whereas making each whole first would give 74.
    card.languageTotal = WholeMark(vb::Val(marks.subjects[0]) + vb::Val(marks.subjects[1]));
    // Under the group rule, a total below 0.35 of the combined maximum fails both languages. For
    // example, 69 of 200 (0.345) fails. With no maxima there is no ratio test.
    if (card.languageMaximum != 0 &&
        static_cast<double>(card.languageTotal) / static_cast<double>(card.languageMaximum) < 0.35)
        card.languagesPassed = false;
    // This runs after both languages are judged, so an Ex on either one turns into Fail when the
    // group failed.
    if (!card.languagesPassed) upgrade(0, 1);

    // The four core subjects.
    for (int n = 2; n < 6; ++n) {
        const ProgressMaximum& m = maxima[n];
        const QString& theoryText = marks.subjects[n];
        const qint32 theory = WholeMark(theoryText);
        // The shown text defaults to the whole theory mark, so a stored 44.5 shows as 44.
        QString text = progressNumber(theory);
        card.hasMaximum[n] = m.found;
        if (m.found) {
            qint32 mark = theory;
            qint32 maximum = WholeMark(m.mx);
            // A practical subject is told "Ex" only on theory and practical together.
            judge(n, theory, maximum, !m.lab, card.corePassed);
            // For a practical subject, a theory Fail can be overwritten by a combined Ex in the
            // second judge. That Fail has already cleared corePassed, though, so the upgrade below
            // turns the Ex back into Fail.
            if (m.lab) {
                // Practical marks are indexed by core position: 0 to 3 for subjects 2 to 5.
                const double practical = vb::Val(marks.practicals[n - 2]);
                if (practicalsApart) card.practicalShownApart = true;
                text = PracticalMarkText(theory, practical, practicalsApart);
                // The combined mark and maximum replace the theory figures in the core totals and
                // in the shown maximum.
                mark = WholeMark(theory + practical);
                maximum = WholeMark(maximum + vb::Val(m.mxl));
                judge(n, mark, maximum, true, card.corePassed);
            }
            // Only subjects with a maximum row add to the core totals.
            card.coreTotal += mark;
            card.coreMaximum += maximum;
            card.maximum[n] = maximum;
            card.title[n] = m.title;
        }
        // Any stored theory text containing "ab", in any letter case, is shown as Ab. This
        // overrides a practical sum too. The judging above has already used the text's leading
        // number, which is 0 for Ab.
        if (theoryText.contains(QStringLiteral("ab"), Qt::CaseInsensitive)) text = QStringLiteral("Ab");
        card.markText[n] = text;
    }
    // This is the same 0.35 group test as for the languages, applied to the core totals.
    if (card.coreMaximum != 0 && static_cast<double>(card.coreTotal) / static_cast<double>(card.coreMaximum) < 0.35)
        card.corePassed = false;
    if (!card.corePassed) upgrade(2, 5);
    return card;
}

ProgressResult ProgressCardResult(const ProgressJudgement& card, const QString& lastCoreText, bool english) {
    ProgressResult r;
    const qint32 total = card.totalMark();
    // Without a positive total maximum, the result, class and percentage stay unset (written as
    // Null), and only the words are filled.
    if (card.totalMaximum() > 0) {
        const double percentage = PercentHalfEven(total, card.totalMaximum(), 1);
        if (card.languagesPassed && card.corePassed) {
            r.result = ResultWord(true, english);
            // ResultClass receives the percentage and whether the card is in Kannada.
            r.resultClass = ResultClass(percentage, !english);
        } else {
            // On an English fail card the result reads Absent when the stored text of the last
            // core subject is exactly "Ab". Any other text, including "ab", gives Fail.
            if (english) r.result = lastCoreText == u"Ab" ? QStringLiteral("Absent") : QStringLiteral("Fail");
            else r.result = ResultWord(false, false);
            r.resultClass = QStringLiteral("-");
        }
        // The percentage carries one decimal, as in "76.2 %".
        r.percentage = vb::CStr(percentage) + QStringLiteral(" %");
    }
    // The total is written in words whatever the result, even when no maximum was found.
    r.words = english ? NumberInWords(total, false) : KannadaNumberWords(vb::CInt(total));
    return r;
}

QString ProgressTitle(const MarksChoice& choice, const QString& academicYear) {
    // First year is told by a class code whose leading number is 1, such as "1A". Any other code
    // is treated as second year.
    const bool firstYear = vb::Val(choice.classCode) == 1;
    if (choice.english)
        return (firstYear ? QStringLiteral("First PUC ") : QStringLiteral("Second PUC ")) + choice.itemText +
               QStringLiteral(" (") + academicYear + QStringLiteral(")");
    // The Kannada title joins the fixed byte texts with KannadaExamName of the item and closes
    // with the year in parentheses.
    return QString::fromLatin1(firstYear ? kProgressFirstYearKn : kProgressSecondYearKn) + KannadaExamName(choice.item) +
           QString::fromLatin1(kProgressExamKn) + academicYear + QStringLiteral(")");
}

QString ProgressLeftOutMessage(const QVector<ProgressLeftOut>& leftOut) {
    if (leftOut.isEmpty()) return QString();
    QString text = QStringLiteral("These students have no marks for the examination and were left out of the report:");
    // Each left-out student gets one line: the register number, two spaces, then the English name.
    for (const ProgressLeftOut& s : leftOut) text += QStringLiteral("\n") + s.regNo + QStringLiteral("  ") + s.name;
    return text;
}

namespace {

class ProgressReportBuilder {
public:
    ProgressReportBuilder(AppState& app, const MarksChoice& choice)
        : app_(app), db_(app.db()), choice_(choice), ma_(static_cast<int>(app.gMarksMode)) {}

    ProgressReportBuilt run(MarksBuildState& state, const MarksProgress& progress) {
        ProgressReportBuilt built;
        // The pass reads inside one transaction, so that its look-ups do not each take the file's
        // lock again; the cards are written in it at the end.
        db::Transaction tx(db_);
        // All students are read before any marks, so the progress total is known from the start.
        const QVector<QVariantList> students = studentList();
        const int total = static_cast<int>(students.size());
        if (progress) progress(0, total);

        // When a student has several iao rows for the same examination, only the first by id is
        // used.
        db::Statement marks = db_.prepare(QStringLiteral(
            "SELECT s1, s2, s3, s4, s5, s6, s13, s14, s15, s16 FROM iao"
            " WHERE AccYear=? AND cClass=? AND Item=? AND StudentID=? AND ma=? ORDER BY id LIMIT 1"));
        // The maxima statement is prepared here, inside the transaction, and kept in an optional
        // for maximumOf. maximumOf dereferences it, so it must not run before this line.
        maxima_.emplace(db_.prepare(QStringLiteral(
            "SELECT Subjects.Title, Subjects.Lab, Subjects.Ini, iam.mx, iam.mxl"
            " FROM iam INNER JOIN Subjects ON iam.SubCode = Subjects.Code"
            " WHERE iam.cClass=? AND iam.AccYear=? AND iam.Course=? AND Subjects.Code=? AND iam.Item=? AND iam.ma=?"
            " ORDER BY iam.id LIMIT 1")));

        const QVariantList common = commonHeader();
        QVector<ProgressRows> rows;
        rows.reserve(total);
        for (int i = 0; i < total; ++i) {
            const QVariantList& s = students.at(i);
            marks.reset();
            marks.bindAll({app_.gAcademicYear, choice_.classCode, choice_.item, s.at(pSid), ma_});
            // A student without a marks row gets no card, but is listed by register number and
            // English name.
            if (!marks.step()) {
                built.leftOut.append({progressText(s.at(pRegNo)), progressText(s.at(pEnglishName))});
            } else {
                ProgressMarks m;
                // Columns s1..s6 fill the six subjects, and s13..s16 fill the four practicals.
                for (int c = 0; c < 6; ++c) m.subjects[c] = progressText(marks.value(c));
                for (int c = 0; c < 4; ++c) m.practicals[c] = progressText(marks.value(6 + c));
                rows.append(card(s, m, common, state));
            }
            marks.reset();
            if (progress) progress(i + 1, total);
        }
        // The marks query is left in app.gSQL, replacing the student query that studentList stored
        // there.
        app_.gSQL = marks.sql();

        // The old rows are deleted only after every card has been computed, inside the same
        // transaction as the new inserts.
        db_.exec(QStringLiteral("DELETE FROM tmprp2"));
        db_.exec(QStringLiteral("DELETE FROM tmprp3"));
        writeRows(rows);
        tx.commit();
        built.cards = static_cast<int>(rows.size());
        // The left-out message is shown after the commit, so the cards are already written even
        // when some students were left out.
        if (!built.leftOut.isEmpty())
            ui::inform(ProgressLeftOutMessage(built.leftOut), kProgressReportCaption);
        return built;
    }

private:
    QVector<QVariantList> studentList() {
        const bool en = choice_.english;
        // English cards take Name, fName and mName. Other cards take Hesaru, Tande and Taayi in
        // the same column positions, so the p* indexes hold for both.
        QString sql = en ? QStringLiteral("SELECT Students.sid, Students.RegNo, Students.Name, Students.fName, Students.Lang, "
                                          "Students.Comb, Students.mName, ")
                         : QStringLiteral("SELECT Students.sid, Students.RegNo, Students.Hesaru, Students.Tande, Students.Lang, "
                                          "Students.Comb, Students.Taayi, ");
        // The admission year is the first four characters of AdmitDate read as an integer. The
        // English Name is always selected last, for the left-out list.
        sql += QStringLiteral(
            "CAST(substr(Students.AdmitDate, 1, 4) AS INTEGER) AS ay, Students.Name"
            " FROM Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID"
            " WHERE KeyList.AcYear=? AND Students.Core=? AND KeyList.cClass=?");
        QVariantList values{app_.gAcademicYear, choice_.course, choice_.classCode};
        // For item 7, only KeyList rows whose Status is "S" followed by the academic year are
        // kept.
        if (choice_.item == 7) {
            sql += QStringLiteral(" AND KeyList.Status=?");
            values << QStringLiteral("S") + app_.gAcademicYear;
        }
        sql += QStringLiteral(" ORDER BY Students.RegNo");
        app_.gSQL = sql;
        db::Statement st = db_.prepare(sql);
        st.bindAll(values);
        QVector<QVariantList> out;
        while (st.step()) {
            QVariantList r;
            // Rows are copied column by column, so they outlive the statement; their order follows
            // the p* enum.
            for (int c = 0; c < st.columnCount(); ++c) r << st.value(c);
            out << r;
        }
        return out;
    }

    // The header columns that every card shares: T1..T5 and SL10.
    QVariantList commonHeader() const {
        const bool en = choice_.english;
        // The six values are the college name with place, the address, the title, a fixed "-", the
        // course name, and the place. Each is in English or Kannada by the choice.
        return {en ? app_.gCollegeName + QStringLiteral(", ") + app_.gCollegePlace
                   : app_.gCollegeNameK + QStringLiteral(", ") + app_.gCollegePlaceK,
                en ? app_.gCollegeAddress : app_.gCollegeAddressK,
                ProgressTitle(choice_, app_.gAcademicYear),
                QStringLiteral("-"),
                en ? choice_.courseName : StreamNameKannada(choice_.courseName),
                en ? app_.gCollegePlace : app_.gCollegePlaceK};
    }

    // The maxima row of a subject code; the same for every student of the class.
    const ProgressMaximum& maximumOf(const QString& code) {
        // Results are cached per code, misses included, so each code costs at most one query per
        // build. This holds because class, year, course, item and ma are fixed for the builder.
        auto it = maximaByCode_.constFind(code);
        if (it != maximaByCode_.constEnd()) return *it;
        db::Statement& st = *maxima_;
        st.reset();
        st.bindAll({choice_.classCode, app_.gAcademicYear, choice_.course, code, choice_.item, ma_});
        ProgressMaximum m;
        if (st.step()) {
            m.found = true;
            m.title = progressText(st.value(0));
            // The Lab value goes through SubjectLabFlag, so a stored "True" counts as set.
            m.lab = SubjectLabFlag(st.value(1));
            m.mx = db::FieldText(st.value(3), QString(), QStringLiteral("0"));
            m.mxl = db::FieldText(st.value(4), QString(), QStringLiteral("0"));
        }
        st.reset();
        // The returned reference points into the hash and stays valid only until the next insert.
        // card therefore copies each maximum into its own array before asking for another.
        return *maximaByCode_.insert(code, m);
    }

    ProgressRows card(const QVariantList& s, const ProgressMarks& marks, const QVariantList& common, MarksBuildState& state) {
        const QString lang = progressText(s.at(pLang));
        const QString comb = progressText(s.at(pComb));
        std::array<ProgressMaximum, 6> maxima;
        // Codes are taken two characters at a time: Lang gives the two languages and Comb the four
        // core subjects. A short text gives empty codes, whose maxima are not found.
        for (int j = 0; j < 2; ++j) maxima[j] = maximumOf(lang.mid(2 * j, 2));
        for (int n = 2; n < 6; ++n) maxima[n] = maximumOf(comb.mid(2 * (n - 2), 2));
        const ProgressJudgement j = JudgeProgressCard(marks, maxima, choice_.practicalsApart);
        // A single card with a practical shown apart is enough to set the build state. That state
        // picks the "p.rpt" progress template.
        if (j.practicalShownApart) state.practicalApart = true;
        const ProgressResult r = ProgressCardResult(j, marks.subjects[5], choice_.english);

        // RF is the student's sid, which ties the header and detail rows of one card together.
        const QVariant rf = s.at(pSid).toLongLong();
        // An unset result, class or percentage is written as Null.
        auto optional = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
        ProgressRows rows;
        // The header has fifteen values for the fifteen header columns: RF, the six shared values,
        // the six subject maxima in M1..M6, then the total maximum in M7 and the core maximum in
        // M8.
        rows.header << rf << common;
        for (int n = 0; n < 6; ++n) rows.header << progressNumber(j.maximum[n]);
        rows.header << progressNumber(j.totalMaximum()) << progressNumber(j.coreMaximum);

        // The detail has thirty values in column order: RF, then name, register number, result,
        // class and percentage in T1..T5. Next come words, mother, father and photo key in
        // SL1..SL4, titles in SL11..SL16, marks in M1..M6, totals in M7 and M8, and verdicts in
        // F1..F6.
        rows.detail << rf << s.at(pName) << s.at(pRegNo) << optional(r.result) << optional(r.resultClass)
                    << optional(r.percentage);
        rows.detail << r.words << s.at(pMother) << s.at(pFather) << photoKey(s);
        for (int n = 0; n < 6; ++n) rows.detail << (j.hasMaximum[n] ? QVariant(j.title[n]) : QVariant());
        for (int n = 0; n < 6; ++n) rows.detail << j.markText[n];
        rows.detail << progressNumber(j.totalMark()) << progressNumber(j.coreTotal);
        for (int n = 0; n < 6; ++n)
            rows.detail << (j.verdict[n] == SubjectVerdict::None ? QVariant() : QVariant(VerdictText(j.verdict[n])));
        return rows;
    }

    // "<admission year>\<sid>" when the photo file is there (any letter case), else Null.
    QVariant photoKey(const QVariantList& s) {
        const QVariant year = s.at(pAdmitYear);
        // A missing or non-positive admission year gives no photo key.
        if (year.isNull() || year.toInt() <= 0) return QVariant();
        const QString sid = QString::number(s.at(pSid).toLongLong());
        const QString folder = pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, year.toInt());
        // The photo is looked for in the admission year's folder; an empty answer from the finder
        // means no photo.
        if (photos_.find(folder, pictures::PhotoFileName(s.at(pSid).toLongLong())).isEmpty()) return QVariant();
        return QString::number(year.toInt()) + QStringLiteral("\\") + sid;
    }

    void writeRows(const QVector<ProgressRows>& rows) {
        QString headerColumns = QStringLiteral("RF, T1, T2, T3, T4, T5, SL10");
        for (int n = 1; n <= 8; ++n) headerColumns += QStringLiteral(", M%1").arg(n);
        QString detailColumns = QStringLiteral("RF, T1, T2, T3, T4, T5, SL1, SL2, SL3, SL4");
        for (int n = 11; n <= 16; ++n) detailColumns += QStringLiteral(", SL%1").arg(n);
        for (int n = 1; n <= 8; ++n) detailColumns += QStringLiteral(", M%1").arg(n);
        for (int n = 1; n <= 6; ++n) detailColumns += QStringLiteral(", F%1").arg(n);
        auto insert = [this](const QString& table, const QString& columns) {
            // There is one placeholder per column, counted as commas plus one, so each statement
            // matches the column list built above.
            const int count = static_cast<int>(columns.count(u',')) + 1;
            QStringList marks;
            for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
            return db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(u',')));
        };
        db::Statement header = insert(QStringLiteral("tmprp2"), headerColumns);
        db::Statement detail = insert(QStringLiteral("tmprp3"), detailColumns);
        // Each card's header and detail rows are inserted as a pair, in the order the cards were
        // built.
        for (const ProgressRows& r : rows) {
            header.reset();
            header.bindAll(r.header);
            header.run();
            detail.reset();
            detail.bindAll(r.detail);
            detail.run();
        }
    }

    AppState& app_;
    db::Database& db_;
    const MarksChoice& choice_;
    int ma_;
    std::optional<db::Statement> maxima_;
    QHash<QString, ProgressMaximum> maximaByCode_;
    pictures::PictureFinder photos_;
};

}  // namespace

ProgressReportBuilt BuildProgressReport(AppState& app, const MarksChoice& choice, MarksBuildState& state,
                                        const MarksProgress& progress) {
    ProgressReportBuilder builder(app, choice);
    // A fresh builder is made for each call, so the maxima cache and photo finder never carry over
    // between builds.
    return builder.run(state, progress);
}

MarksMode ProgressReportMarksMode() {
    MarksMode mode;
    mode.build = [](AppState& app, const MarksChoice& choice, MarksBuildState& state, const MarksProgress& progress) {
        // Only a positive card count reports success. With no cards, OpenAnyway still opens the
        // template over the tables as this build left them.
        return BuildProgressReport(app, choice, state, progress).cards > 0;
    };
    mode.onNothingBuilt = OnNothingBuilt::OpenAnyway;
    // A failed build is reported under the progress report's caption rather than the window's
    // title.
    mode.failureTitle = kProgressReportCaption;
    return mode;
}

}  // namespace exams

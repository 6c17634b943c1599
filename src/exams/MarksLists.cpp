/*
 * Fills the marks-list work tables: tmprp2 gets one header row per group (college, titles, column
 * heads, maxima), and tmprp1 gets the student rows with up to ten mark columns each.
 * BuildExamMarksList walks the chosen class, or every listed class, and writes one group per class
 * that has rows. BuildSubjectMarksList does the same per subject, with one column per examination
 * item. Both empty the two tables and write inside one transaction, numbering groups 1, 2, … in RF
 * so that each header pairs with its rows. Subject initials and lab flags come from a per-build
 * cache of Subjects, and maxima come from iam.
 */
#include "exams/MarksLists.h"

#include "common/AppState.h"
#include "common/MarkHelpers.h"
#include "common/NameHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"

#include <QHash>
#include <QVariantList>

namespace exams {

namespace {

// The student and header columns the marks lists write.
constexpr int kMarksColumns = 10;

// Each source row is one iao row of the student's key-list year and class, so a student yields one
// row per examination item and marks mode that the WHERE clause leaves open.
const QString kMarksSourceJoin = QStringLiteral(
    " FROM (KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid) INNER JOIN iao ON "
    "(KeyList.AcYear = iao.AccYear) AND (KeyList.cClass = iao.cClass) AND (KeyList.StudentID = iao.StudentID)");

struct MarksSubject {
    QString ini;
    bool lab = false;
};

// The catalogue entry of a subject code, looked up once per build.
class MarksCatalogue {
public:
    explicit MarksCatalogue(db::Database& db)
        : lookup_(db.prepare(QStringLiteral("SELECT Ini, Lab FROM Subjects WHERE Code=?"))) {}

    // Each new code costs one Subjects query per catalogue, and later calls answer from the hash.
    // The reference points into the hash, so callers use it before another new code is inserted. A
    // code not in Subjects throws MarksBuildError rather than giving an empty entry.
    const MarksSubject& subject(const QString& code) {
        auto it = known_.constFind(code);
        if (it != known_.constEnd()) return *it;
        lookup_.reset();
        lookup_.bind(1, code);
        if (!lookup_.step())
            throw MarksBuildError(QStringLiteral("The subject code \"%1\" is not in the subject catalogue.").arg(code));
        MarksSubject s{lookup_.text(0), SubjectLabFlag(lookup_.value(1))};
        return *known_.insert(code, s);
    }

private:
    db::Statement lookup_;
    QHash<QString, MarksSubject> known_;
};

QString marksCourseName(db::Database& db, int course) {
    db::Statement st = db.prepare(QStringLiteral("SELECT Course FROM Schemes WHERE SCH=?"));
    st.bind(1, course);
    if (!st.step()) throw MarksBuildError(QStringLiteral("The course %1 is not in the course list.").arg(course));
    return st.text(0);
}

// The maximum row (MX, MXL) of a subject of the class in the examination, null values when none.
QPair<QVariant, QVariant> marksMaximum(AppState& app, const QString& classCode, const QString& code, int course, int item) {
    // The join with KeyList only requires the class to have key-list rows in the year, and LIMIT 1
    // keeps one match however many students join. gMarksMode is bound as its int value to compare
    // with iam.ma.
    db::Statement st = app.db().prepare(QStringLiteral(
        "SELECT iam.mx, iam.mxl FROM iam INNER JOIN KeyList ON (iam.AccYear = KeyList.AcYear) AND "
        "(iam.cClass = KeyList.cClass) WHERE KeyList.AcYear=? AND KeyList.cClass=? AND iam.SubCode=? AND "
        "iam.Course=? AND iam.ma=? AND iam.item=? LIMIT 1"));
    st.bindAll({app.gAcademicYear, classCode, code, course, static_cast<int>(app.gMarksMode), item});
    if (!st.step()) return {};
    return {st.value(0), st.value(1)};
}

QString marksMaxText(const QVariant& v) { return db::FieldText(v, QString(), QString()); }

// Appends rows to tmprp1 (RF, NO, NM, TN, AN, F1..F10).
class MarksRowWriter {
public:
    explicit MarksRowWriter(db::Database& db) : insert_(db.prepare(sql())) {}
    void write(int group, const QVariant& no, const QVariant& name, const QString& phone, const QVariant& sid,
               const QVariantList& marks) {
        insert_.reset();
        QVariantList values{group, no, name, phone, sid};
        // marks.value(n) gives a null QVariant past the list's end. A shorter list therefore
        // leaves the remaining F columns null, and marks past the tenth are dropped.
        for (int n = 0; n < kMarksColumns; ++n) values << marks.value(n);
        insert_.bindAll(values);
        insert_.run();
    }

private:
    // Builds "INSERT INTO tmprp1 (RF, NO, NM, TN, AN, F1, …, F10)" with fifteen placeholders,
    // matching the five fixed values and ten marks that write binds.
    static QString sql() {
        QString cols = QStringLiteral("RF, NO, NM, TN, AN");
        QString marks = QStringLiteral("?, ?, ?, ?, ?");
        for (int n = 1; n <= kMarksColumns; ++n) {
            cols += QStringLiteral(", F%1").arg(n);
            marks += QStringLiteral(", ?");
        }
        return QStringLiteral("INSERT INTO tmprp1 (%1) VALUES (%2)").arg(cols, marks);
    }
    db::Statement insert_;
};

void emptyMarksTables(db::Database& db) {
    db.exec(QStringLiteral("DELETE FROM tmprp1"));
    db.exec(QStringLiteral("DELETE FROM tmprp2"));
}

// One class of the exam-wise list; false when it has no rows.
bool writeMarksClass(AppState& app, const MarksChoice& choice, const QString& classCode, bool withoutHeader,
                    int group, MarksBuildState& state, MarksCatalogue& catalogue, MarksRowWriter& rows,
                    const MarksProgress& progress) {
    // iao.* brings every mark column. The s1..s6 and s13..s16 columns are found by name below, so
    // the star's column order does not matter.
    QString sql = QStringLiteral(
                      "SELECT Students.sid, KeyList.RollNo, Students.Name, iao.*, Students.pPhone, Students.Lang, "
                      "Students.Comb") +
                  kMarksSourceJoin + QStringLiteral(" WHERE KeyList.AcYear=? AND iao.ma=?");
    QVariantList values{app.gAcademicYear, static_cast<int>(app.gMarksMode)};
    if (choice.item == 7) {
        // The supplementary examination: its candidates only.
        sql += QStringLiteral(" AND KeyList.Status=?");
        // Supplementary candidates carry a Status of "S" followed by the year, for example
        // "S2016-17".
        values << QStringLiteral("S") + app.gAcademicYear;
    }
    sql += QStringLiteral(" AND KeyList.cClass=? AND iao.Item=? AND Students.Core=? ORDER BY KeyList.RollNo");
    values << classCode << choice.item << choice.course;
    db::RecordSet source;
    source.open(app.db(), sql, values);
    // Progress is reported before the empty check, so a class without rows still reports 0 of 0.
    if (progress) progress(0, source.recordCount());
    if (source.recordCount() == 0) return false;
    // The header's subject codes are the Lang text followed by Comb of the record set's current
    // row, so the class's columns follow that one student's subjects.
    if (!withoutHeader)
        WriteMarksListHeader(app, choice, classCode, false,
                             db::FieldText(source, QStringLiteral("Lang"), QString()) +
                                 db::FieldText(source, QStringLiteral("Comb"), QString()),
                             choice.itemText, group, state);

    const int sidCol = source.fieldIndex(QStringLiteral("sid"));
    const int rollCol = source.fieldIndex(QStringLiteral("RollNo"));
    const int nameCol = source.fieldIndex(QStringLiteral("Name"));
    const int phoneCol = source.fieldIndex(QStringLiteral("pPhone"));
    const int combCol = source.fieldIndex(QStringLiteral("Comb"));
    // Indexed by the column number itself: s1 and s2 are the languages, s3..s6 the four core
    // subjects and s13..s16 their practical marks (n + 10). The other slots stay 0 and are never
    // read.
    int markCol[17] = {};
    for (int n : {1, 2, 3, 4, 5, 6, 13, 14, 15, 16}) markCol[n] = source.fieldIndex(QStringLiteral("s%1").arg(n));

    int done = 0;
    for (const QVariantList& r : source.rows()) {
        // ProperCase is applied only to a non-null name, so a null name stays null in NM.
        const QVariant name = r.at(nameCol).isNull() ? QVariant() : QVariant(ProperCase(r.at(nameCol).toString()));
        const QString phone = db::FieldText(r.at(phoneCol), QString(), QStringLiteral("-"));
        QVariantList marks;
        marks << db::FieldText(r.at(markCol[1]), QString(), QString()) << db::FieldText(r.at(markCol[2]), QString(), QString());
        // Together, theory and practical go to AddMarks with a null practical given as "0", so
        // each core subject fills one column: 2 + 4 = 6 marks.
        if (!choice.practicalsApart) {
            for (int n = 3; n <= 6; ++n)
                marks << AddMarks(r.at(markCol[n]), db::FieldText(r.at(markCol[n + 10]), QString(), QStringLiteral("0")));
        } else {
            // The student's own combination: a practical subject's practical marks follow its
            // theory marks, so later subjects move one column on.
            const QString comb = r.at(combCol).toString();
            // For example, comb "2122" with 21 a lab subject gives s1, s2, s3, s13, s4, s5, s6,
            // which is seven marks. Four lab subjects give ten, the most MarksRowWriter keeps.
            // Codes past the combination's end are empty and add no practical.
            for (int n = 3; n <= 6; ++n) {
                const QString code = comb.mid((n - 3) * 2, 2);
                marks << r.at(markCol[n]);
                if (!code.isEmpty() && catalogue.subject(code).lab) marks << r.at(markCol[n + 10]);
            }
        }
        rows.write(group, r.at(rollCol), name, phone, r.at(sidCol), marks);
        if (progress) progress(++done, source.recordCount());
    }
    return true;
}

// One subject of the subject-wise list; false when it has no rows.
bool writeMarksSubject(AppState& app, const MarksChoice& choice, const SubjectEntry& subject, bool withoutHeader,
                  int group, MarksBuildState& state, MarksRowWriter& rows, const MarksProgress& progress) {
    const bool language = subject.kind == 1;
    const QString code = subject.code();
    // The code is bound inside the patterns; a "%", "_" or "\" in it stands for itself.
    QString escaped = code;
    // The backslash is doubled first; doing it later would double the backslashes just put before
    // % and _.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    QString sql = QStringLiteral("SELECT Students.sid, KeyList.RollNo, Students.Name, Students.") +
                  (language ? QStringLiteral("Lang") : QStringLiteral("Comb")) +
                  QStringLiteral(" AS Sb, iao.*, Students.pPhone") + kMarksSourceJoin +
                  QStringLiteral(" WHERE KeyList.AcYear=? AND KeyList.cclass=? AND iao.ma=? AND ( Students.Core=?");
    QVariantList values{app.gAcademicYear, choice.classCode, static_cast<int>(app.gMarksMode), choice.course};
    if (language) {
        // A language matches when the code opens or closes Lang: code "02" matches "0102" through
        // "%02".
        sql += QStringLiteral(" AND ( Students.Lang LIKE ? ESCAPE '\\' OR Students.Lang LIKE ? ESCAPE '\\' ))");
        values << escaped + u'%' << u'%' + escaped;
    } else {
        sql += QStringLiteral(
            " AND (Students.Comb LIKE ? ESCAPE '\\' OR Students.Comb LIKE ? ESCAPE '\\' OR Students.Comb LIKE ? "
            "ESCAPE '\\' OR Students.Comb LIKE ? ESCAPE '\\'))");
        // The four patterns find the code at the start, at characters 3-4 of an eight-character
        // Comb, at 5-6, or at the end. For example, in "21222324" the code "23" matches
        // "____23__".
        values << escaped + u'%' << QStringLiteral("__") + escaped + QStringLiteral("____")
               << QStringLiteral("____") + escaped + QStringLiteral("__") << u'%' + escaped;
    }
    // Students of one roll number (none given yet) stay apart.
    sql += QStringLiteral(" ORDER BY KeyList.RollNo, Students.sid, iao.Item");
    db::RecordSet source;
    source.open(app.db(), sql, values);
    // Unlike the exam-wise list, a subject without rows reports no progress, and the header is
    // written before progress starts.
    if (source.recordCount() == 0) return false;
    if (!withoutHeader) WriteMarksListHeader(app, choice, choice.classCode, true, subject.text, subject.text, group, state);
    if (progress) progress(0, source.recordCount());

    const int sidCol = source.fieldIndex(QStringLiteral("sid"));
    const int rollCol = source.fieldIndex(QStringLiteral("RollNo"));
    const int nameCol = source.fieldIndex(QStringLiteral("Name"));
    const int phoneCol = source.fieldIndex(QStringLiteral("pPhone"));
    const int sbCol = source.fieldIndex(QStringLiteral("Sb"));
    const int itemCol = source.fieldIndex(QStringLiteral("Item"));
    const QVector<QVariantList>& all = source.rows();
    const int total = static_cast<int>(all.size());
    int i = 0;
    while (i < total) {
        const QVariantList& first = all.at(i);
        const QVariant sid = first.at(sidCol);
        const int index = CodeIndex(code, first.at(sbCol).toString());
        // A non-zero index from CodeIndex picks s<index> for a language and s<index+2> for a core
        // subject, because s1 and s2 hold the languages; index 2 of a core subject reads s4. Index
        // 0 leaves column -1, and the student's row gets no marks.
        const int column = index == 0 ? -1 : source.fieldIndex(QStringLiteral("s%1").arg(index + (language ? 0 : 2)));
        QVariantList marks;
        // The rows of this student in item order, up to the supplementary examination.
        while (i < total && all.at(i).at(sidCol) == sid) {
            const QVariantList& r = all.at(i);
            const int item = r.at(itemCol).toInt();
            if (item >= 1 && item <= 7 && column >= 0) {
                while (marks.size() < item) marks << QVariant();
                marks[item - 1] = r.at(column);
            }
            ++i;
            // Rows come in item order, so item 7 ends the student's run; a later row with the same
            // sid starts another student row.
            if (item == 7) break;
        }
        rows.write(group, first.at(rollCol), first.at(nameCol),
                   db::FieldText(first.at(phoneCol), QString(), QStringLiteral("-")), sid, marks);
        // Progress counts source rows consumed, not student rows written.
        if (progress) progress(i, total);
    }
    return true;
}

}  // namespace

bool SubjectLabFlag(const QVariant& v) {
    // Null is false. Text is true for "True" in any letter case or for a non-zero leading number
    // ("1", "-1"), so "False" and "0" are false. Other types are true when non-zero as a double.
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(u"True", Qt::CaseInsensitive) == 0 || vb::Val(t) != 0;
    }
    return v.toDouble() != 0;
}

void WriteMarksListHeader(AppState& app, const MarksChoice& choice, const QString& classCode, bool subjectWise,
                          const QString& codes, const QString& title, int group, MarksBuildState& state) {
    db::Database& db = app.db();
    QVariantList heads, maxima;
    // Reset first, so a subject-wise header of a non-lab subject and an exam-wise header without
    // practicals both leave 0.
    state.practicalCount = 0;
    MarksCatalogue catalogue(db);
    if (!subjectWise) {
        heads << QStringLiteral("LNG 1") << QStringLiteral("LNG 2");
        // Positions 0 and 2 are the two language codes. Their heads are fixed, and only the MX
        // maximum is taken; MXL is not read.
        for (int pos : {0, 2}) maxima << marksMaxText(marksMaximum(app, classCode, codes.mid(pos, 2), choice.course, choice.item).first);
        // Positions 4 to 10 are the four core codes: "01022122" gives 21 and 22, then two empty
        // codes.
        for (int pos = 4; pos <= 10; pos += 2) {
            const QString code = codes.mid(pos, 2);
            if (code.isEmpty()) {
                // A combination shorter than four subjects: no head, so no printed column.
                heads << QString();
                maxima << QString();
                continue;
            }
            const MarksSubject& subject = catalogue.subject(code);
            const auto [mx, mxl] = marksMaximum(app, classCode, code, choice.course, choice.item);
            // When practicals are apart, a lab subject takes two heads and two maxima, "T" and "P"
            // above the initials with a CR LF break, and adds one to practicalCount.
            if (choice.practicalsApart) {
                heads << QStringLiteral("T\r\n") + subject.ini;
                maxima << marksMaxText(mx);
                if (subject.lab) {
                    heads << QStringLiteral("P\r\n") + subject.ini;
                    maxima << marksMaxText(mxl);
                    ++state.practicalCount;
                }
            } else {
                heads << subject.ini;
                // MX and MXL are added through vb::Val, so "70" and "30" give "100".
                maxima << vb::CStr(vb::Val(marksMaxText(mx)) + vb::Val(marksMaxText(mxl)));
            }
        }
    } else {
        // Subject-wise, there is one head per examination item, seven in all, and no maxima, so
        // the header gets SL1..SL7 and no M columns. A lab subject's heads gain a second "T     P"
        // line.
        static const char* const itemHeads[] = {"T - 1", "T - 2", "Mid Term", "T - 3", "T - 4", "Final", "Suppli"};
        const bool lab = catalogue.subject(codes.left(2)).lab;
        for (const char* head : itemHeads)
            heads << QString::fromLatin1(head) + (lab ? QStringLiteral("\r\nT     P") : QString());
        if (lab) state.practicalCount = 1;
    }
    // Only a class code whose leading number is 1 gives First PUC; any other value, 0 included,
    // gives Second PUC.
    const QString year = vb::Val(classCode) == 1 ? QStringLiteral("First PUC ") : QStringLiteral("Second PUC ");
    QString cols = QStringLiteral("RF, T1, T2, T3, T4, T5");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?");
    QVariantList values{group, app.gCollegeName + QStringLiteral(", ") + app.gCollegePlace, app.gCollegeAddress,
                        QStringLiteral("Marks List (") + app.gAcademicYear + u')',
                        year + marksCourseName(db, choice.course), title};
    // Heads and maxima can differ in length (subject-wise there are no maxima), so SL and M
    // columns are numbered and bound separately. Exam-wise without practicals, both run to six.
    for (int n = 0; n < heads.size(); ++n) {
        cols += QStringLiteral(", SL%1").arg(n + 1);
        marks += QStringLiteral(", ?");
        values << heads.at(n);
    }
    for (int n = 0; n < maxima.size(); ++n) {
        cols += QStringLiteral(", M%1").arg(n + 1);
        marks += QStringLiteral(", ?");
        values << maxima.at(n);
    }
    db.exec(QStringLiteral("INSERT INTO tmprp2 (%1) VALUES (%2)").arg(cols, marks), values);
}

bool BuildExamMarksList(AppState& app, const MarksChoice& choice, bool withoutHeader, MarksBuildState& state,
                        const MarksProgress& progress) {
    db::Database& db = app.db();
    db::Transaction tx(db);
    emptyMarksTables(db);
    // The header builds its own catalogue; this one serves writeMarksClass's lab lookups across
    // every class of the build.
    MarksCatalogue catalogue(db);
    MarksRowWriter rows(db);
    // Only the exact text kAllClasses expands to the listed classes; any other text, typed or
    // chosen, is built as one class.
    const QStringList classes = choice.classCode == kAllClasses ? choice.classes : QStringList{choice.classCode};
    int group = 1;
    for (const QString& classCode : classes)
        if (writeMarksClass(app, choice, classCode, withoutHeader, group, state, catalogue, rows, progress)) ++group;
    tx.commit();
    return group > 1;
}

bool BuildSubjectMarksList(AppState& app, const MarksChoice& choice, bool withoutHeader, MarksBuildState& state,
                           const MarksProgress& progress) {
    // Without a chosen subject, the tables are left untouched and the build reports nothing
    // written.
    if (!choice.subjectChosen) return false;
    db::Database& db = app.db();
    db::Transaction tx(db);
    emptyMarksTables(db);
    MarksRowWriter rows(db);
    const QVector<SubjectEntry> subjects =
        choice.subject.text == kAllSubjects ? choice.subjects : QVector<SubjectEntry>{choice.subject};
    int group = 1;
    for (const SubjectEntry& subject : subjects)
        if (writeMarksSubject(app, choice, subject, withoutHeader, group, state, rows, progress)) ++group;
    tx.commit();
    return group > 1;
}

}  // namespace exams

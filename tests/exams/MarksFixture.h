/*
 * Extends the exams fixture with marks mode 1, a college address, three schemes and six students
 * enrolled for 2016-17. It adds helpers that write marks into iao and maxima into iam, and that
 * build a MarksChoice for exam-wise or subject-wise lists. It also reads work tables back as text
 * rows. Tests add the marks they need, often through addAnnualMarks, then build and compare the
 * rows of tmprp1 and tmprp2. Because tableRows orders by ID, the compared order is the order the
 * build wrote.
 */
#pragma once
// A small college with marks for the marks statements of 2016-17: science students of three
// classes (1-A, 1-B, 2) in two combinations, an arts class, marks of several examinations and
// their maxima. The subject catalogue is the delivered one: 28 MAT, 24 BMA without practicals;
// 29 PHY, 30 CHE, 32 BIO with practicals.

#include "ExamsFixture.h"

#include "exams/MarksChoice.h"
#include "exams/MarksLists.h"

namespace exams_test {

// Course numbers stored in Students.Core and iam.Course, not list indexes.
constexpr int kArts = 1;
constexpr int kScience = 3;

class MarksTest : public ExamsTest {
protected:
    void SetUp() override {
        ExamsTest::SetUp();
        app_.gMarksMode = 1;
        app_.gCollegeAddress = QStringLiteral("B. H. Road, Tarikere");
        // Each combination code is read as two-digit subject codes. The two science schemes differ
        // only in the fourth code, 24 or 32.
        db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Com) VALUES ('Arts', 1, '05101112', 'HLPS'), "
                                 "('Science', 3, '28293024', 'MPCB'), ('Science', 3, '28293032', 'PCMB')"));
        // sid, name, lang, comb, class, roll, phone, course
        addStudent(1, "ANAND kumar", "0102", "28293024", "1-A", 1, "9448012345", kScience);
        // Bhavya has a Null phone and Chandan an empty one; both read "-" in the lists.
        addStudent(2, "bhavya S", "0103", "28293032", "1-A", 2, QVariant(), kScience);
        addStudent(3, "CHANDAN", "0201", "28293024", "1-A", 3, "", kScience);
        addStudent(4, "DEEPA", "0102", "28293024", "1-B", 1, "9448000004", kScience);
        addStudent(5, "ESHWAR", "0102", "28293024", "2", 1, "9448000005", kScience);
        // An arts student in 1-C, so the science subject list of 1-C is empty.
        addStudent(6, "FARIDA", "0102", "05101112", "1-C", 1, "9448000006", kArts);
    }

    // Writes the Students row with ID and sid equal, and its 2016-17 KeyList enrolment. A status
    // other than "Admitted", such as "S2016-17", marks a supplementary candidate.
    void addStudent(int sid, const char* name, const char* lang, const char* comb, const char* cls, int roll,
                    const QVariant& phone, int course, const QString& status = QStringLiteral("Admitted")) {
        db().exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitDate, Name, Core, Lang, Comb, pPhone) VALUES "
                                 "(?, ?, '2016-06-01', ?, ?, ?, ?, ?)"),
                  {sid, sid, QString::fromLatin1(name), course, QString::fromLatin1(lang), QString::fromLatin1(comb), phone});
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2016-17', ?, ?, "
                                 "?, ?)"),
                  {sid, QString::fromLatin1(cls), roll, status});
    }

    // Marks of one examination: s1..s6 then s13..s16 (a null QVariant is Null).
    void addMarks(int sid, const char* cls, int item, const QVariantList& marks) {
        QVariantList values{QString::fromLatin1(cls), sid, item};
        // QVariantList::value gives a null QVariant past the end, so a short list such as {"40"}
        // fills only s1 and leaves the other nine Null.
        for (int n = 0; n < 10; ++n) values << marks.value(n);
        // ma is always 1 here, matching the ma of addMaximum.
        db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6, s13, s14, "
                                 "s15, s16) VALUES ('2016-17', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
    }

    // MX and MXL are stored as given, text with an "L" included, so tests can see how such maxima
    // come through.
    void addMaximum(const char* cls, const char* code, int item, const QVariant& mx, const QVariant& mxl,
                    int course = kScience) {
        db().exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) VALUES "
                                 "('2016-17', ?, ?, ?, ?, 1, ?, ?)"),
                  {QString::fromLatin1(cls), course, QString::fromLatin1(code), item, mx, mxl});
    }

    // The annual examination (item 6) of class 1-A and the first test (item 1) of classes 1-A and 2.
    void addAnnualMarks() {
        // Anand: s3 45 with s13 25, and s4 50 with s14 20, give 70 and 70 when practicals are
        // added in.
        addMarks(1, "1-A", 6, {"78", "65", "45", "50", "55", "60", "25", "20", "22", QVariant()});
        addMarks(2, "1-A", 6, {"Ab", QVariant(), "40", "41", "42", "43", "21", "22", "23", "24"});
        // Chandan mixes Null, "Ab" and "" across theory and practical columns to exercise the mark
        // rules.
        addMarks(3, "1-A", 6, {"70", "71", QVariant(), "Ab", "", "66", "", "25", "0", QVariant()});
        addMarks(1, "1-A", 1, {"20", "21", "22", "23", "24", "25", QVariant(), QVariant(), QVariant(), QVariant()});
        addMarks(5, "2", 1, {"30", "31", "32", "33", "34", "35", QVariant(), QVariant(), QVariant(), QVariant()});
        for (const char* code : {"01", "02"}) addMaximum("1-A", code, 6, "100", QVariant());
        addMaximum("1-A", "28", 6, "100", QVariant());
        addMaximum("1-A", "29", 6, "70L", "30");
        addMaximum("1-A", "30", 6, "70", "30L");
        // Code 24 gets no maxima at all; the added-in header then shows 0 for BMA.
        addMaximum("1-A", "24", 6, QVariant(), QVariant());
    }

    // itemText is taken at item - 1, so item 6 reads index 5. The item 0 that subjectChoice passes
    // reads index -1.
    exams::MarksChoice examChoice(const QString& cls, int item, bool apart = false) {
        exams::MarksChoice c;
        c.course = kScience;
        c.courseName = QStringLiteral("Science");
        c.classCode = cls;
        c.classes = {QStringLiteral("1-A"), QStringLiteral("1-B"), QStringLiteral("2")};
        c.item = item;
        c.itemText = exams::ExamItemNames().value(item - 1);
        c.practicalsApart = apart;
        return c;
    }

    exams::MarksChoice subjectChoice(const QString& cls, const QString& subject, int kind) {
        // Subject choices use item 0, since the subject-wise list covers every examination.
        exams::MarksChoice c = examChoice(cls, 0);
        c.bySubject = true;
        c.subjectChosen = true;
        // The subject is a "code, name" text with a kind. In these tests kind 1 goes with language
        // codes and kind 2 with combination codes.
        c.subject = {subject, kind};
        return c;
    }

    // The rows of a work table as texts joined by "|", in the order written; Null reads "~".
    QStringList tableRows(const QString& table, const QStringList& columns) {
        // The table and column names are spliced into the SQL text, so only the fixed names of the
        // tests are passed.
        db::Statement st = db().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns.join(u','), table));
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            // "~" keeps Null apart from empty text, which the lists treat differently.
            for (int c = 0; c < columns.size(); ++c) cells << (st.isNull(c) ? QStringLiteral("~") : st.text(c));
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Both ends inclusive: ("F", 1, 3) gives F1, F2, F3.
    static QStringList columnsOf(const char* prefix, int from, int to) {
        QStringList out;
        for (int n = from; n <= to; ++n) out << QStringLiteral("%1%2").arg(QString::fromLatin1(prefix)).arg(n);
        return out;
    }
};

}  // namespace exams_test

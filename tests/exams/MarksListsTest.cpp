// The marks statements: exam-wise rows with practical marks added in or apart, the header rows
// with their heads and maxima, the subject-wise rows, the "All" passes and the lists of the
// window (combinations, classes, the subjects of a class, practical combinations).
#include "MarksFixture.h"

#include "exams/MarksReportModes.h"
#include "exams/MarksSelection.h"

using exams_test::MarksTest;
using exams_test::kScience;

namespace marks_lists_test {

using exams::MarksBuildState;
using exams::MarksChoice;

class MarksListsTest : public MarksTest {
protected:
    // state_ persists across builds in one test, so practicalCount carries from build to build.
    // The callback records each "done/total" step.
    bool buildExam(const MarksChoice& c, bool withoutHeader = false) {
        return exams::BuildExamMarksList(app_, c, withoutHeader, state_, [this](int done, int total) {
            progress_ << QStringLiteral("%1/%2").arg(done).arg(total);
        });
    }
    bool buildSubject(const MarksChoice& c) { return exams::BuildSubjectMarksList(app_, c, false, state_); }
    QStringList students(int lastMark = 6) {
        // RF is the group number, NO the roll, NM the name, TN the phone and AN the sid. Student 7
        // in the supplementary test shows AN is the sid, not the roll. F1 onward are the mark
        // columns.
        return tableRows(QStringLiteral("tmprp1"), QStringList{"RF", "NO", "NM", "TN", "AN"} + columnsOf("F", 1, lastMark));
    }
    QStringList headers(int lastHead, bool withMaxima = true) {
        QStringList cols = QStringList{"RF", "T1", "T2", "T3", "T4", "T5"} + columnsOf("SL", 1, lastHead);
        if (withMaxima) cols += columnsOf("M", 1, lastHead);
        return tableRows(QStringLiteral("tmprp2"), cols);
    }

    MarksBuildState state_;
    QStringList progress_;
};

TEST_F(MarksListsTest, ExamWiseListAddsPracticalMarksIn) {
    addAnnualMarks();
    ASSERT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 6)));
    EXPECT_EQ(headers(6), QStringList{"1|Government PU College, Tarikere|B. H. Road, Tarikere|Marks List (2016-17)|"
                                      "First PUC Science|Annual Examination|LNG 1|LNG 2|MAT|PHY|CHE|BMA|"
                                      "100|100|100|100|100|0"});
    // Added in, Bhavya's F3 is 40 + 21 = 61 and Anand's F5 is 55 + 22 = 77. Names are written in
    // title case here.
    EXPECT_EQ(students(), (QStringList{"1|1|Anand Kumar|9448012345|1|78|65|70|70|77|60",
                                       "1|2|Bhavya S|-|2|Ab||61|63|65|67",
                                       "1|3|Chandan|-|3|70|71| |25||66"}));
    EXPECT_EQ(state_.practicalCount, 0);
    // One step before the first student and one after each, so three students give four entries.
    EXPECT_EQ(progress_, (QStringList{"0/3", "1/3", "2/3", "3/3"}));
    // The maxima added in are whole numbers written without a decimal part.
    EXPECT_EQ(scalar(QStringLiteral("SELECT typeof(M4) || ':' || M4 FROM tmprp2")).toString(), QStringLiteral("text:100"));
}

TEST_F(MarksListsTest, AddedInMarksFollowTheMarkRules) {
    addAnnualMarks();
    const struct {
        QVariant theory, practical;
        const char* expected;
    } cases[] = {
        {"45", "25", "70"},   {"Ab", "", "Ab"},      {"Ab", "25", "25"},  {QVariant(), "25", " "},
        {"", QVariant(), ""}, {"12.5", "10", "22.5"}, {"0", "0", "0"},    {"40", QVariant(), "40"},
    };
    for (const auto& c : cases) {
        // Each case rewrites Anand's s3 and s13 and rebuilds, then reads only his F3.
        db().exec(QStringLiteral("UPDATE iao SET s3=?, s13=? WHERE StudentID=1 AND Item=6"), {c.theory, c.practical});
        ASSERT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 6)));
        EXPECT_EQ(scalar(QStringLiteral("SELECT F3 FROM tmprp1 WHERE AN=1")).toString(), QString::fromLatin1(c.expected))
            << c.theory.toString().toStdString() << " + " << c.practical.toString().toStdString();
    }
}

TEST_F(MarksListsTest, PracticalsApartFollowEachStudentsCombination) {
    addAnnualMarks();
    ASSERT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 6, true)));
    // Heads of the first student's combination: theory 1, theory 2, practical 2, theory 3,
    // practical 3, theory 4; locked maxima keep their "L".
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), columnsOf("SL", 1, 9) + columnsOf("M", 1, 9)),
              QStringList{"LNG 1|LNG 2|T\r\nMAT|T\r\nPHY|P\r\nPHY|T\r\nCHE|P\r\nCHE|T\r\nBMA|~|100|100|100|70L|30|70|30L||~"});
    EXPECT_EQ(state_.practicalCount, 2);
    // Chandan's Null s3 stays Null ("~") here, while added in it turns into " ". The 25 in s13 is
    // not shown, since the third code has no practical head.
    EXPECT_EQ(students(10), (QStringList{"1|1|Anand Kumar|9448012345|1|78|65|45|50|20|55|22|60|~|~",
                                         "1|2|Bhavya S|-|2|Ab||40|41|22|42|23|43|24|~",
                                         "1|3|Chandan|-|3|70|71|~|Ab|25||0|66|~|~"}));
}

TEST_F(MarksListsTest, HeaderNamesTheYearOfStudyAndKeepsALockedLanguageMaximum) {
    addAnnualMarks();
    // "50L" is the only maximum of class 2's first test, so M2 stays empty.
    addMaximum("2", "01", 1, "50L", QVariant());
    ASSERT_TRUE(buildExam(examChoice(QStringLiteral("2"), 1)));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"T4", "T5", "M1", "M2"}),
              QStringList{"Second PUC Science|First Test|50L|"});
    // Without header rows only the students are written, and the practical count stays.
    state_.practicalCount = 3;
    // The header rows written by the build above are gone, so the table is emptied even when no
    // header is written.
    ASSERT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 6), true));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")), 3);
    EXPECT_EQ(state_.practicalCount, 3);
}

TEST_F(MarksListsTest, SupplementaryExaminationListsItsCandidatesOnly) {
    // GIRISH is the only student with a supplementary status; Anand's item-7 marks are not listed.
    addStudent(7, "GIRISH", "0102", "28293024", "1-A", 4, "9448000007", exams_test::kScience, QStringLiteral("S2016-17"));
    addMarks(1, "1-A", 7, {"40"});
    addMarks(7, "1-A", 7, {"41"});
    ASSERT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 7)));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"AN", "F1"}), QStringList{"7|41"});
    // The text is compared as the code spells it.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"T5"}), QStringList{"Supplimentry Examination"});
}

TEST_F(MarksListsTest, AllClassesBuildsEveryClassWithMarksOnce) {
    addAnnualMarks();
    ASSERT_TRUE(buildExam(examChoice(exams::kAllClasses, 1)));
    // 1-B has no marks of the first test: skipped, its group number not used.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"RF", "T4"}),
              (QStringList{"1|First PUC Science", "2|Second PUC Science"}));
    // Group numbers run 1 and 2 because the skipped 1-B takes none.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"RF", "AN", "F1"}), (QStringList{"1|1|20", "2|5|30"}));
    // Nothing anywhere: False, and the work tables hold nothing of an earlier build.
    EXPECT_FALSE(buildExam(examChoice(exams::kAllClasses, 4)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")) + count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);
}

TEST_F(MarksListsTest, ATypedClassIsAValueNeverSql) {
    addAnnualMarks();
    // A quote, an injected condition and a wildcard each match no class, so both builds return
    // false and write nothing.
    for (const char* typed : {"1-A'", "1-A' OR '1'='1", "%"}) {
        EXPECT_FALSE(buildExam(examChoice(QString::fromLatin1(typed), 6))) << typed;
        MarksChoice c = subjectChoice(QString::fromLatin1(typed), QStringLiteral("01, English"), 1);
        EXPECT_FALSE(buildSubject(c)) << typed;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")), 0);
}

TEST_F(MarksListsTest, MissingCatalogueEntryOrCourseStopsTheBuildAndKeepsTheTables) {
    addAnnualMarks();
    ASSERT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 6)));
    // Code 99 is not in the catalogue.
    db().exec(QStringLiteral("UPDATE Students SET Comb='28299924' WHERE sid=2"));
    // Added in, only the first student's codes are looked up; apart, every student's.
    EXPECT_TRUE(buildExam(examChoice(QStringLiteral("1-A"), 6)));
    // The throw leaves tmprp1 as the earlier build wrote it.
    EXPECT_THROW(buildExam(examChoice(QStringLiteral("1-A"), 6, true)), exams::MarksBuildError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")), 3);  // the earlier build's rows
    MarksChoice c = examChoice(QStringLiteral("1-A"), 6);
    // Removing the science schemes makes the course lookup of the next build fail.
    db().exec(QStringLiteral("DELETE FROM Schemes WHERE SCH=3"));
    EXPECT_THROW(buildExam(c), exams::MarksBuildError);
}

// F1 to F7 follow items 1 to 7. Each takes the student's own column for the subject: English is s1
// for Anand and s2 for Chandan, so Chandan shows "A2". Names keep their stored case here, unlike
// the exam-wise list.
TEST_F(MarksListsTest, SubjectWiseListTakesTheSubjectsColumnOfEachStudent) {
    addMarks(1, "1-A", 1, {"11", "12", "13", "14", "15", "16"});
    addMarks(1, "1-A", 2, {"21", "22", "23", "24", "25", "26"});
    addMarks(1, "1-A", 6, {"61", "62", "63", "64", "65", "66"});
    addMarks(3, "1-A", 2, {"A1", "A2", "A3", "A4", "A5", "A6"});
    addMarks(2, "1-A", 7, {"71", "72", "73", "74", "75", "76"});
    const struct {
        const char* subject;
        int kind;
        QStringList rows;
    } cases[] = {
        // English: first language of Anand and Bhavya, second of Chandan.
        {"01, English", 1, {"1|1|ANAND kumar|9448012345|1|11|21|~|~|~|61|~", "1|2|bhavya S|-|2|~|~|~|~|~|~|71",
                            "1|3|CHANDAN|-|3|~|A2|~|~|~|~|~"}},
        // Kannada: Anand's second language, Chandan's first; Bhavya does not take it.
        {"02, Kannada", 1, {"1|1|ANAND kumar|9448012345|1|12|22|~|~|~|62|~", "1|3|CHANDAN|-|3|~|A1|~|~|~|~|~"}},
        {"28, Mathematics", 2, {"1|1|ANAND kumar|9448012345|1|13|23|~|~|~|63|~", "1|2|bhavya S|-|2|~|~|~|~|~|~|73",
                                "1|3|CHANDAN|-|3|~|A3|~|~|~|~|~"}},
        {"30, Chemistry", 2, {"1|1|ANAND kumar|9448012345|1|15|25|~|~|~|65|~", "1|2|bhavya S|-|2|~|~|~|~|~|~|75",
                              "1|3|CHANDAN|-|3|~|A5|~|~|~|~|~"}},
        // Fourth in the combination: Basic Mathematics of Anand and Chandan, Biology of Bhavya.
        {"24, Basic Mathematics", 2, {"1|1|ANAND kumar|9448012345|1|16|26|~|~|~|66|~", "1|3|CHANDAN|-|3|~|A6|~|~|~|~|~"}},
        {"32, Biology", 2, {"1|2|bhavya S|-|2|~|~|~|~|~|~|76"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(buildSubject(subjectChoice(QStringLiteral("1-A"), QString::fromLatin1(c.subject), c.kind))) << c.subject;
        EXPECT_EQ(students(7), c.rows) << c.subject;
    }
}

TEST_F(MarksListsTest, SubjectWiseHeadsAnnounceThePracticalPart) {
    addMarks(1, "1-A", 1, {"11", "12", "13", "14", "15", "16"});
    ASSERT_TRUE(buildSubject(subjectChoice(QStringLiteral("1-A"), QStringLiteral("29, Physics"), 2)));
    // A subject with practicals gets a second head line "T     P" and practicalCount 1. No maxima
    // are written, so M1 is Null.
    EXPECT_EQ(headers(7, false), QStringList{"1|Government PU College, Tarikere|B. H. Road, Tarikere|Marks List (2016-17)|"
                                             "First PUC Science|29, Physics|T - 1\r\nT     P|T - 2\r\nT     P|"
                                             "Mid Term\r\nT     P|T - 3\r\nT     P|T - 4\r\nT     P|Final\r\nT     P|"
                                             "Suppli\r\nT     P"});
    EXPECT_EQ(state_.practicalCount, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT M1 FROM tmprp2")), QVariant());
    // Mathematics has no practicals: plain heads and practicalCount 0.
    ASSERT_TRUE(buildSubject(subjectChoice(QStringLiteral("1-A"), QStringLiteral("28, Mathematics"), 2)));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), columnsOf("SL", 1, 7)),
              QStringList{"T - 1|T - 2|Mid Term|T - 3|T - 4|Final|Suppli"});
    EXPECT_EQ(state_.practicalCount, 0);
}

TEST_F(MarksListsTest, AllSubjectsBuildsEachListedSubjectWithRows) {
    addMarks(1, "1-A", 1, {"11", "12", "13", "14", "15", "16"});
    MarksChoice c = subjectChoice(QStringLiteral("1-A"), exams::kAllSubjects, 0);
    c.subjects = {{QStringLiteral("01, English"), 1}, {QStringLiteral("03, Hindi"), 1}, {QStringLiteral("29, Physics"), 2}};
    ASSERT_TRUE(buildSubject(c));
    // Hindi has no rows with marks (only Bhavya takes it): skipped.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"RF", "T5"}), (QStringList{"1|01, English", "2|29, Physics"}));
    // Physics is Anand's s4, so its row reads 14.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"RF", "AN", "F1"}), (QStringList{"1|1|11", "2|1|14"}));
    EXPECT_EQ(state_.practicalCount, 1);  // the last subject written
    // No subject chosen: nothing built, nothing emptied.
    c.subjectChosen = false;
    EXPECT_FALSE(buildSubject(c));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")), 2);
}

// Only the caption, choice options and build state pick the file; nothing is built. By subject, a
// practical count of 3 turns mat.rpt into at.rpt. The caption "Marks" with practicals apart still
// gives mr.rpt.
TEST_F(MarksListsTest, ReportFileFollowsCaptionOptionsAndPracticalCount) {
    MarksChoice byExam, apart, bySubject, english;
    apart.practicalsApart = true;
    bySubject.bySubject = true;
    english.english = true;
    MarksBuildState none, three, practicalApart;
    three.practicalCount = 3;
    practicalApart.practicalApart = true;
    const struct {
        QString caption;
        const MarksChoice& choice;
        const MarksBuildState& state;
        const char* file;
    } cases[] = {
        {"Marks Report", byExam, none, "mat.rpt"},          {"Marks Report", apart, three, "mr.rpt"},
        {"Marks Report", bySubject, none, "mat.rpt"},       {"Marks Report", bySubject, three, "at.rpt"},
        {"Result Sheet", byExam, three, "rslt3.rpt"},       {"Result Sheet", english, none, "rslte0.rpt"},
        {"Progress Report", byExam, none, "Progress.rpt"},  {"Progress Report", english, practicalApart, "Progressep.rpt"},
        {"Progress Report", byExam, practicalApart, "Progressp.rpt"}, {"Progress Report", english, none, "Progresse.rpt"},
        {"Appearance Statistics", english, three, "exstat.rpt"},    {"Marks", apart, none, "mr.rpt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exams::MarksReportFile(c.caption, c.choice, c.state), QString::fromLatin1(c.file))
            << c.caption.toStdString() << " " << c.file;
}

TEST_F(MarksListsTest, CombinationsClassesAndSubjectsOfTheLists) {
    EXPECT_EQ(exams::CourseCombinations(db(), kScience), (QStringList{"28293024", "28293032"}));
    EXPECT_EQ(exams::CourseCombinations(db(), exams_test::kArts), QStringList{"05101112"});
    EXPECT_EQ(exams::CourseClasses(db(), kScience, app_.gAcademicYear), (QStringList{"1-A", "1-B", "2"}));
    EXPECT_EQ(exams::YearClasses(db(), app_.gAcademicYear), (QStringList{"1-A", "1-B", "1-C", "2"}));

    // Repeated, zero and non-numeric pairs and a code in both groups (03 also a core code).
    addStudent(8, "HEMA", "03x1", "2803  30", "1-A", 5, QVariant(), kScience);
    addStudent(9, "INDIRA", "0000", "", "1-A", 6, QVariant(), kScience);
    QStringList texts;
    QList<int> kinds;
    for (const exams::SubjectEntry& s : exams::ClassSubjects(db(), app_.gAcademicYear, kScience, QStringLiteral("1-A"))) {
        texts << s.text;
        kinds << s.kind;
    }
    // Entries are ordered by code, with the language entry of 03 before its combination entry.
    EXPECT_EQ(texts, (QStringList{"01, English", "02, Kannada", "03, Hindi", "03, Hindi", "24, Basic Mathematics",
                                  "28, Mathematics", "29, Physics", "30, Chemistry", "32, Biology"}));
    EXPECT_EQ(kinds, (QList<int>{1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(exams::ClassSubjects(db(), app_.gAcademicYear, kScience, QStringLiteral("1-C")).isEmpty());
}

TEST_F(MarksListsTest, PracticalCombinations) {
    const struct {
        const char* comb;
        bool practical;
    } cases[] = {{"28293024", true}, {"28240506", false}, {"2824", false}, {"", false},
                 {"999928", false},  {"2899", false},     {"282429", true}, {"28x29", false}};
    for (const auto& c : cases) EXPECT_EQ(exams::CombHasPractical(db(), QString::fromLatin1(c.comb)), c.practical) << c.comb;
}

}  // namespace marks_lists_test

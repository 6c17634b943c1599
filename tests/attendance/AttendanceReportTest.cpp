// The monthly attendance reports: the month list, the all-subjects feed with its fixed columns,
// headings and classes held, the "All" walk, build-only, the one-subject feed with its threshold
// and percentages, and the attendance texts queued for the parents.
#include "AttendanceFixture.h"

#include "attendance/AttendanceReport.h"
#include "messaging/Outbox.h"
#include "platform/db/Database.h"

#include <QDateTime>

namespace {

using attendance::BuildOutcome;
using attendance_test::AttendanceTest;

// Month items are written as the year's digits followed by a two-digit month. The month list test
// below shows this: 1607 is listed as "July, 2016" and 906 as "June, 2009".
constexpr int kJuly = 1607;

class ReportFeedTest : public AttendanceTest {
protected:
    // The attendance row of a student for the month: s1..s6 then s13..s16 (nullptr: Null).
    void iao(int sid, const char* cls, int item, std::array<const char*, 10> s, int ma = 0) {
        // The four fixed values come first, so the ten s-values follow in the order the INSERT
        // names them. An ma of 1 stores a marks row, which neither the July feed nor the month
        // list counts.
        QVariantList values{sid, QString::fromLatin1(cls), item, ma};
        // A nullptr is stored as Null, while "" is stored as an empty text. An empty array, as in
        // iao(..., {}), stores Null in all ten columns.
        for (const char* v : s) values << (v ? QVariant(QString::fromLatin1(v)) : QVariant());
        db().exec(QStringLiteral("INSERT INTO iao (AccYear, StudentID, cClass, Item, ma, s1, s2, s3, s4, s5, s6, "
                                 "s13, s14, s15, s16) VALUES ('2016-17', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
    }
    // mx is the theory maximum and mxl the practical one. Each is stored as the text given, so
    // "40L" and "" reach the feed as written, and nullptr is stored as Null.
    void iam(const char* cls, const char* code, const char* mx, const char* mxl = nullptr, int course = 3,
             int item = kJuly) {
        db().exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) "
                                 "VALUES ('2016-17', ?, ?, ?, ?, 0, ?, ?)"),
                  {QString::fromLatin1(cls), course, QString::fromLatin1(code), item,
                   mx ? QVariant(QString::fromLatin1(mx)) : QVariant(),
                   mxl ? QVariant(QString::fromLatin1(mxl)) : QVariant()});
    }
    // A complete choice for Science (course 3) in July with the class chosen. classList is what
    // the "All" walk goes through, and threshold 0 gives the plain report title.
    attendance::ReportChoice choice(const char* cls = "1-A", int threshold = 0) {
        attendance::ReportChoice c;
        c.year = QStringLiteral("2016-17");
        c.course = 3;
        c.courseText = QStringLiteral("Science");
        c.classText = QString::fromLatin1(cls);
        c.classChosen = true;
        c.classList = QStringList{QStringLiteral("1-A"), QStringLiteral("1-B")};
        c.month = kJuly;
        c.monthText = QStringLiteral("July, 2016");
        c.threshold = threshold;
        c.collegeName = QStringLiteral("GOVT PU COLLEGE");
        c.collegePlace = QStringLiteral("TARNEVA");
        c.collegeAddress = QStringLiteral("STATION ROAD");
        return c;
    }
    // The columns of a work table's rows in ID order, Null as "<null>".
    QList<QStringList> rows(const char* table, const QStringList& columns) {
        // Table and column names are pasted into the SQL text because SQL cannot bind names as
        // values, so only fixed names from these tests belong here.
        db::Statement st = db().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns.join(u','),
                                                                                           QString::fromLatin1(table)));
        QList<QStringList> out;
        while (st.step()) {
            QStringList row;
            // isNull tells Null apart from an empty text, so "<null>", "" and "-" stay distinct in
            // the expected lists.
            for (int c = 0; c < columns.size(); ++c) row << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
            out << row;
        }
        return out;
    }
    static QStringList fColumns() {
        QStringList f;
        // F1 to F16 are the sixteen figure columns of tmprp1.
        for (int n = 1; n <= 16; ++n) f << QStringLiteral("F%1").arg(n);
        return f;
    }

    // 1-A in July: ANAND with every value (MAT without a practical part before PHY and CHE with
    // one, BIO without a maxima row), BHAVYA missing a language value and with 0 classes held in
    // CSC, CHANDAN's Hindi with an empty maximum.
    void july() {
        // 01 English has a maximum of 40 and 02 Kannada 42: ANAND's 30/40 gives 75 and 29/42 gives
        // 69.
        iam("1-A", "01", "40");
        iam("1-A", "02", "42");
        // Hindi's maximum is an empty text, so CHANDAN's Hindi figures stay Null.
        iam("1-A", "03", "");
        iam("1-A", "28", "50");
        // PHY has 40 theory and 20 practical classes: ANAND's 36/40 gives 90 and 15/20 gives 75.
        iam("1-A", "29", "40", "20");
        // "40L" counts as 40 (CHE 10/40 = 25), while the heading row keeps the text "40L".
        iam("1-A", "30", "40L", "20");
        // CSC has 0 classes held and an empty practical maximum. BHAVYA's 5 then gives 0 % rather
        // than a division, and her practical shows "-".
        iam("1-A", "33", "0", "");
        //          s1    s2    s3    s4    s5    s6   s13   s14   s15   s16
        iao(11, "1-A", kJuly, {"30", "29", "45", "36", "10", "9", nullptr, "15", "", "8"});
        // BHAVYA's Lang is 0201, so her empty s1 is Kannada and shows "-". Her s2 of 40 is
        // English: 40/40 = 100.
        iao(12, "1-A", kJuly, {"", "40", "50", "40", "40", "5", nullptr, "20", "20", "3"});
        // CHANDAN's 39/40 = 97.5 rounds half to even to 98, and 1/40 = 2.5 rounds to 2.
        iao(13, "1-A", kJuly, {"39", "7", "1", "1", "1", "1", nullptr, "1", "1", "1"});
        // These last two rows must not reach the July feed: one is another month, the other a
        // marks row for the same student and month.
        iao(11, "1-A", 1606, {"1", "1", "1", "1", "1", "1", nullptr, "1", "1", "1"});      // another month
        iao(11, "1-A", kJuly, {"1", "1", "1", "1", "1", "1", nullptr, "1", "1", "1"}, 1);  // marks
    }
};

TEST_F(ReportFeedTest, AllSubjectsFeedKeepsEveryFigureInItsOwnColumn) {
    july();
    ASSERT_EQ(attendance::BuildClassAttendance(db(), choice(), false), BuildOutcome::Built);
    const QString n = QStringLiteral("<null>");
    // Each language takes two columns, a count and a percentage (F1 to F4). Each core subject
    // takes three: count, theory %, practical % (MAT F5 to F7, PHY F8 to F10, CHE F11 to F13, BIO
    // F14 to F16).
    const QList<QStringList> expected{
        //  F1    F2    F3    F4    F5    F6    F7  F8    F9    F10   F11   F12   F13  F14 F15 F16
        {"30", "75", "29", "69", "45", "90", n, "36", "90", "75", "10", "25", "-", n, n, n},
        {"-", "-", "40", "100", "50", "100", n, "40", "100", "100", "40", "100", "100", "5", "0", "-"},
        {"39", "98", n, n, "1", "2", n, "1", "2", "5", "1", "2", "5", n, n, n},
    };
    EXPECT_EQ(rows("tmprp1", fColumns()), expected);
    const QList<QStringList> students{{"1", "1", "ANAND", "9845000011", "11"},
                                      {"1", "2", "BHAVYA", "9845000012", "12"},
                                      {"1", "3", "CHANDAN", "9845000013", "13"}};
    // RF is the class's place in the walk and NO the roll number. TN is the phone and AN the
    // student's sid.
    EXPECT_EQ(rows("tmprp1", {"RF", "NO", "NM", "TN", "AN"}), students);
    // SL4 is Null because MAT's practical maximum is Null. BIO, which has no maxima row at all,
    // still gets both of its headings.
    const QList<QStringList> header{{"1", "GOVT PU COLLEGE, TARNEVA", "STATION ROAD", "Attendance Report - July, 2016",
                                     "Science - 1-A", "LNG 1", "LNG 2", "T\r\nMAT", n, "T\r\nPHY", "L\r\nPHY",
                                     "T\r\nCHE", "L\r\nCHE", "T\r\nBIO", "L\r\nBIO", "40", "40", "50", "40", "40L",
                                     "0"}};
    EXPECT_EQ(rows("tmprp2", {"RF", "T1", "T2", "T3", "T4", "SL1", "SL2", "SL3", "SL4", "SL5", "SL6", "SL7", "SL8",
                              "SL9", "SL10", "M1", "M2", "M3", "M4", "M5", "M6"}),
              header);
}

TEST_F(ReportFeedTest, ShortageTitleListsEveryStudentAndBuildOnlyWritesNoHeader) {
    july();
    // In the all-subjects feed a threshold changes only the title. All three students stay in
    // tmprp1, BHAVYA included at 100 %.
    ASSERT_EQ(attendance::BuildClassAttendance(db(), choice("1-A", 75), false), BuildOutcome::Built);
    EXPECT_EQ(rows("tmprp2", {"T3"}), QList<QStringList>{{"Attendance Shortage (Below 75%) - July, 2016"}});
    EXPECT_EQ(rows("tmprp1", {"NM"}).size(), 3);

    std::vector<attendance::StudentFigures> figures;
    // A build-only run (true) still rewrites tmprp1 but writes no heading row, and it fills
    // figures with one entry per student.
    ASSERT_EQ(attendance::BuildClassAttendance(db(), choice("1-A", 75), true, &figures), BuildOutcome::Built);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);
    EXPECT_EQ(rows("tmprp1", {"NO", "F1", "F2"}), (QList<QStringList>{{"1", "30", "75"}, {"2", "-", "-"}, {"3", "39", "98"}}));
    ASSERT_EQ(figures.size(), 3u);
    // Counting the first language as 1, index 4 is PHY: ANAND's 36/40 gives 90, and his practical
    // count of 15 is present.
    EXPECT_EQ(figures[0].theory[4].percent, 90);
    EXPECT_TRUE(figures[0].practical[4].present);
    // On the same count, index 6 is BHAVYA's fourth core subject, CSC.
    EXPECT_FALSE(figures[1].theory[6].heldAboveZero);  // CSC: 0 classes held
}

TEST_F(ReportFeedTest, AllWalksEveryClassOfTheListAndAClassWithoutRowsHasOnlyTheLanguageHeadings) {
    july();
    // FARAH is in a fourth class, 1-D, with an empty phone; her TN comes out as "-".
    addStudent({16, "FARAH", 3, "0102", "28293032", "1-D", 1, ""});
    iam("1-D", "01", "20");
    iao(16, "1-D", kJuly, {"10", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    // The class text "All" walks classList, and RF numbers each class by its place in that list.
    attendance::ReportChoice all = choice("All");
    all.classList = QStringList{QStringLiteral("1-A"), QStringLiteral("1-B"), QStringLiteral("1-D")};
    ASSERT_EQ(attendance::BuildClassAttendance(db(), all, false), BuildOutcome::Built);
    const QString n = QStringLiteral("<null>");
    // 1-B has DEEPA but no attendance rows. It still gets a heading row, but with only the
    // language headings, no maxima and no student rows in tmprp1.
    EXPECT_EQ(rows("tmprp2", {"RF", "T4", "SL1", "SL2", "SL3", "M1"}),
              (QList<QStringList>{{"1", "Science - 1-A", "LNG 1", "LNG 2", "T\r\nMAT", "40"},
                                  {"2", "Science - 1-B", "LNG 1", "LNG 2", n, n},
                                  {"3", "Science - 1-D", "LNG 1", "LNG 2", "T\r\nMAT", "20"}}));
    // FARAH's 10/20 gives 50.
    EXPECT_EQ(rows("tmprp1", {"RF", "NM", "TN", "F1", "F2"}),
              (QList<QStringList>{{"1", "ANAND", "9845000011", "30", "75"},
                                  {"1", "BHAVYA", "9845000012", "-", "-"},
                                  {"1", "CHANDAN", "9845000013", "39", "98"},
                                  {"3", "FARAH", "-", "10", "50"}}));
}

TEST_F(ReportFeedTest, AMissingChoiceWritesNothing) {
    july();
    ASSERT_EQ(attendance::BuildClassAttendance(db(), choice(), false), BuildOutcome::Built);
    // Each spoiler blanks one required part of the choice: the class text, the month or the
    // course.
    for (auto spoil : std::vector<std::function<void(attendance::ReportChoice&)>>{
             [](attendance::ReportChoice& c) { c.classText.clear(); },
             [](attendance::ReportChoice& c) { c.month = 0; },
             [](attendance::ReportChoice& c) { c.course = 0; }}) {
        attendance::ReportChoice c = choice();
        spoil(c);
        EXPECT_EQ(attendance::BuildClassAttendance(db(), c, false), BuildOutcome::Skipped);
        // A skipped build leaves the tables exactly as the first build wrote them: three student
        // rows and one heading row.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 1);
    }
}

TEST_F(ReportFeedTest, OneSubjectFeedListsStudentsBelowTheThreshold) {
    // FARAH and GOWRI join 1-A with PCMB, so PHY's figure comes from their s4 as well.
    addStudent({16, "FARAH", 3, "0102", "28293032", "1-A", 4, ""});
    addStudent({17, "GOWRI", 3, "0102", "28293032", "1-A", 5, ""});
    iam("1-A", "29", "40L", "20");
    // PHY is the second code of Comb: column s4.
    const struct {
        int sid;
        const char* s4;
    } data[] = {{11, "30"}, {12, "29"}, {13, ""}, {16, "40"}, {17, "31"}};
    for (const auto& d : data)
        iao(d.sid, "1-A", kJuly, {"1", "1", "1", d.s4, "1", "1", nullptr, "1", "1", "1"});
    // DEEPA's row names 1-A, but the key list places her in 1-B, so she is in neither result
    // below.
    iao(14, "1-A", kJuly, {"1", "1", "1", "1", "1", "1", nullptr, "1", "1", "1"});  // 1-B in the key list

    attendance::ReportChoice c = choice("1-A", 75);
    c.subjectItem = QStringLiteral("29, Physics");
    ASSERT_EQ(attendance::BuildSubjectAttendance(db(), c), BuildOutcome::Built);
    // Only students strictly below 75 % are listed, with F1 as the count and F2 as the percentage.
    EXPECT_EQ(rows("tmprp1", {"RF", "NO", "NM", "AN", "F1", "F2"}),
              (QList<QStringList>{{"1", "2", "BHAVYA", "12", "29", "72"}, {"1", "3", "CHANDAN", "13", "0", "0"}}));
    EXPECT_EQ(rows("tmprp2", {"RF", "T1", "T2", "T3", "T4", "T5", "M1"}),
              (QList<QStringList>{{"1", "GOVT PU COLLEGE, TARNEVA", "STATION ROAD",
                                   "Attendance Shortage (Below 75%) - July, 2016", "Science - 1-A",
                                   "Subject: 29, Physics", "40L"}}));

    // With threshold 0, every 1-A student with a row is listed and the title is the plain one.
    c.threshold = 0;
    ASSERT_EQ(attendance::BuildSubjectAttendance(db(), c), BuildOutcome::Built);
    EXPECT_EQ(rows("tmprp1", {"F1", "F2"}),
              (QList<QStringList>{{"30", "75"}, {"29", "72"}, {"0", "0"}, {"40", "100"}, {"31", "78"}}));
    EXPECT_EQ(rows("tmprp2", {"T3"}), QList<QStringList>{{"Attendance Report - July, 2016"}});
}

TEST_F(ReportFeedTest, OneSubjectPercentagesHalfToEvenAndWithoutMaxima) {
    iam("1-A", "01", "8");
    // ANAND's Lang is 0102, so English is his s1: 1/8 = 12.5, which rounds half to even to 12.
    iao(11, "1-A", kJuly, {"1", "", "", "", "", "", nullptr, "", "", ""});
    iao(12, "1-A", kJuly, {"", "3", "", "", "", "", nullptr, "", "", ""});  // 01 is BHAVYA's second language
    attendance::ReportChoice c = choice();
    c.subjectItem = QStringLiteral("01, English");
    // Here the feed takes each student's figure from whichever half of Lang holds 01. For BHAVYA
    // that is s2: 3/8 = 37.5, which rounds to 38.
    c.language = true;
    ASSERT_EQ(attendance::BuildSubjectAttendance(db(), c), BuildOutcome::Built);
    EXPECT_EQ(rows("tmprp1", {"NM", "F1", "F2"}), (QList<QStringList>{{"ANAND", "1", "12"}, {"BHAVYA", "3", "38"}}));

    // Kannada has no maxima row, so M1 shows "-". The empty counts read as 0, and every percentage
    // is 0.
    c.subjectItem = QStringLiteral("02, Kannada");  // no maxima row
    ASSERT_EQ(attendance::BuildSubjectAttendance(db(), c), BuildOutcome::Built);
    EXPECT_EQ(rows("tmprp2", {"M1"}), QList<QStringList>{{"-"}});
    EXPECT_EQ(rows("tmprp1", {"NM", "F1", "F2"}), (QList<QStringList>{{"ANAND", "0", "0"}, {"BHAVYA", "0", "0"}}));
}

TEST_F(ReportFeedTest, OneSubjectWithoutRowsOrChoicesLeavesThePreviousRows) {
    iam("1-A", "01", "8");
    iao(11, "1-A", kJuly, {"4", "", "", "", "", "", nullptr, "", "", ""});
    attendance::ReportChoice c = choice();
    c.subjectItem = QStringLiteral("01, English");
    c.language = true;
    // The first build fills the tables: ANAND's 4/8 gives 50. None of the three calls below
    // changes that.
    ASSERT_EQ(attendance::BuildSubjectAttendance(db(), c), BuildOutcome::Built);

    attendance::ReportChoice other = c;
    other.month = 1608;  // no rows
    // A month without rows returns NoData. A class that was only typed, or an empty subject,
    // returns Skipped.
    EXPECT_EQ(attendance::BuildSubjectAttendance(db(), other), BuildOutcome::NoData);
    other = c;
    other.classChosen = false;  // typed only
    EXPECT_EQ(attendance::BuildSubjectAttendance(db(), other), BuildOutcome::Skipped);
    other = c;
    other.subjectItem.clear();
    EXPECT_EQ(attendance::BuildSubjectAttendance(db(), other), BuildOutcome::Skipped);
    EXPECT_EQ(rows("tmprp1", {"NM", "F1", "F2"}), (QList<QStringList>{{"ANAND", "4", "50"}}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 1);
}

TEST_F(ReportFeedTest, MonthListByCourseAndClass) {
    iao(11, "1-A", 1607, {});
    iao(11, "1-A", 906, {});
    iao(13, "1-A", 1606, {});
    iao(14, "1-B", 1608, {});
    iao(15, "1-C", 1609, {});
    iao(15, "1-C", 1610, {}, 1);  // marks rows are no months
    auto texts = [this](int course, const char* cls) {
        QStringList t;
        for (const attendance::ListItem& item : attendance::ReportMonthItems(db(), QStringLiteral("2016-17"), course,
                                                                       QString::fromLatin1(cls)))
            t << item.text + u'=' + QString::number(item.data);
        return t;
    };
    // With course 0 and no class, every month with attendance rows is listed in ascending item
    // order. The marks row for 1610 adds no month.
    EXPECT_EQ(texts(0, ""), (QStringList{"June, 2009=906", "June, 2016=1606", "July, 2016=1607", "August, 2016=1608",
                                         "September, 2016=1609"}));
    // A course with no class chosen lists nothing.
    EXPECT_EQ(texts(3, ""), QStringList{});
    EXPECT_EQ(texts(3, "1-A"), (QStringList{"June, 2009=906", "June, 2016=1606", "July, 2016=1607"}));
    // "All" takes the classes of course 3 from the key list, 1-A and 1-B. So 1608 from 1-B is
    // listed, but 1609 from 1-C is not.
    EXPECT_EQ(texts(3, "All"), (QStringList{"June, 2009=906", "June, 2016=1606", "July, 2016=1607", "August, 2016=1608"}));
    EXPECT_EQ(texts(2, "1-C"), QStringList{"September, 2016=1609"});
}

TEST(AttendanceNumbersTest, PercentagesAndWholeNumbers) {
    const struct {
        double attended, held;
        int percent;
    } percents[] = {{1, 8, 12}, {3, 8, 38}, {30, 40, 75}, {29, 40, 72}, {5, 0, 0}, {0, 40, 0}, {41, 40, 102}};
    for (const auto& p : percents)
        EXPECT_EQ(attendance::AttendancePercent(p.attended, p.held), p.percent) << p.attended << "/" << p.held;

    const struct {
        const char* text;
        const char* after;
        int value;
    } wholes[] = {{"", "", 0}, {"75", "75", 75}, {"75.9", "75", 75}, {"12.5", "12", 12}, {".5", ".5", 0},
                  {"x", "x", 0}, {"80%", "80%", 80}, {"7.5.2", "7", 7}};
    for (const auto& w : wholes) {
        QString text = QString::fromLatin1(w.text);
        EXPECT_EQ(attendance::TextWholeNumber(text), w.value) << w.text;
        EXPECT_EQ(text, QString::fromLatin1(w.after)) << w.text;
    }
    EXPECT_EQ(attendance::AttendanceTitle(0, QStringLiteral("June, 2012")), QStringLiteral("Attendance Report - June, 2012"));
    EXPECT_EQ(attendance::AttendanceTitle(80, QStringLiteral("June, 2012")),
              QStringLiteral("Attendance Shortage (Below 80%) - June, 2012"));
}

TEST_F(ReportFeedTest, AttendanceTextsCarryEachSubjectsOwnFigures) {
    july();
    const QDateTime now(QDate(2016, 8, 2), QTime(10, 15, 0));
    // The choice's threshold is 0, so each of the three students is queued, and the call returns
    // that count.
    ASSERT_EQ(attendance::QueueAttendanceTexts(db(), choice(), QStringLiteral("75"), now), 3);
    const std::vector<outbox::Message> queued = outbox::WaitingMessages(db());
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].ge, QStringLiteral("9845000011"));
    // Subjects follow the student's Lang order and then Comb, with "-" where a count or maximum is
    // missing. Only subjects with a practical maximum carry an L part. Fields are separated by \r,
    // and the text ends with the college name and place.
    EXPECT_EQ(queued[0].suddi, QStringLiteral("Atnd Rep of July, 2016\rANAND\rENG-T:75\rKAN-T:69\rMAT-T:90\r"
                                              "PHY-T:90,L:75\rCHE-T:25,L:-\rBIO-T:-,L:-\rGOVT PU COLLEGE-TARNEVA"));
    EXPECT_EQ(queued[1].suddi, QStringLiteral("Atnd Rep of July, 2016\rBHAVYA\rKAN-T:-\rENG-T:100\rMAT-T:100\r"
                                              "PHY-T:100,L:100\rCHE-T:100,L:100\rCSC-T:0,L:-\rGOVT PU COLLEGE-TARNEVA"));
    // A queued text has stat "0", carries the given time formatted as date and time, and has a
    // Null sid.
    EXPECT_EQ(queued[0].stat, QStringLiteral("0"));
    EXPECT_EQ(queued[0].dina, QStringLiteral("2016-08-02 10:15:00"));
    EXPECT_TRUE(queued[0].sid.isNull());
}

TEST_F(ReportFeedTest, ShortageTextsGoOnlyToStudentsBelowTheThreshold) {
    july();
    // ANAND: CHE 25 %; BHAVYA: 100 % wherever classes were held (CSC held 0 does not count);
    // CHANDAN: 2 % in MAT.
    const QDateTime now(QDate(2016, 8, 2), QTime(10, 15, 0));
    ASSERT_EQ(attendance::QueueAttendanceTexts(db(), choice("1-A", 80), QStringLiteral("80"), now), 2);
    const std::vector<outbox::Message> queued = outbox::WaitingMessages(db());
    ASSERT_EQ(queued.size(), 2u);
    // The shortage prefix carries the threshold text given ("80"), not the number in the choice.
    EXPECT_TRUE(queued[0].suddi.startsWith(QStringLiteral("Atnd Shrtg (>80) of July, 2016\rANAND\r")));
    EXPECT_TRUE(queued[1].suddi.startsWith(QStringLiteral("Atnd Shrtg (>80) of July, 2016\rCHANDAN\r")));

    // A choice missing queues nothing, even over the rows of the last build.
    attendance::ReportChoice c = choice("1-A", 80);
    c.month = 0;
    // A missing month returns no value at all rather than 0, and the two texts queued earlier stay
    // the only ones.
    EXPECT_FALSE(attendance::QueueAttendanceTexts(db(), c, QStringLiteral("80"), now).has_value());
    EXPECT_EQ(outbox::WaitingMessages(db()).size(), 2u);
}

TEST_F(ReportFeedTest, PhoneTextsThatQueueAndThatDoNot) {
    iam("1-A", "01", "40");
    const struct {
        int sid;
        const char* phone;
        const char* queued;  // nullptr: none
    } cases[] = {{11, "9845000011", "9845000011"},
                 {12, "9845000012, 08182-22222,9845099999", "9845099999"},
                 {13, "98450000", nullptr},
                 {16, "", nullptr}};
    // FARAH has to exist before the loop below updates her phone and adds her row.
    addStudent({16, "FARAH", 3, "0102", "28293032", "1-A", 4, ""});
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE Students SET pPhone=? WHERE sid=?"), {QString::fromLatin1(c.phone), c.sid});
        iao(c.sid, "1-A", kJuly, {"30", "", "", "", "", "", nullptr, "", "", ""});
    }
    ASSERT_EQ(attendance::QueueAttendanceTexts(db(), choice(), QString(), QDateTime::currentDateTime()), 2);
    const std::vector<outbox::Message> queued = outbox::WaitingMessages(db());
    QStringList numbers;
    for (const outbox::Message& m : queued) numbers << m.ge;
    // The test does not fix the queue order, so the numbers are sorted before comparing.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"9845000011", "9845099999"}));
}

}  // namespace

// The report window's older reports: the admissions by year, the monthly attendance statement
// of a class and the progress report over the marks of table ML, with their failures.
#include "CollegeFixture.h"
#include "GoldenReference.h"

#include "reports/LegacyReportData.h"

using college_test::CollegeTest;

namespace {

class LegacyReports : public CollegeTest {
protected:
    // QFile::copy refuses to overwrite an existing file, so the assertion also fails if a template
    // is already in place. Failing here stops the test before any report runs.
    void SetUp() override {
        CollegeTest::SetUp();
        // The attendance statement's template lies in the folder "Reports" of the program folder.
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports/maa.rpt");
        // QFile::copy does not create missing folders, so the "Reports" folder is made first.
        QDir().mkpath(folders_.programFolder() + QStringLiteral("/Reports"));
        ASSERT_TRUE(QFile::copy(built, folders_.programFolder() + QStringLiteral("/Reports/maa.rpt")));
    }

    // Each pair is (student id, roll number). The KeyList row is written for the current academic
    // year, so a student enrolled here belongs to that class for this year only.
    void enrol(const QString& cls, std::initializer_list<std::pair<int, int>> students) {
        for (const auto& [sid, roll] : students)
            app_.gCn->exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?, ?, ?, ?)"),
                           {app_.gAcademicYear, sid, cls, roll});
    }
    // Writes one Attend row for one student and month code, with the attended count in CUM and the
    // held count in CMX. As the MonthNames test shows, 1206 is June and 1301 is January.
    void attend(int sid, int month, double attended, double held) {
        app_.gCn->exec(QStringLiteral("INSERT INTO Attend (STD, MON, CUM, CMX) VALUES (?, ?, ?, ?)"),
                       {sid, month, attended, held});
    }
    // One line per row of the table in ID order: the columns named, "null" for Null.
    QStringList rowsOf(const QString& table, const QStringList& columns) {
        QStringList out;
        // The column and table names are pasted into the SQL text, so they must be plain
        // identifiers. Null cells are written as "null" so they differ from empty cells, as in the
        // "|null" ends of tmprp1.
        db::Statement st = app_.gCn->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns.join(u','), table));
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) cells << (st.isNull(c) ? QStringLiteral("null") : st.text(c));
            out << cells.join(u'|');
        }
        return out;
    }
    // Both ends are included: numbered("F", 1, 11) gives F1 up to F11, eleven names.
    static QStringList numbered(const char* prefix, int from, int to) {
        QStringList names;
        for (int k = from; k <= to; ++k) names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(k);
        return names;
    }
    QString itemText(const frmRepBase& w, const QString& name) {
        for (const report::Page& p : w.pages().pages)
            for (const report::PageItem& i : p.items)
                if (i.section + u'.' + i.object == name) return i.text;
        return QStringLiteral("<none>");
    }
};

// Month codes may come as numbers or as text. A month part outside 1..12 (1213, 1200) or a null
// value gives an empty name.
TEST_F(LegacyReports, MonthNames) {
    const std::pair<QVariant, const char*> cases[] = {
        {1206, "June"}, {QStringLiteral("1301"), "January"}, {1312, "December"}, {1213, ""}, {1200, ""}, {QString(), ""}};
    // The streamed code identifies which case failed.
    for (const auto& [month, name] : cases)
        EXPECT_EQ(legacy::AttendanceMonthName(month), QString::fromLatin1(name)) << month.toString().toStdString();
}

TEST_F(LegacyReports, AttendanceStatementOfThreeMonthsWithAMissingMonth) {
    // Students 1, 2 and 5 hold rolls 1 to 3 of 1-A. Student 3 is in 1-B and must not reach the
    // statement.
    enrol(QStringLiteral("1-A"), {{1, 1}, {2, 2}, {5, 3}});
    enrol(QStringLiteral("1-B"), {{3, 1}});
    // For each month, student 1 attended held-2, student 5 held-1 and student 2 held-5. Student 2
    // has no July row, and student 3 attended once.
    for (const auto& [month, held] : {std::pair{1206, 22.0}, {1207, 47.0}, {1208, 71.0}}) {
        attend(1, month, held - 2, held);
        attend(5, month, held - 1, held);
        if (month != 1207) attend(2, month, held - 5, held);  // no row for July
        attend(3, month, 1, held);                             // another class
    }
    auto w = window();
    // With the pause at zero the test does not wait while the statement is built.
    w->attendancePauseMs = 0;
    w->ShowAttRep(QStringLiteral("1-A"));
    EXPECT_EQ(app_.gReportMode, 10);
    // The progress indicator is shown once and hidden once, even though the statement is built in
    // several steps.
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].modal);
    EXPECT_EQ(app_.gReportName, QStringLiteral("maa.rpt"));
    // An empty status text means the template opened and laid out without error. On failure the
    // stream prints the text.
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();

    // Each student keeps his own months: the missing July is empty, not the August of the next.
    const QString empties = QStringLiteral("||||||");  // F4..F10
    const QString kannada = QString::fromLatin1("\xC0\xA5\xC4\xE6");
    // One tmprp1 row per student in roll order. F1..F3 hold the attended counts for June to
    // August, e.g. student 2 (roll 2) has 22-5=17, then an empty July, then 71-5=66. F4..F10 stay
    // empty and F11 stays Null. NM is filled only for roll 1.
    EXPECT_EQ(rowsOf(QStringLiteral("tmprp1"), QStringList{"RF", "NO", "NM"} + numbered("F", 1, 11)),
              (QStringList{"1|1|" + kannada + "|20|45|69|" + empties + "|null", "1|2|null|17||66|" + empties + "|null",
                           "1|3|null|21|46|70|" + empties + "|null"}));
    // The single tmprp2 header row holds the college, place, title with the year, the class, the
    // month names SL1..SL3 and the held counts M1..M3 (22, 47, 71). The rest are empty.
    EXPECT_EQ(rowsOf(QStringLiteral("tmprp2"), QStringList{"RF", "T1", "T2", "T3", "T4"} + numbered("SL", 1, 10) +
                                                   numbered("M", 1, 10)),
              QStringList{"1|Government PU College|Tarikere|Attendance Statement (2012-13)|1-A|June|July|August|||||||"
                          "|22|47|71|||||||"});
    // The second month name reaches the laid-out page header, not only the work table.
    EXPECT_EQ(itemText(*w, QStringLiteral("PH.SL2")), QStringLiteral("July"));
    // The whole page model is compared with the stored reference named "maa".
    golden_test::compareWithReference(QStringLiteral("maa"), w->pages());
}

TEST_F(LegacyReports, AttendanceStatementOfElevenMonths) {
    enrol(QStringLiteral("2-B"), {{3, 7}});
    const int months[] = {1206, 1207, 1208, 1209, 1210, 1211, 1212, 1301, 1302, 1303, 1304};
    // For k = 0..10 the attended count is 10(k+1)-1 of 10(k+1) held, so F1 gets 9 and F11 gets
    // 109.
    for (int k = 0; k < 11; ++k) attend(3, months[k], 10 * (k + 1) - 1, 10 * (k + 1));
    // The return value 1 matches the single enrolled student written to tmprp1.
    EXPECT_EQ(legacy::FillAttendanceStatement(app_, QStringLiteral("2-B")), 1);
    EXPECT_EQ(rowsOf(QStringLiteral("tmprp1"), QStringList{"NO"} + numbered("F", 1, 11)),
              QStringList{"7|9|19|29|39|49|59|69|79|89|99|109"});
    // The header names only the first ten months.
    EXPECT_EQ(rowsOf(QStringLiteral("tmprp2"), numbered("SL", 9, 10) + numbered("M", 9, 10)),
              QStringList{"February|March|90|100"});
}

TEST_F(LegacyReports, AttendanceStatementWithoutItsTemplate) {
    // SetUp copied the template, so it is removed again to make the opening fail.
    QFile::remove(folders_.programFolder() + QStringLiteral("/Reports/maa.rpt"));
    auto w = window();
    w->attendancePauseMs = 0;
    w->ShowAttRep(QStringLiteral("1-A"));
    // Exactly one message is shown, and no window appears. The progress indicator is still shown
    // and hidden around the failure.
    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_TRUE(prompter_.last().text.startsWith(QStringLiteral("<#7533>"))) << prompter_.last().text.toStdString();
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Attendance Report"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    EXPECT_TRUE(shown_.empty());
}

TEST_F(LegacyReports, AdmissionsByYearAndItsFailure) {
    auto w = window();
    w->ShowAdmStat();
    ASSERT_EQ(shown_.size(), 1u);
    // Unlike the attendance statement, the admission statistics window is shown modeless.
    EXPECT_FALSE(shown_[0].modal);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    golden_test::compareWithReference(QStringLiteral("admstat"), w->pages());

    // The second window tries to open a template that no longer exists. shown_ staying at one
    // proves that no second window was shown.
    QFile::remove(folders_.programFolder() + QStringLiteral("/Reports.pua/admstat.rpt"));
    auto missing = window();
    missing->ShowAdmStat();
    EXPECT_TRUE(prompter_.last().text.startsWith(QStringLiteral("<#7532>"))) << prompter_.last().text.toStdString();
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Admission Statistics"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(shown_.size(), 1u);
}

// Extends the attendance fixture for progress reports: it sets the college address and term dates,
// enrols two students, seeds ML marks, and fills tmprp2 and tmprp3 as a previous card build would
// leave them.
class ProgressReports : public LegacyReports {
protected:
    void SetUp() override {
        LegacyReports::SetUp();
        app_.gCollegeAddress = QStringLiteral("B.H. Road, Tarikere");
        // The MON codes the term test expects, 1210 and 1303, share their year and month with
        // these D2 and D4 dates.
        app_.gCn->exec(QStringLiteral("UPDATE Info SET D2 = '2012-10-15', D4 = '2013-03-31' WHERE ID = 1"));
        // gRsInfo is reopened after the UPDATE so the report code reads the new dates.
        app_.gRsInfo.open(*app_.gCn, QStringLiteral("SELECT * FROM Info WHERE ID = 1"));
        enrol(QStringLiteral("1-A"), {{1, 1}, {2, 2}});
        // Marks not given are filled with "50". QString() is stored as an empty text and
        // QVariant() as Null, and the two read back differently.
        mark(1, 3, {QString(), QVariant(), QStringLiteral("45"), QStringLiteral("Ab")});
        mark(1, 6, {QString(), QVariant()});
        mark(2, 6, {QStringLiteral("7"), QString()});
        // A row of another year, which the filling of empty marks must leave alone.
        mark(2, 3, {QStringLiteral("61"), QStringLiteral("62")}, QStringLiteral("2011-12"));
        // What the last progress card build left in the work tables: its header and one student.
        app_.gCn->exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1, T2) VALUES (1, 'College', 'Tarikere')"));
        app_.gCn->exec(QStringLiteral("INSERT INTO tmprp3 (RF, T1, T2) VALUES (1, 'ANAND', '1234')"));
    }
    void mark(int sid, int item, const QVariantList& marks, const QString& year = QStringLiteral("2012-13")) {
        QVariantList values = {sid, year, item};
        // Values are bound in column order: StudentID, AccYear, Item, then S01 to S04.
        for (int k = 0; k < 4; ++k) values << (k < marks.size() ? marks[k] : QVariant(QStringLiteral("50")));
        app_.gCn->exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Item, S01, S02, S03, S04) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       values);
    }
    QStringList marks() {
        QStringList out;
        // S01, S02 and S16 are wrapped in ifnull so Null reads "null", apart from an empty text.
        // S03 and S04 are read as they are.
        db::Statement st = app_.gCn->prepare(QStringLiteral(
            "SELECT StudentID, AccYear, Item, ifnull(S01, 'null'), ifnull(S02, 'null'), S03, S04, ifnull(S16, 'null') "
            "FROM ML ORDER BY StudentID, AccYear, Item"));
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) cells << st.text(c);
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(ProgressReports, EmptyMarksOfTheFirstRowBecomeZero) {
    // Student 1's item 3 gets 0 in its empty S01, Null S02 and S16, while its item 6 keeps the
    // empty and the Null. The 2011-12 row is untouched. Student 2's item 6, its only row of this
    // year, gets 0 in S02 and S16.
    legacy::FillEmptyLegacyMarks(app_);
    EXPECT_EQ(marks(), (QStringList{"1|2012-13|3|0|0|45|Ab|0", "1|2012-13|6||null|50|50|null", "2|2011-12|3|61|62|50|50|null",
                                    "2|2012-13|6|7|0|50|50|0"}));
}

// "progress.rpt" opens the shipped progress card (the same file whatever the letter case). The
// procedure passes the college, the year and the term's test and month; the card takes the
// college code of them and shows the rows of the last progress card build.
TEST_F(ProgressReports, TermEndsGiveTheMonthAndTheTest) {
    // final selects the end of term. month and test are the MON and Test values the procedure must
    // pass for it.
    struct Case {
        bool final;
        int month;
        int test;
    };
    for (const Case c : {Case{false, 1210, 3}, Case{true, 1303, 6}}) {
        SCOPED_TRACE(c.final);
        // Both lists are cleared so each case checks only its own window and progress calls.
        shown_.clear();
        progress_.clear();
        auto w = window();
        w->ProgressReport(c.final);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_FALSE(shown_[0].modal);
        EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
        EXPECT_EQ(app_.gReportName, QStringLiteral("progress.rpt"));
        ASSERT_TRUE(w->opening().isOpen());
        EXPECT_EQ(w->opening().report()->tmpl().title, QStringLiteral("Progress Report"));
        const QVariantMap& passed = w->opening().passedParameters();
        EXPECT_EQ(passed.value(QStringLiteral("MON")).toInt(), c.month);
        EXPECT_EQ(passed.value(QStringLiteral("Test")).toInt(), c.test);
        EXPECT_EQ(passed.value(QStringLiteral("AccYear")).toString(), app_.gAcademicYear);
        EXPECT_EQ(passed.value(QStringLiteral("Razuvo")).toString(), QStringLiteral("Government PU College, Tarikere"));
        EXPECT_EQ(passed.value(QStringLiteral("Address")).toString(), QStringLiteral("B.H. Road, Tarikere"));
        EXPECT_EQ(passed.value(QStringLiteral("cod")).toString(), QStringLiteral("PU0412"));
        // The report's own parameter list holds no MON value, although the procedure passed one.
        EXPECT_EQ(w->opening().report()->parameterValues(QStringLiteral("MON")), QVariantList());
        // The college code reaches the page header, and the detail shows the tmprp3 row written in
        // SetUp.
        EXPECT_EQ(itemText(*w, QStringLiteral("PH.cod")), QStringLiteral("PU0412"));
        EXPECT_EQ(itemText(*w, QStringLiteral("D.T1")), QStringLiteral("ANAND"));
        EXPECT_EQ(w->pages().pages.size(), 1u);
    }
}

TEST_F(ProgressReports, AStudentWithoutMarksStopsTheReport) {
    // Student 5 is enrolled but has no row in ML.
    enrol(QStringLiteral("1-A"), {{5, 3}});
    const QStringList before = marks();
    auto w = window();
    w->ProgressReport(true);
    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_TRUE(prompter_.last().text.startsWith(QStringLiteral("<#7536>"))) << prompter_.last().text.toStdString();
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Progress Report"));
    // The stop is an information message, not an exclamation, and no window is shown.
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Information);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(marks(), before);  // nothing half done
}

}  // namespace

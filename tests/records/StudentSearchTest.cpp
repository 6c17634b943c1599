// The searches of the student reports window over the small college.
#include "DetailFixture.h"

#include "records/StudentSearch.h"

using namespace records;
using detail_test::DetailTest;
using detail_test::kArts;
using detail_test::kScience;

namespace search_test {

// The list keeps the order of the search result, so each comparison checks the order as well as
// the members.
QList<qint32> sidsOf(const QVector<FoundStudent>& found) {
    QList<qint32> sids;
    for (const FoundStudent& f : found) sids << f.sid;
    return sids;
}

// Admission years come newest first, and the last argument of AdmissionYears and CourseClasses
// limits the result to one register. Fee codes read as a two-digit code, then a comma and the
// name.
TEST_F(DetailTest, ListsOfTheWindow) {
    EXPECT_EQ(Courses(db()), (QVector<std::pair<QString, qint32>>{{QStringLiteral("Science"), 1}, {QStringLiteral("Arts"), 2}}));
    EXPECT_EQ(FeeCodeItems(db()), (QStringList{"00, General", "01, Reserved", "02, Free"}));
    EXPECT_EQ(AdmissionYears(db(), 0), (QStringList{"2016", "2015"}));
    EXPECT_EQ(AdmissionYears(db(), 1), (QStringList{"2016"}));
    EXPECT_EQ(YearClasses(db(), QStringLiteral("2016-17")), (QStringList{"1-A", "1-C", "2-A", "2-B"}));
    EXPECT_EQ(CourseClasses(db(), kScience, QStringLiteral("2016-17"), 0), (QStringList{"1-A", "2-A"}));
    EXPECT_EQ(CourseClasses(db(), kScience, QStringLiteral("2016-17"), 1), (QStringList{"2-B"}));
    EXPECT_EQ(CourseClasses(db(), kArts, QStringLiteral("2016-17"), 0), (QStringList{"1-C"}));
}

TEST_F(DetailTest, StudentsOfAYearAndOfAClass) {
    // Students of a year are chosen by the calendar year of admission, the course and the
    // register. Sid 3 is found only with register 1.
    EXPECT_EQ(sidsOf(YearStudents(db(), 2016, kScience, 0)), (QList<qint32>{4, 5, 40000}));
    EXPECT_EQ(sidsOf(YearStudents(db(), 2016, kScience, 1)), (QList<qint32>{3}));
    EXPECT_EQ(sidsOf(YearStudents(db(), 2015, kScience, 0)), (QList<qint32>{1, 2}));
    // By roll number, every status.
    EXPECT_EQ(sidsOf(ClassStudents(db(), QStringLiteral("2016-17"), QStringLiteral("1-A"), kScience, 0)),
              (QList<qint32>{40000, 4}));
    // Sid 2 is listed before sid 1, which shows the class order follows roll numbers and not sids.
    EXPECT_EQ(sidsOf(ClassStudents(db(), QStringLiteral("2016-17"), QStringLiteral("2-A"), kScience, 0)),
              (QList<qint32>{2, 1}));
    EXPECT_TRUE(ClassStudents(db(), QStringLiteral("2016-17"), QStringLiteral("2-A"), kScience, 1).isEmpty());
}

TEST_F(DetailTest, SearchByModeAndField) {
    struct Case {
        SearchMode mode;
        SearchField field;
        const char* text;
        std::optional<int> year;
        std::optional<qint32> course;
        const char* cls;
        SearchOutcome outcome;
        QList<qint32> sids;
    };
    // In Search mode, name matching ignores letter case. Without a "%" the whole name must match,
    // so "ani" finds nothing while "an%" finds four students.
    const Case cases[] = {
        // Search mode: both registers, every year, by name and father.
        {SearchMode::Search, SearchField::Name, "an%", {}, kScience, "", SearchOutcome::Done, {1, 6, 2, 3}},
        {SearchMode::Search, SearchField::Name, "ANIL", {}, {}, "", SearchOutcome::Done, {2}},
        {SearchMode::Search, SearchField::Name, "ani", {}, {}, "", SearchOutcome::Done, {}},
        // Leading blanks are kept: only the name that has them.
        {SearchMode::Search, SearchField::Name, " anu", {}, {}, "", SearchOutcome::Done, {4}},
        {SearchMode::Search, SearchField::Name, " an%", {}, {}, "", SearchOutcome::Done, {4}},
        // A quote is searched for as typed.
        {SearchMode::Search, SearchField::Name, "o'brien", {}, {}, "", SearchOutcome::Done, {5}},
        {SearchMode::Search, SearchField::Name, "'; DROP TABLE Students; --", {}, {}, "", SearchOutcome::Done, {}},
        // Admission Reg: the year and course, both registers.
        {SearchMode::AdmissionReg, SearchField::Name, "an%", 2015, kScience, "", SearchOutcome::Done, {1, 2}},
        {SearchMode::AdmissionReg, SearchField::Name, "an%", 2016, kScience, "", SearchOutcome::Done, {3}},
        {SearchMode::AdmissionReg, SearchField::Name, "an%", {}, kScience, "", SearchOutcome::NeedYear, {}},
        {SearchMode::AdmissionReg, SearchField::Name, "an%", 2016, {}, "", SearchOutcome::Ignored, {}},
        // Key List: the class of the year and the course.
        {SearchMode::KeyList, SearchField::Name, "an%", {}, kScience, "2-A", SearchOutcome::Done, {2, 1}},
        {SearchMode::KeyList, SearchField::Name, "an%", {}, kArts, "1-C", SearchOutcome::Done, {6}},
        {SearchMode::KeyList, SearchField::Name, "an%", {}, kScience, "", SearchOutcome::Done, {}},
        // The admission number ignores mode, year, course and register, and is exact.
        {SearchMode::AdmissionReg, SearchField::AdmitNo, "a3", {}, {}, "", SearchOutcome::Done, {3}},
        {SearchMode::KeyList, SearchField::AdmitNo, "O'5", {}, kArts, "1-C", SearchOutcome::Done, {5}},
        {SearchMode::Search, SearchField::AdmitNo, "A%", {}, {}, "", SearchOutcome::Done, {}},
        // Nothing happens without a field or with blanks only.
        {SearchMode::Search, SearchField::None, "anil", {}, kScience, "", SearchOutcome::Ignored, {}},
        {SearchMode::Search, SearchField::Name, "   ", {}, kScience, "", SearchOutcome::Ignored, {}},
    };
    // The academic year is fixed at 2016-17, which Key List mode uses together with the class and
    // the course.
    for (const Case& c : cases) {
        SearchRequest r;
        r.mode = c.mode;
        r.field = c.field;
        r.text = QString::fromLatin1(c.text);
        r.year = c.year;
        r.course = c.course;
        r.academicYear = QStringLiteral("2016-17");
        r.cls = QString::fromLatin1(c.cls);
        // The one default element is kept only when the search does not run. A finished search
        // replaces it, even with an empty result.
        QVector<FoundStudent> found{FoundStudent{}};  // a search that does not run leaves this
        EXPECT_EQ(SearchStudents(db(), r, found), c.outcome) << c.text;
        if (c.outcome == SearchOutcome::Done) EXPECT_EQ(sidsOf(found), c.sids) << c.text;
        else EXPECT_EQ(found.size(), 1) << c.text;
    }
    // The Students table still holds its seven rows after the text containing DROP TABLE was
    // searched, which shows the typed text was used only as a value.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(), 7);
}

TEST_F(DetailTest, RowsOfTheResultList) {
    QVector<FoundStudent> found;
    // The request is filled in member order: mode, field, text, year and course, with the last two
    // members left empty.
    ASSERT_EQ(SearchStudents(db(), {SearchMode::Search, SearchField::Name, QStringLiteral("an%"), {}, {}, {}, {}}, found),
              SearchOutcome::Done);
    // Serials are padded to three digits and widen beyond 999. Names and fathers come back in
    // title case, a missing father shows as "-", and a Null admission number sets hasAdmitNo to
    // false.
    const QVector<ListRow> rows = ListRows(found);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].serial, u"001");
    EXPECT_EQ(rows[0].name, u"Anand Kumar");
    EXPECT_EQ(rows[0].father, u"Ramesh");
    EXPECT_EQ(rows[1].sid, 6);
    EXPECT_FALSE(rows[1].hasAdmitNo);  // a Null admission number adds no cell
    EXPECT_EQ(rows[2].name, u"Anil");
    EXPECT_EQ(rows[2].father, u"-");
    EXPECT_TRUE(rows[2].hasAdmitNo);
    EXPECT_EQ(rows[2].admitNo, u"A2");
    EXPECT_EQ(SerialText(999), u"999");
    EXPECT_EQ(SerialText(1000), u"1000");
    // 1001 default entries give a last serial of "1001", so the count is never cut to three
    // digits.
    EXPECT_EQ(ListRows(QVector<FoundStudent>(1001)).last().serial, u"1001");
}

TEST_F(DetailTest, YearsOfAChosenStudent) {
    // A student without key-list rows gives "-" as the newest year, and AdmissionYearOf gives 0
    // for an unknown student.
    EXPECT_EQ(NewestKeyYear(db(), 1), u"2016-17");
    EXPECT_EQ(NewestKeyYear(db(), 5), u"-");
    EXPECT_EQ(NewestKeyYear(db(), 40000), u"2016-17");
    EXPECT_EQ(AdmissionYearOf(db(), 1), 2015);
    EXPECT_EQ(AdmissionYearOf(db(), 99), 0);
}

}  // namespace search_test

// The marks and result texts for the parents: the lines of a text from its row's columns, then
// the texts of a built class queued in the outbox for the students with a mobile number.

#include "MarksFixture.h"

#include "exams/MarksSms.h"
#include "exams/ResultSheet.h"

#include <QRegularExpression>

using namespace exams;
using namespace exams_test;

namespace {

// The six subject codes passed to ComposeSmsText in the direct text tests, in the order of columns
// F1 to F6; each test expects the k-th mark after the k-th code.
const QStringList kSixSubjects = {"ENG", "KAN", "MAT", "PHY", "CHE", "BMA"};

// Fills keys 1 to 10 from texts[n-1]. QStringList::value returns an empty string past the end, so
// a shorter list, even {}, leaves the remaining columns empty.
SmsColumns smsColumns(const QStringList& texts) {
    SmsColumns f;
    for (int n = 1; n <= 10; ++n) f[n] = texts.value(n - 1);
    return f;
}

// Joins the expected lines with carriage returns only, with nothing after the last line, which is
// the shape the composed texts are compared against.
QString lines(const QStringList& texts) { return texts.join(u'\r'); }

// The third case shows how marks are summed: 70.5 becomes 70, "12abc" adds its leading 12, and "
// ", "0", "" and "-" add nothing, giving 82. In the first case "Ab" adds nothing: 45+38+52+61+70 =
// 266.
TEST(MarksSmsTextTest, MarksTextsAddTheMarksWholeAfterEachStep) {
    const struct {
        QStringList marks;  // F1..F6
        const char* total;
    } cases[] = {
        {{"45", "38", "Ab", "52", "61", "70"}, "266"},
        // 44.5 -> 44; 44 + 0.5 -> 44; 44 + 1.5 -> 46 (halves to the even whole number each time)
        {{"44.5", "", "-", "0.5", "1.5", "Ab"}, "46"},
        {{"70.5", "12abc", " ", "0", "", "-"}, "82"},
        {{"", "", "", "", "", ""}, "0"},
    };
    for (const auto& c : cases) {
        // The arguments are the examination title, the student's name, the subject codes, the
        // row's columns, and the college name and place.
        const QString text = ComposeSmsText(SmsTextKind::Marks, QStringLiteral("Annual Examination"),
                                            QStringLiteral("ANAND KUMAR"), kSixSubjects, smsColumns(c.marks),
                                            QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
        // The first line keeps a trailing space after "Rep of". "ANAND KUMAR" is expected as "A
        // Kumar": the earlier words cut to their initials and the last word in title case.
        QStringList expected = {"Annual Examination Rep of ", "A Kumar"};
        // A marks text shows each mark exactly as stored ("44.5", "Ab", or an empty string); only
        // the total is rounded.
        for (int k = 0; k < 6; ++k) expected << kSixSubjects.at(k) + u'-' + c.marks.at(k);
        // "Total:" has no space before the number. The college name and place are joined by a
        // hyphen.
        expected << QStringLiteral("Total:") + QString::fromLatin1(c.total) << "Government PU College-Tarikere";
        EXPECT_EQ(text, lines(expected)) << c.total;
    }
}

// Column 3 ("143", which is 78+65) and column 8 ("252", which is 45+70+77+60) appear nowhere in
// the expected text. The subject lines come from columns 1, 2, 4, 5, 6 and 7, column 9 gives the
// total and column 10 the result.
TEST(MarksSmsTextTest, ResultTextsSkipTheLanguageTotal) {
    const QString text =
        ComposeSmsText(SmsTextKind::Result, QStringLiteral("First Test"), QStringLiteral("  FIRSTNAME MIDDLE SURNAME "),
                       kSixSubjects,
                       smsColumns({"78/100", "65/100", "143", "45/100", "70/100", "77/100", "60/100", "252", "412/600", "Pass"}),
                       QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
    // Result texts use a colon after the code, the labels "Totl: " and "Rslt: " with a space, and
    // the fixed college line "Govt PUCollege Tarikere". The padded name is trimmed before it is
    // shortened.
    EXPECT_EQ(text, lines({"First Test Rep of ", "F M Surname", "ENG:78/100", "KAN:65/100", "MAT:45/100", "PHY:70/100",
                           "CHE:77/100", "BMA:60/100", "Totl: 412/600", "Rslt: Pass", "Govt PUCollege Tarikere"}));
    // Lines are separated only by '\r', and no separator follows the last line.
    EXPECT_FALSE(text.contains(u'\n'));
    EXPECT_FALSE(text.endsWith(u'\r'));
}

// These cases show the expected names: several words become initials plus a title-cased surname,
// and a single word is title-cased whole. A 16-letter first word is kept whole without its second
// word, a 13-character "FIRSTNAMEXX Y" stays whole, and an empty name gives an empty line.
TEST(MarksSmsTextTest, NamesAreShortenedToTwelveKeptWhole) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"FIRSTNAME MIDDLE SURNAME", "F M Surname"},
                 {"RAVI", "Ravi"},
                 {"ABCDEFGHIJKLMNOP Y", "Abcdefghijklmnop"},
                 {"FIRSTNAMEXX Y", "Firstnamexx Y"},
                 {"", ""}};
    for (const auto& c : cases) {
        const QString text = ComposeSmsText(SmsTextKind::Marks, QStringLiteral("First Test"), QString::fromLatin1(c.name),
                                            kSixSubjects, smsColumns({}), QStringLiteral("C"), QStringLiteral("P"));
        // The shortened name is the second '\r'-separated line. If the text had no second line,
        // value(1) would give an empty string.
        EXPECT_EQ(text.split(u'\r').value(1), QString::fromLatin1(c.shown)) << c.name;
    }
}

// The annual examination of class 1-A: students 1 (a mobile number), 2 (Null), 3 (empty) and 7
// (a landline, a comma and a mobile; a quote in the name).
class MarksSmsQueueTest : public MarksTest {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        // Student 7 in 1-A has a phone field that holds a landline, a comma and a mobile. The
        // outbox tests expect only the mobile 9448077777 as the number.
        addStudent(7, "d'SOUZA ROHAN KUMAR", "0102", "28293024", "1-A", 4, "08261-22233,9448077777", kScience);
        addAnnualMarks();
        // These are student 7's marks for item 6 in ten columns, the last two Null. They give the
        // "KAN-Ab", "PHY--" and "CHE-" lines below.
        addMarks(7, "1-A", 6, {"40.5", "Ab", "30", "-", "", "45", "20", "", QVariant(), QVariant()});
    }

    // The queued rows: number, text, status.
    QStringList outboxRows() {
        // Each row reads number|text|status in ID order, so the expected lists also check the
        // order of queuing.
        QStringList rows;
        db::Statement st = db().prepare(QStringLiteral("SELECT Ge, Suddi, Stat FROM SMSCenter ORDER BY ID"));
        while (st.step()) rows << st.text(0) + u'|' + st.text(1) + u'|' + st.text(2);
        return rows;
    }
    QStringList dinaValues() {
        QStringList values;
        db::Statement st = db().prepare(QStringLiteral("SELECT Dina FROM SMSCenter ORDER BY ID"));
        while (st.step()) values << st.text(0);
        return values;
    }

    // This build state is handed to the builders. The builder must run before ComposeClassTexts
    // reads the built class.
    MarksBuildState state_;
};

TEST_F(MarksSmsQueueTest, MarksTextsGoToTheStudentsWithAMobileNumber) {
    // A college name containing an apostrophe is expected unchanged in the queued text.
    app_.gCollegeName = QStringLiteral("St. Mary's PU College");
    ASSERT_TRUE(BuildExamMarksList(app_, examChoice(QStringLiteral("1-A"), 6), true, state_));
    // The window is widened by a second on each side because Dina is stored to whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QVector<QueuedText> texts = ComposeClassTexts(app_, SmsTextKind::Marks, QStringLiteral("Annual Examination"));
    // Only two of the four students of 1-A are queued. Students 2 and 3 have a Null or an empty
    // phone.
    EXPECT_EQ(QueueClassTexts(app_, SmsTextKind::Marks, texts, QDateTime::currentDateTime()), 2);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    EXPECT_EQ(outboxRows(),
              (QStringList{"9448012345|" + lines({"Annual Examination Rep of ", "A Kumar", "ENG-78", "KAN-65", "MAT-70",
                                                  "PHY-70", "CHE-77", "BMA-60", "Total:420",
                                                  "St. Mary's PU College-Tarikere"}) + "|0",
                           // the mobile number alone; 40.5 counts 40 (half to even); "Ab", "-" and "" count 0
                           "9448077777|" + lines({"Annual Examination Rep of ", "D R Kumar", "ENG-40.5", "KAN-Ab",
                                                  "MAT-50", "PHY--", "CHE-", "BMA-45", "Total:135",
                                                  "St. Mary's PU College-Tarikere"}) + "|0"}));
    // Marks texts keep the time of queuing.
    for (const QString& dina : dinaValues()) {
        // Marks rows store the full queuing time in this format. Result rows store only the date
        // (see the next test).
        const QDateTime when = QDateTime::fromString(dina, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ASSERT_TRUE(when.isValid()) << dina.toStdString();
        EXPECT_TRUE(when >= before && when <= after) << dina.toStdString();
    }
}

TEST_F(MarksSmsQueueTest, ResultTextsAreDatedWithTheDay) {
    MarksChoice c = examChoice(QStringLiteral("1-A"), 6);
    c.english = true;
    c.combination = QStringLiteral("-");
    c.combinationPosition = 0;
    ASSERT_TRUE(BuildResultSheet(app_, c, ResultSheetMode::Sms, state_));
    // itemText carries the title of the chosen examination, here "Annual Examination", into the
    // texts.
    const QVector<QueuedText> texts = ComposeClassTexts(app_, SmsTextKind::Result, c.itemText);
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(QueueClassTexts(app_, SmsTextKind::Result, texts, now), 2);
    // BMA's maximum row holds no maximum: its mark stands over 0 and adds nothing to the maximum.
    EXPECT_EQ(outboxRows(),
              (QStringList{"9448012345|" + lines({"Annual Examination Rep of ", "A Kumar", "ENG:78/100", "KAN:65/100",
                                                  "MAT:45/100", "PHY:70/100", "CHE:77/100", "BMA:60/0",
                                                  "Totl: 395/500", "Rslt: Pass", "Govt PUCollege Tarikere"}) + "|0",
                           "9448077777|" + lines({"Annual Examination Rep of ", "D R Kumar", "ENG:40.5/100", "KAN:Ab/100",
                                                  "MAT:30/100", "PHY:0/100", "CHE:0/100", "BMA:45/0", "Totl: 115/500",
                                                  "Rslt: Fail", "Govt PUCollege Tarikere"}) + "|0"}));
    // Every result row is expected to hold only this day's date, unlike the full time of marks
    // rows.
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(dinaValues(), (QStringList{today, today}));
}

// Rows are written straight into tmprp1, so no builder runs. Student 8 is added in 1-B only as the
// target of AN 8.
TEST_F(MarksSmsQueueTest, RowsWithoutSubjectsStudentsOrNumbers) {
    // Student 8 takes a language the catalogue does not hold; AN 99 names no student; a Null and
    // a "-" phone get no text. NO orders the rows as numbers.
    addStudent(8, "RAVI", "0199", "28293024", "1-B", 2, "9448000008", kScience);
    const struct {
        int no;
        QVariant an;
        QVariant tn;
    } rows[] = {{10, 8, "9448000008"}, {2, 99, "9448000099"}, {3, 1, QVariant()}, {4, 1, "-"}};
    // Every row gets marks '1' to '6' in F1 to F6, so each queued text totals 1+2+3+4+5+6 = 21.
    for (const auto& r : rows)
        db().exec(QStringLiteral("INSERT INTO tmprp1 (RF, NO, NM, AN, TN, F1, F2, F3, F4, F5, F6) "
                                 "VALUES (1, ?, 'Ravi', ?, ?, '1', '2', '3', '4', '5', '6')"),
                  {r.no, r.an, r.tn});
    const QVector<QueuedText> texts = ComposeClassTexts(app_, SmsTextKind::Marks, QStringLiteral("First Test"));
    // The Null phone (NO 3) and the "-" phone (NO 4) give no text, which leaves two.
    ASSERT_EQ(texts.size(), 2);
    // NO 2 comes before NO 10, which it would not as text. AN 99 matches no student, so every mark
    // appears with an empty code, such as "-1".
    EXPECT_EQ(texts.at(0).number, QStringLiteral("9448000099"));
    EXPECT_EQ(texts.at(0).text, lines({"First Test Rep of ", "Ravi", "-1", "-2", "-3", "-4", "-5", "-6", "Total:21",
                                       "Government PU College-Tarikere"}));
    EXPECT_EQ(texts.at(1).number, QStringLiteral("9448000008"));
    // For student 8, only the second language's code is empty ("-2"). The other five subject codes
    // are found.
    EXPECT_EQ(texts.at(1).text, lines({"First Test Rep of ", "Ravi", "ENG-1", "-2", "MAT-3", "PHY-4", "CHE-5", "BMA-6",
                                       "Total:21", "Government PU College-Tarikere"}));
}

TEST_F(MarksSmsQueueTest, AFailedQueueLeavesNoRow) {
    const QVector<QueuedText> texts = {{QStringLiteral("9448012345"), QStringLiteral("a")},
                                       {QStringLiteral("9448012346"), QStringLiteral("b")}};
    // The trigger aborts only the second insert, after the first row was already written.
    db().exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON SMSCenter WHEN NEW.Suddi='b' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(QueueClassTexts(app_, SmsTextKind::Marks, texts, QDateTime::currentDateTime()), db::Error);
    // No row remains, the first included, so queuing either writes every text or none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter")), 0);
}

}  // namespace

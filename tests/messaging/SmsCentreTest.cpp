// The data of the SMS centre: the outbox days, the texts as the box shows and counts them, the
// custom messages queued, and the recipient lists with the entries they give.

#include "messaging/SmsCentre.h"

#include "SmsCentreFixture.h"

namespace {

using messaging_test::SmsCentreTest;
using namespace smscentre;

// A fixed day for queueing, so each expected Dina value can be written out, as "2012-08-15" in the
// custom-message rows.
const QDate kCentreDay(2012, 8, 15);

// Keeps only each recipient's text, in list order, so a whole list can be compared with one
// QStringList; keys are checked on their own.
QStringList recipientTexts(const std::vector<Recipient>& list) {
    QStringList texts;
    for (const Recipient& r : list) texts << r.text;
    return texts;
}

// CountText gives "length/parts", where the parts are the length divided by 160 plus one: 159
// gives 159/1, 160 gives 160/2 and 320 gives 320/3. An empty text still shows one part. Each line
// break counts as two, so "a\nb" counts 1 + 2 + 1 = 4.
TEST(SmsCentreTextTest, TheCountTakesALineBreakAsTwoAndAPartPer160) {
    const struct {
        QString shown;
        const char* count;
    } cases[] = {
        {QString(), "0/1"},
        {QString(159, u'x'), "159/1"},
        {QString(160, u'x'), "160/2"},
        {QString(319, u'x'), "319/2"},
        {QString(320, u'x'), "320/3"},
        {QStringLiteral("a\nb"), "4/1"},
        // 157 characters and a line break are 159; one more character makes 160
        {QString(156, u'x') + u'\n' + u'y', "159/1"},
        {QString(157, u'x') + u'\n' + u'y', "160/2"},
    };
    // Streaming the shown size names the failing case.
    for (const auto& c : cases) EXPECT_EQ(CountText(c.shown), QString::fromLatin1(c.count)) << c.shown.size();
}

// StoredText turns each "\n", and each "\r\n" pair, into one "\r". ShownText turns each "\r" back
// into "\n". A stored text taken through ShownText and back comes out unchanged, trailing "\r"
// included.
TEST(SmsCentreTextTest, LineBreaksAreStoredAsASingleCarriageReturn) {
    EXPECT_EQ(StoredText(QStringLiteral("Dear parent,\nexam on Monday\n\nPrincipal")),
              QStringLiteral("Dear parent,\rexam on Monday\r\rPrincipal"));
    EXPECT_EQ(StoredText(QStringLiteral("a\r\nb")), QStringLiteral("a\rb"));
    EXPECT_EQ(ShownText(QStringLiteral("Annual Rep of \rA Kumar\r\rend")), QStringLiteral("Annual Rep of \nA Kumar\n\nend"));
    EXPECT_EQ(StoredText(ShownText(QStringLiteral("x\ry\r"))), QStringLiteral("x\ry\r"));
}

// Only the length is checked: ten letters pass as a number, while nine or twelve digits and an
// empty text do not.
TEST(SmsCentreTextTest, OnlyTenOrElevenCharactersMakeANumber) {
    const struct {
        const char* typed;
        bool number;
    } cases[] = {{"944801234", false}, {"9448012345", true}, {"94480123456", true}, {"944801234567", false},
                 {"", false},          {"abcdefghij", true}};
    for (const auto& c : cases) EXPECT_EQ(IsMobileNumberLength(QString::fromLatin1(c.typed)), c.number) << c.typed;
}

// Five rows are queued, two with a time of day and three by day alone. The expected list comes in
// day order although the earlier day was queued second, and kCentreDay appears more than once.
TEST_F(SmsCentreTest, EachDinaValueIsADayEntry) {
    queueAt(QDateTime(kCentreDay, QTime(10, 30)), QStringLiteral("b"));
    queueOn(kCentreDay.addDays(-1), QStringLiteral("a"));
    queueAt(QDateTime(kCentreDay, QTime(9, 0)), QStringLiteral("c"));
    queueOn(kCentreDay, QStringLiteral("d"));
    queueOn(kCentreDay, QStringLiteral("e"));
    EXPECT_EQ(OutboxDinaDays(db()), (std::vector<QDate>{kCentreDay.addDays(-1), kCentreDay, kCentreDay, kCentreDay}));
}

// Each number gets its own row, with Stat 0, the text as given with its "\r" kept, and the day as
// yyyy-MM-dd. The trigger refuses only the second number of the next call. That call throws
// db::Error and leaves the count at 2, so the row for "1" is not kept either.
TEST_F(SmsCentreTest, CustomMessagesAreQueuedTogether) {
    QueueCustomMessages(db(), {QStringLiteral("9448000003"), QStringLiteral("94480000041")}, QStringLiteral("It's\rdone"),
                        kCentreDay);
    EXPECT_EQ(outboxRows(), (QStringList{"9448000003|It's\rdone|0|2012-08-15", "94480000041|It's\rdone|0|2012-08-15"}));

    db().exec(QStringLiteral("CREATE TRIGGER refuse_second BEFORE INSERT ON SMSCenter WHEN NEW.Ge='2' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(QueueCustomMessages(db(), {QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("x"), kCentreDay), db::Error);
    EXPECT_EQ(outboxRows().size(), 2);
}

// Science has two Schemes rows but is listed once. Classes come from the key-list rows of the
// given year and course, in sorted order. Admission years are the years of the AdmitDate values of
// the course's students; course 2 has no students and gives an empty list.
TEST_F(SmsCentreTest, CoursesClassesAndYears) {
    const std::vector<Course> courses = RecipientCourses(db());
    ASSERT_EQ(courses.size(), 2u);
    EXPECT_EQ(courses[0].name, QStringLiteral("Arts"));
    EXPECT_EQ(courses[0].number, 1);
    EXPECT_EQ(courses[1].name, QStringLiteral("Science"));
    EXPECT_EQ(courses[1].number, 3);
    EXPECT_EQ(CourseClasses(db(), QStringLiteral("2016-17"), 3), (QStringList{"1-A", "2"}));
    EXPECT_EQ(CourseClasses(db(), QStringLiteral("2015-16"), 3), QStringList{"1-A"});
    EXPECT_EQ(AdmissionYears(db(), 3), (QStringList{"2015", "2016"}));
    EXPECT_EQ(AdmissionYears(db(), 2), QStringList());
}

// Each entry's text is the roll number, a tab and the name, in roll order, and the key is the
// student's sid: RAVISHANKR, roll 1, has key 4.
TEST_F(SmsCentreTest, RecipientsByClassYearAndStaff) {
    const std::vector<Recipient> cls = ClassRecipients(db(), QStringLiteral("2016-17"), 3, QStringLiteral("1-A"));
    EXPECT_EQ(recipientTexts(cls), (QStringList{"1\tRAVISHANKR", "2\tSHANKARAN", "3\tNO PHONE"}));
    EXPECT_EQ(cls.front().key, 4);
    // A student admitted in the year is listed once for every key-list row.
    EXPECT_EQ(recipientTexts(YearRecipients(db(), 3, 2015)), (QStringList{"1\tANAND KUMAR", "3\tANAND KUMAR"}));
    EXPECT_EQ(recipientTexts(YearRecipients(db(), 3, 2016)), (QStringList{"1\tRAVISHANKR", "2\tSHANKARAN", "3\tNO PHONE"}));
    const std::vector<Recipient> staff = StaffRecipients(db());
    // Staff come in the order of their DESN values and are numbered from 1. The key is the mastar
    // ID, so LECTURER, listed second, has key 3.
    EXPECT_EQ(recipientTexts(staff), (QStringList{"1\tPRINCIPAL", "2\tLECTURER", "3\tCLERK"}));
    EXPECT_EQ(staff[1].key, 3);
    // A class code holding a quote is only a value.
    EXPECT_TRUE(ClassRecipients(db(), QStringLiteral("2016-17"), 3, QStringLiteral("1-A' OR '1'='1")).empty());
}

// An entry's text is the number, a comma and the name in title case. From "08261-22233,9448012345"
// the mobile is taken, not the landline. An empty or Null mobile, no phone at all, or an unknown
// key gives no entry.
TEST_F(SmsCentreTest, ToEntriesKeepTheNumberTheyWereMadeFrom) {
    const struct {
        bool staff;
        qint64 key;
        const char* text;  // nullptr: no entry
        const char* number;
    } cases[] = {
        {false, 1, "9448012345, Anand Kumar", "9448012345"},  // the mobile after the landline
        {false, 3, "9448000003, Shankaran", "9448000003"},    // a name of nine characters
        {false, 4, "9448000004, Ravishankr", "9448000004"},   // and of ten
        {false, 5, nullptr, nullptr},                          // no phone
        {false, 99, nullptr, nullptr},                         // no such student
        {true, 1, "9900000001, Principal", "9900000001"},
        {true, 2, nullptr, nullptr},  // an empty mobile
        {true, 3, nullptr, nullptr},  // a Null one
    };
    for (const auto& c : cases) {
        // The staff flag chooses which lookup the key goes to.
        const std::optional<ToEntry> entry = c.staff ? StaffToEntry(db(), c.key) : StudentToEntry(db(), c.key);
        // ASSERT stops at the first case whose presence differs, so the fields are never read from
        // an empty optional.
        ASSERT_EQ(entry.has_value(), c.text != nullptr) << c.key;
        if (!entry) continue;
        EXPECT_EQ(entry->text, QString::fromLatin1(c.text));
        EXPECT_EQ(entry->number, QString::fromLatin1(c.number));
    }
}

}  // namespace

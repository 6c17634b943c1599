// Saving a lesson's roll in one transaction, the absence message, and sending the messages
// through the local gateway with each logged in the outbox.
#include "AttendanceFixture.h"
#include "GatewayFixture.h"

#include "attendance/DailySave.h"
#include "common/AppState.h"
#include "messaging/SmsGateway.h"
#include "platform/db/Database.h"

namespace {

using attendance_test::AttendanceTest;
using attendance_test::LocalGateway;
using testing_support::LocalHttpServer;

// Fixture for saving and sending. Every save targets the same English lesson.
class DailySaveTest : public AttendanceTest {
protected:
    // English is period 3 of 1-A on 5 July 2016, with its language flag set.
    attendance::Lesson english() { return {app_.gAcademicYear, 3, QStringLiteral("1-A"), QDate(2016, 7, 5), 3,
                                           QStringLiteral("01"), true}; }
};

// With lesson id 0, the save inserts one attreg row and one attdet row per tick, and returns the
// new ids in tick order. The topic is trimmed but its quotes are kept, and sms stays NULL.
TEST_F(DailySaveTest, FirstSaveAddsRowsAndAResaveOnlyUpdatesThem) {
    const std::vector<attendance::RollTick> ticks = {{11, 0, true}, {12, 0, false}, {13, 0, true}};
    const attendance::SavedTicks first =
        attendance::SaveLessonTicks(db(), english(), QStringLiteral("  O'Henry's \"Gift\"  "), 0, ticks);
    EXPECT_GT(first.lessonId, 0);
    ASSERT_EQ(first.atids.size(), 3u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attreg")), 1);
    db::Statement lesson = db().prepare(
        QStringLiteral("SELECT accyear, core, cclass, cdate, cperiod, subcode, topic, sms FROM attreg WHERE id=?"));
    lesson.bind(1, first.lessonId);
    ASSERT_TRUE(lesson.step());
    EXPECT_EQ(QStringList({lesson.text(0), lesson.text(1), lesson.text(2), lesson.text(3), lesson.text(4),
                           lesson.text(5), lesson.text(6)}),
              (QStringList{"2016-17", "3", "1-A", "2016-07-05", "3", "01", "O'Henry's \"Gift\""}));
    EXPECT_TRUE(lesson.isNull(7));
    // Two of the three ticks are present, so two rows are stored with att=1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet WHERE daid=? AND att=1"), {first.lessonId}), 2);
    // atids[1] belongs to Bhavya's tick, which was passed as absent, so its att is 0. atids[2]
    // belongs to student 13.
    EXPECT_EQ(count(QStringLiteral("SELECT att FROM attdet WHERE id=?"), {first.atids[1]}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT studentid FROM attdet WHERE id=?"), {first.atids[2]}), 13);

    // The second save of the lesson: the ticks change, the rows and the lesson's topic stay.
    const attendance::SavedTicks second = attendance::SaveLessonTicks(
        db(), english(), QStringLiteral("changed"), first.lessonId,
        {{11, first.atids[0], false}, {12, first.atids[1], true}, {13, first.atids[2], true}});
    // Passing the lesson id and each tick's atid updates those rows in place. No rows are added,
    // and the new topic "changed" is ignored: the stored topic is the first one.
    EXPECT_EQ(second.lessonId, first.lessonId);
    EXPECT_EQ(second.atids, first.atids);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attreg")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT att FROM attdet WHERE id=?"), {first.atids[0]}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT att FROM attdet WHERE id=?"), {first.atids[1]}), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT topic FROM attreg")).toString(), QStringLiteral("O'Henry's \"Gift\""));
}

// The trigger aborts the third insert, Chandan's. The lesson row and the two ticks already written
// are gone afterwards, so the whole save runs as one transaction and rethrows as db::Error.
TEST_F(DailySaveTest, AFailedSaveWritesNothing) {
    db().execScript(QStringLiteral("CREATE TRIGGER refuse_chandan BEFORE INSERT ON attdet WHEN NEW.studentid=13 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_THROW(attendance::SaveLessonTicks(db(), english(), QString(), 0, {{11, 0, true}, {12, 0, false}, {13, 0, true}}),
                 db::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attreg")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet")), 0);
}

// The message takes the subject text after the code and comma, the date as dd-MMM-yy and the
// period, joined by CRLF. The footer comes last; an empty footer still leaves the CRLF before it.
// The long name is shortened to "VENKATARAMANA S", while "RAVI KUMAR" is kept whole.
TEST(AbsenceMessage, ComposedPartByPart) {
    struct Case {
        QString name;
        QString subject;
        QDate date;
        int period;
        QString footer;
        QString expected;
    } cases[] = {
        {"RAVI KUMAR", "01, English", QDate(2016, 7, 5), 3, "GPU College",
         "Sir RAVI KUMAR was absent for  English class on 05-Jul-16\r\nPeriod:3\r\nGPU College"},
        {"VENKATARAMANA SHASTRI", "33, Computer Science", QDate(2017, 1, 31), 8, "",
         "Sir VENKATARAMANA S was absent for  Computer Science class on 31-Jan-17\r\nPeriod:8\r\n"},
        {"O'BRIEN", "28, Mathematics", QDate(2016, 12, 1), 1, "Line one\r\nLine two",
         "Sir O'BRIEN was absent for  Mathematics class on 01-Dec-16\r\nPeriod:1\r\nLine one\r\nLine two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(attendance::AbsenceMessage(c.name, c.subject, c.date, c.period, c.footer), c.expected);
    }
}

// Bhavya's two comma-joined numbers and Deepa's empty number are rejected before sending, so only
// five requests go out. The 11-digit number with a leading 0 is sent as it is.
TEST_F(DailySaveTest, MessagesGoOutInRollOrderAndEachIsLogged) {
    LocalGateway gateway(db());
    // LoadSMSSettings reads in the gateway address, time-out and account that LocalGateway has
    // just stored.
    LoadSMSSettings(app_);
    const std::vector<attendance::Absentee> absentees = {
        {11, 1, QStringLiteral("ANAND"), QStringLiteral("9845000011")},
        {12, 2, QStringLiteral("BHAVYA"), QStringLiteral("9845000012,9845000099")},  // two numbers
        {13, 3, QStringLiteral("CHANDAN"), QStringLiteral("09845000013")},
        {14, 4, QStringLiteral("DEEPA"), QString()},
        {15, 5, QStringLiteral("ESHWAR"), QStringLiteral("9845000015")},
        {16, 6, QStringLiteral("FARIDA"), QStringLiteral("9845000016")},
        {17, 7, QStringLiteral("GIRISH"), QStringLiteral("9845000017")},
    };
    // The gateway's answer to each request in turn.
    const std::vector<LocalHttpServer::Reply> replies = {
        {.body = "Accepted 1"}, {.status = 404}, {.hangUp = true}, {.body = "x", .stall = true}, {.body = "Accepted 5"}};
    // next walks the replies list, so each request gets the next canned answer in turn.
    size_t next = 0;
    QStringList progress;
    const attendance::SendOutcome outcome = attendance::SendAbsenceMessages(
        db(), absentees, 42, [](const attendance::Absentee& a) { return QStringLiteral("Absent: ") + a.name; },
        [&](const QString& number, const QString& text) {
            // replies.at throws if more requests are made than replies are listed, so an extra
            // send would fail the test.
            gateway.answer(replies.at(next++));
            return SendSMSNow(app_, number, text);
        },
        [&](int i, int n) { progress << QStringLiteral("%1/%2").arg(i).arg(n); }, QDate(2016, 7, 5));

    // Only the two "Accepted" replies count as sent. The 404, the hang-up and the stall beyond the
    // one-second time-out are all failures. Both lists use "roll=>NAME" lines, each ended with
    // CRLF.
    EXPECT_EQ(outcome.sent, 2);
    EXPECT_EQ(outcome.improper, QStringLiteral("2=>BHAVYA\r\n4=>DEEPA\r\n"));
    EXPECT_EQ(outcome.failed, QStringLiteral("3=>CHANDAN\r\n5=>ESHWAR\r\n6=>FARIDA\r\n"));
    // Progress counts only the five sendable absentees, from 1/5 to 5/5.
    EXPECT_EQ(progress, (QStringList{"1/5", "2/5", "3/5", "4/5", "5/5"}));
    EXPECT_EQ(gateway.numbers(), (QStringList{"9845000011", "09845000013", "9845000015", "9845000016", "9845000017"}));
    // The gateway receives the composed text in the msgtxt query value.
    EXPECT_EQ(gateway.requests().at(0).value(QStringLiteral("msgtxt")), QStringLiteral("Absent: ANAND"));

    // Every attempt is logged, but the improper ones are not. The status is the reply body, "404
    // Error", or "ERROR" for the hang-up and the stall. The date is the one passed in, lnkid is
    // the 42 passed in, and reasn is 1.
    db::Statement rows = db().prepare(
        QStringLiteral("SELECT Ge, Suddi, Stat, Dina, sid, lnkid, reasn FROM SMSCenter ORDER BY ID"));
    QStringList logged;
    while (rows.step()) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) cells << rows.text(c);
        logged << cells.join(u'|');
    }
    EXPECT_EQ(logged, (QStringList{"9845000011|Absent: ANAND|Accepted 1|2016-07-05|11|42|1",
                                   "09845000013|Absent: CHANDAN|404 Error|2016-07-05|13|42|1",
                                   "9845000015|Absent: ESHWAR|ERROR|2016-07-05|15|42|1",
                                   "9845000016|Absent: FARIDA|ERROR|2016-07-05|16|42|1",
                                   "9845000017|Absent: GIRISH|Accepted 5|2016-07-05|17|42|1"}));
}

}  // namespace

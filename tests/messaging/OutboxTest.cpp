/*
 * Checks the outbox functions that store SMS rows in the SMSCenter table of a fresh, upgraded
 * database, read the waiting queue, change a row's status and list rows by day. Rows are written
 * through QueueMessage or RecordSentMessage and read back through the listing functions, so the
 * tests pin how the Dina column is written as text and how that text orders and groups the rows.
 */
#include "messaging/Outbox.h"

#include "MessagingFixture.h"

#include "platform/db/Database.h"

namespace {

using messaging_test::MessagingTest;
using outbox::Message;

class OutboxTest : public MessagingTest {
protected:
    // Reads the column straight from the table, past the outbox readers, to see the text actually
    // stored.
    QString storedDina(qint64 id) { return db().scalar(QStringLiteral("SELECT Dina FROM SMSCenter WHERE ID=?"), {id}).toString(); }
    static std::vector<qint64> ids(const std::vector<Message>& rows) {
        std::vector<qint64> result;
        for (const Message& m : rows) result.push_back(m.id);
        return result;
    }
};

const QDate kDay(2012, 8, 15);

TEST_F(OutboxTest, TextsAreStoredAsTypedAndDinaIsIsoText) {
    const QString ge = QStringLiteral("98765'43210, 080-2345");
    // Apostrophes, semicolons, carriage returns and non-Latin letters must all come back exactly
    // as queued.
    const QString text = QStringLiteral("Dear parent, O'Brien's marks:\rKannada ಕನ್ನಡ 78\rRésumé; DROP TABLE x;--");
    const qint64 dayOnly = outbox::QueueMessage(db(), ge, text, kDay);
    const qint64 withTime = outbox::QueueMessage(db(), QStringLiteral("9876543210"), QStringLiteral("x"),
                                                 QDateTime(kDay, QTime(9, 5, 3)));
    // A date alone is stored as yyyy-MM-dd, and a date with a time adds HH:mm:ss after a blank.
    EXPECT_EQ(storedDina(dayOnly), QStringLiteral("2012-08-15"));
    EXPECT_EQ(storedDina(withTime), QStringLiteral("2012-08-15 09:05:03"));

    const std::vector<Message> waiting = outbox::WaitingMessages(db());
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].id, dayOnly);
    EXPECT_EQ(waiting[0].ge, ge);
    EXPECT_EQ(waiting[0].suddi, text);
    // A queued row starts with status "0" and its three gateway fields null.
    EXPECT_EQ(waiting[0].stat, QStringLiteral("0"));
    EXPECT_TRUE(waiting[0].sid.isNull());
    EXPECT_TRUE(waiting[0].lnkid.isNull());
    EXPECT_TRUE(waiting[0].reasn.isNull());
}

TEST_F(OutboxTest, GatewayMessagesAreRecordedWithTheirReply) {
    const qint64 id = outbox::RecordSentMessage(db(), QStringLiteral("9876543210"), QStringLiteral("Absent\r1st hour"),
                                                kDay, QStringLiteral("Message Accepted 'x'"), 417, 23);
    const std::vector<Message> rows = outbox::MessagesOfDay(db(), kDay);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].stat, QStringLiteral("Message Accepted 'x'"));
    EXPECT_EQ(rows[0].dina, QStringLiteral("2012-08-15"));
    EXPECT_EQ(rows[0].sid.toLongLong(), 417);
    EXPECT_EQ(rows[0].lnkid.toLongLong(), 23);
    // The gateway reply becomes the row's status, stored with the two ids given and reasn set to
    // 1.
    EXPECT_EQ(rows[0].reasn.toLongLong(), 1);
    // A gateway reply is never a waiting row.
    EXPECT_TRUE(outbox::WaitingMessages(db()).empty());
}

TEST_F(OutboxTest, WaitingRowsInDinaOrderThenById) {
    const QDate next = kDay.addDays(1);
    const qint64 late = outbox::QueueMessage(db(), QStringLiteral("1"), QStringLiteral("late"), QDateTime(next, QTime(8, 0)));
    const qint64 noonA = outbox::QueueMessage(db(), QStringLiteral("2"), QStringLiteral("a"), QDateTime(kDay, QTime(12, 0)));
    const qint64 dayOnly = outbox::QueueMessage(db(), QStringLiteral("3"), QStringLiteral("d"), kDay);
    const qint64 noonB = outbox::QueueMessage(db(), QStringLiteral("4"), QStringLiteral("b"), QDateTime(kDay, QTime(12, 0)));
    const qint64 morning = outbox::QueueMessage(db(), QStringLiteral("5"), QStringLiteral("m"), QDateTime(kDay, QTime(9, 30)));
    // An earlier month and year sort before, as dates do (not as dd/mm texts would).
    const qint64 earlier = outbox::QueueMessage(db(), QStringLiteral("6"), QStringLiteral("e"), QDate(2011, 12, 31));
    const qint64 sent = outbox::QueueMessage(db(), QStringLiteral("7"), QStringLiteral("s"), QDate(2011, 1, 1));
    ASSERT_TRUE(outbox::SetMessageStatus(db(), sent, outbox::kSent));

    // Rows order by Dina text, then by id: the date-only row comes before the timed rows of its
    // day because its text is a prefix of theirs, and the two noon rows keep the order they were
    // queued; the row marked sent is left out.
    EXPECT_EQ(ids(outbox::WaitingMessages(db())), (std::vector<qint64>{earlier, dayOnly, morning, noonA, noonB, late}));
}

TEST_F(OutboxTest, StatusChangesAndDeletion) {
    const qint64 a = outbox::QueueMessage(db(), QStringLiteral("1"), QStringLiteral("a"), kDay);
    const qint64 b = outbox::QueueMessage(db(), QStringLiteral("2"), QStringLiteral("b"), kDay);
    const qint64 c = outbox::QueueMessage(db(), QStringLiteral("3"), QStringLiteral("c"), kDay);
    EXPECT_TRUE(outbox::SetMessageStatus(db(), a, outbox::kSent));
    EXPECT_TRUE(outbox::SetMessageStatus(db(), b, outbox::kFailed));
    // An id with no row gives false.
    EXPECT_FALSE(outbox::SetMessageStatus(db(), c + 100, outbox::kSent));
    EXPECT_EQ(ids(outbox::WaitingMessages(db())), (std::vector<qint64>{c}));

    // Put back into the queue, as a resend does.
    EXPECT_TRUE(outbox::SetMessageStatus(db(), b, outbox::kWaiting));
    EXPECT_EQ(ids(outbox::WaitingMessages(db())), (std::vector<qint64>{b, c}));

    outbox::DeleteMessage(db(), c);
    EXPECT_EQ(ids(outbox::WaitingMessages(db())), (std::vector<qint64>{b}));
    // The day listing keeps rows of any status, the sent one included, and loses only the deleted
    // one.
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), kDay)), (std::vector<qint64>{a, b}));
}

TEST_F(OutboxTest, DaysAndTheRowsOfADayWhateverTheirTime) {
    const QDate next = kDay.addDays(1);
    // Times of 23:59:59 and 00:00:01 test both ends of the day; midnight of the next day must fall
    // outside it.
    const qint64 evening = outbox::QueueMessage(db(), QStringLiteral("1"), QStringLiteral("e"), QDateTime(kDay, QTime(23, 59, 59)));
    const qint64 other = outbox::QueueMessage(db(), QStringLiteral("2"), QStringLiteral("o"), QDateTime(next, QTime(0, 0)));
    const qint64 morning = outbox::QueueMessage(db(), QStringLiteral("3"), QStringLiteral("m"), QDateTime(kDay, QTime(0, 0, 1)));
    const qint64 plain = outbox::QueueMessage(db(), QStringLiteral("4"), QStringLiteral("p"), kDay);
    const qint64 old = outbox::QueueMessage(db(), QStringLiteral("5"), QStringLiteral("x"), QDate(2012, 1, 15));
    ASSERT_TRUE(outbox::SetMessageStatus(db(), morning, outbox::kFailed));
    // A status that is none of the constants, such as a gateway reply, matches no status filter,
    // as the empty kSent listing shows.
    ASSERT_TRUE(outbox::SetMessageStatus(db(), plain, QStringLiteral("Message Accepted")));

    // Each day comes back once, in ascending order, whatever the times of its rows.
    EXPECT_EQ(outbox::MessageDays(db()), (std::vector<QDate>{QDate(2012, 1, 15), kDay, next}));
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), kDay)), (std::vector<qint64>{evening, morning, plain}));
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), kDay, outbox::kWaiting)), (std::vector<qint64>{evening}));
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), kDay, outbox::kFailed)), (std::vector<qint64>{morning}));
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), kDay, outbox::kSent)), (std::vector<qint64>{}));
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), next)), (std::vector<qint64>{other}));
    EXPECT_EQ(ids(outbox::MessagesOfDay(db(), QDate(2012, 1, 15))), (std::vector<qint64>{old}));
    EXPECT_TRUE(outbox::MessagesOfDay(db(), kDay.addDays(-1)).empty());
}

}  // namespace

#pragma once
// The SMS outbox, table SMSCenter: one row per message. Every window that queues, sends, lists or
// deletes messages goes through here. Dina is ISO text, "YYYY-MM-DD", or "YYYY-MM-DD HH:MM:SS"
// where the writer keeps the time, so the text order is the time order.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace outbox {

// Stat values.
inline const QString kWaiting = QStringLiteral("0");  // waiting for the modem sender
inline const QString kSent = QStringLiteral("1");     // the modem answered OK after the text
inline const QString kFailed = QStringLiteral("3");   // the modem's sending failed
// Any other Stat is the reply of the HTTP gateway for a message sent at once.

struct Message {
    qint64 id = 0;
    QString ge;     // the recipient, as the queuing window stored it
    QString suddi;  // the text; lines separated by a single CR
    QString stat;
    QString dina;   // as stored
    QVariant sid;   // absence alerts only: the student, the lesson, 1; null otherwise
    QVariant lnkid;
    QVariant reasn;
};

// Queues a waiting row ("0") for the day, or for the day and time.
qint64 QueueMessage(db::Database& cn, const QString& ge, const QString& text, const QDate& day);
qint64 QueueMessage(db::Database& cn, const QString& ge, const QString& text, const QDateTime& when);

// Records a message already sent through the gateway: the gateway's reply is its status (as
// StoredGatewayReply gives it), with the student's sid, the lesson (attreg row) and reason 1.
qint64 RecordSentMessage(db::Database& cn, const QString& ge, const QString& text, const QDate& day,
                         const QString& reply, qint64 sid, qint64 lessonId);

// A gateway reply as the outbox keeps it: one that would read as a state of the outbox ("0",
// "1", "3") gets the prefix "Gateway: ", so the modem sender never takes it for a waiting row.
QString StoredGatewayReply(const QString& reply);

// The waiting rows in Dina order, equal Dina by ID.
std::vector<Message> WaitingMessages(db::Database& cn);

// Sets the row's status; false when no row has that id.
bool SetMessageStatus(db::Database& cn, qint64 id, const QString& status);
void DeleteMessage(db::Database& cn, qint64 id);

// The days that have rows, oldest first.
std::vector<QDate> MessageDays(db::Database& cn);
// The rows of one day (whatever their time), all of them or those of one status, in ID order.
std::vector<Message> MessagesOfDay(db::Database& cn, const QDate& day,
                                   const std::optional<QString>& status = std::nullopt);

}  // namespace outbox

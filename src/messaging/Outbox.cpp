/*
 * Reads and writes the SMSCenter outbox table through db::Database. Every insert goes through
 * insertOutboxRow with one fixed column order. Every row read selects kOutboxColumns and maps the
 * result by column index in readOutboxRows, so these two must stay in step. Waiting rows are
 * stored with status kWaiting; the modem sender and the status setters change Stat later by ID.
 */
#include "messaging/Outbox.h"

#include "platform/db/Database.h"

namespace outbox {

namespace {

// The select order here (Stat before Dina) is the index order readOutboxRows reads; the trailing
// space lets callers append WHERE directly.
const QString kOutboxColumns = QStringLiteral("SELECT ID, Ge, Suddi, Stat, Dina, sid, lnkid, reasn FROM SMSCenter ");

QString isoDay(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// values must follow the INSERT order Ge, Suddi, Dina, Stat, sid, lnkid, reasn, which differs from
// the select order; the new row's ID is taken from the same connection right after.
qint64 insertOutboxRow(db::Database& cn, const QVariantList& values) {
    cn.exec(QStringLiteral("INSERT INTO SMSCenter (Ge, Suddi, Dina, Stat, sid, lnkid, reasn) VALUES (?,?,?,?,?,?,?)"),
            values);
    return cn.lastInsertId();
}

std::vector<Message> readOutboxRows(db::Statement& st) {
    std::vector<Message> rows;
    while (st.step()) {
        Message m;
        m.id = st.value(0).toLongLong();
        m.ge = st.text(1);
        m.suddi = st.text(2);
        m.stat = st.text(3);
        m.dina = st.text(4);
        m.sid = st.value(5);
        m.lnkid = st.value(6);
        m.reasn = st.value(7);
        rows.push_back(std::move(m));
    }
    return rows;
}

}  // namespace

qint64 QueueMessage(db::Database& cn, const QString& ge, const QString& text, const QDate& day) {
    // A QDate gives a 10-character Dina; the QDateTime overload below gives 19 characters, whose
    // first 10 are the same day text.
    return insertOutboxRow(cn, {ge, text, isoDay(day), kWaiting, QVariant(), QVariant(), QVariant()});
}

qint64 QueueMessage(db::Database& cn, const QString& ge, const QString& text, const QDateTime& when) {
    return insertOutboxRow(cn, {ge, text, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), kWaiting, QVariant(),
                                QVariant(), QVariant()});
}

qint64 RecordSentMessage(db::Database& cn, const QString& ge, const QString& text, const QDate& day,
                         const QString& reply, qint64 sid, qint64 lessonId) {
    // Only gateway-sent rows carry sid, the lesson ID and reason 1; queued rows leave all three
    // null.
    return insertOutboxRow(cn, {ge, text, isoDay(day), StoredGatewayReply(reply), sid, lessonId, 1});
}

QString StoredGatewayReply(const QString& reply) {
    const QString bare = reply.trimmed();
    // The test is made on the trimmed reply, but the untrimmed reply is what gets the prefix, so "
    // 1 " is stored as "Gateway:  1 ".
    if (bare == kWaiting || bare == kSent || bare == kFailed) return QStringLiteral("Gateway: ") + reply;
    return reply;
}

std::vector<Message> WaitingMessages(db::Database& cn) {
    // Because Dina is text, a day-only Dina is a prefix of the timed Dinas of that day and sorts
    // before them.
    db::Statement st = cn.prepare(kOutboxColumns + QStringLiteral("WHERE Stat=? ORDER BY Dina, ID"));
    st.bind(1, kWaiting);
    return readOutboxRows(st);
}

bool SetMessageStatus(db::Database& cn, qint64 id, const QString& status) {
    // exec returns the number of rows changed, so an unknown id gives 0 and false.
    return cn.exec(QStringLiteral("UPDATE SMSCenter SET Stat=? WHERE ID=?"), {status, id}) > 0;
}

void DeleteMessage(db::Database& cn, qint64 id) { cn.exec(QStringLiteral("DELETE FROM SMSCenter WHERE ID=?"), {id}); }

std::vector<QDate> MessageDays(db::Database& cn) {
    db::Statement st = cn.prepare(
        QStringLiteral("SELECT DISTINCT substr(Dina, 1, 10) AS day FROM SMSCenter WHERE Dina IS NOT NULL ORDER BY day"));
    std::vector<QDate> days;
    while (st.step()) {
        const QDate day = QDate::fromString(st.text(0), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) days.push_back(day);
    }
    return days;
}

std::vector<Message> MessagesOfDay(db::Database& cn, const QDate& day, const std::optional<QString>& status) {
    // substr makes timed rows match the day too; the status is bound as the second parameter only
    // when one is given.
    QString sql = kOutboxColumns + QStringLiteral("WHERE substr(Dina, 1, 10)=?");
    if (status) sql += QStringLiteral(" AND Stat=?");
    db::Statement st = cn.prepare(sql + QStringLiteral(" ORDER BY ID"));
    st.bind(1, isoDay(day));
    if (status) st.bind(2, *status);
    return readOutboxRows(st);
}

}  // namespace outbox

/*
 * Writes a lesson's ticks, sends the absence messages and stores the lesson's SMS rounds.
 * SaveLessonTicks inserts the attreg row when needed and then inserts or updates each attdet row
 * inside one db::Transaction. SendAbsenceMessages sorts absentees by whether their number is
 * usable, gets each text from the caller's compose and each reply from the caller's send, logs
 * every sent message in the outbox and tallies sent and failed. GatewayFailed and GatewayStat
 * share ClientFailure to read the gateway client's replies.
 */
#include "attendance/DailySave.h"

#include "messaging/Outbox.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

namespace attendance {

SavedTicks SaveLessonTicks(db::Database& cn, const Lesson& lesson, const QString& topic, qint64 lessonId,
                           const std::vector<RollTick>& ticks) {
    SavedTicks saved;
    // The commit below is reached only after every write succeeds.
    db::Transaction tx(cn);
    if (lessonId <= 0) {
        cn.exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode, topic) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {lesson.year, lesson.course, lesson.cls, lesson.date.toString(Qt::ISODate), lesson.period,
                 lesson.subjectCode, topic.trimmed()});
        // The new id is read at once, before the attdet inserts change lastInsertId.
        lessonId = cn.lastInsertId();
    }
    saved.lessonId = lessonId;
    db::Statement add = cn.prepare(QStringLiteral("INSERT INTO attdet (daid, studentid, att) VALUES (?, ?, ?)"));
    db::Statement update = cn.prepare(QStringLiteral("UPDATE attdet SET att=? WHERE id=?"));
    saved.atids.reserve(ticks.size());
    for (const RollTick& tick : ticks) {
        const int att = tick.present ? 1 : 0;
        if (tick.atid == 0) {
            // Each tick resets and rebinds the same prepared statement.
            add.reset();
            add.bindAll({lessonId, tick.sid, att}).run();
            // atids keeps one entry per tick, in the same order, whether the row was added or
            // updated.
            saved.atids.push_back(cn.lastInsertId());
        } else {
            update.reset();
            update.bindAll({att, tick.atid}).run();
            saved.atids.push_back(tick.atid);
        }
    }
    tx.commit();
    return saved;
}

QString AbsenceMessage(const QString& name, const QString& subjectItem, const QDate& date, int period,
                       const QString& footer) {
    // subjectItem.mid(3) drops the first three characters of the entry, so "ab-Title" gives
    // "Title".
    return QStringLiteral("Sir ") + name.left(15) + QStringLiteral(" was absent for ") + subjectItem.mid(3) +
           QStringLiteral(" class on ") + vb::FormatDate(date, u"dd-MMM-yy") + QStringLiteral("\r\nPeriod:") +
           QString::number(period) + QStringLiteral("\r\n") + footer;
}

// Only the length is checked, not the characters.
bool UsableMobileNumber(const QString& number) { return number.size() == 10 || number.size() == 11; }

namespace {
// The gateway client's own words for a request that failed.
bool ClientFailure(const GatewayReply& reply) {
    return reply.text == QLatin1String("ERROR") || reply.text == QLatin1String("404 Error");
}
}  // namespace

bool GatewayFailed(const GatewayReply& reply) { return ClientFailure(reply) || !reply.statusOk(); }

QString GatewayStat(const GatewayReply& reply) {
    // Successful replies, replies with status 0 and client failures keep their words alone; status
    // 500 with text "x" gives "HTTP 500: x".
    if (reply.statusOk() || reply.status == 0 || ClientFailure(reply)) return reply.text;
    return QStringLiteral("HTTP %1: %2").arg(reply.status).arg(reply.text);
}

SendOutcome SendAbsenceMessages(db::Database& cn, const std::vector<Absentee>& absentees, qint64 lessonId,
                                const std::function<QString(const Absentee&)>& compose,
                                const std::function<GatewayReply(const QString&, const QString&)>& send,
                                const std::function<void(int, int)>& progress, const QDate& day) {
    SendOutcome outcome;
    auto line = [](const Absentee& a) {
        return a.rollNo.toString() + QStringLiteral("=>") + a.name + QStringLiteral("\r\n");
    };
    // The usable numbers are counted first so progress can be told the total before the first
    // send.
    int total = 0;
    for (const Absentee& a : absentees)
        if (UsableMobileNumber(a.mobile)) ++total;
    int done = 0;
    for (const Absentee& a : absentees) {
        if (!UsableMobileNumber(a.mobile)) {
            outcome.improper += line(a);
            continue;
        }
        if (progress) progress(++done, total);
        const QString text = compose(a);
        const GatewayReply reply = send(a.mobile, text);
        // The message is logged before the failure check, so failed requests are logged too.
        outbox::RecordSentMessage(cn, a.mobile, text, day, GatewayStat(reply), a.sid, lessonId);
        if (GatewayFailed(reply))
            outcome.failed += line(a);
        else
            ++outcome.sent;
    }
    return outcome;
}

void SetLessonRounds(db::Database& cn, qint64 lessonId, int rounds) {
    // Overwrites the stored rounds of the lesson.
    cn.exec(QStringLiteral("UPDATE attreg SET sms=? WHERE id=?"), {rounds, lessonId});
}

}  // namespace attendance

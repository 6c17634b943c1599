#pragma once
// Saving the roll of a lesson and the absence messages to the parents of its absentees.
//
// The attendance of a save (the lesson's attreg row when it has none yet, and every student's
// attdet row) is written in one transaction before any message goes out. Messages go one at a
// time in roll order, each logged in the outbox right after the gateway's answer; the lesson's
// rounds are written at the end.

#include "attendance/DailyRoll.h"
#include "messaging/SmsGateway.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// What a save writes for one roll row.
struct RollTick {
    qint64 sid = 0;
    qint64 atid = 0;  // 0: the student has no attdet row for the lesson yet
    bool present = false;
};

struct SavedTicks {
    qint64 lessonId = 0;
    std::vector<qint64> atids;  // one per roll row, in order
};

// Writes the lesson (a new attreg row when lessonId is 0 or less, with the topic trimmed) and the
// ticks in one transaction, and returns the lesson id and every row's attdet id. A lesson that
// already has an id keeps its attreg row unchanged. On failure nothing is written (db::Error).
SavedTicks SaveLessonTicks(db::Database& cn, const Lesson& lesson, const QString& topic, qint64 lessonId,
                           const std::vector<RollTick>& ticks);

// The absence message: "Sir ", the name cut to 15 characters, " was absent for ", the subject
// title (the subject entry from its fourth character on), " class on ", the date as
// "dd-MMM-yy", CR LF "Period:" and the period, CR LF and the footer.
QString AbsenceMessage(const QString& name, const QString& subjectItem, const QDate& date, int period,
                       const QString& footer);

// A mobile number the gateway can take: 10 or 11 characters.
bool UsableMobileNumber(const QString& number);

// A reply of the gateway client that means the request failed: "ERROR", "404 Error", or an
// answer whose status is no success (its page is no acceptance).
bool GatewayFailed(const GatewayReply& reply);
// The reply as the outbox keeps it: the gateway's words, led by the status when that is no
// success ("HTTP 500: Internal error page").
QString GatewayStat(const GatewayReply& reply);

// One absentee to write to.
struct Absentee {
    qint64 sid = 0;
    QVariant rollNo;
    QString name;
    QString mobile;
};

struct SendOutcome {
    int sent = 0;         // messages the gateway took
    QString improper;     // "roll=>name" CR LF per absentee with an unusable number, in roll order
    QString failed;       // the same per message whose request failed
};

// Sends the absence message of each absentee in order through send (number, text -> reply),
// logging each in the outbox as sent on day with its reply, lesson and student. progress is told
// (i, n) before the i-th of the n messages with usable numbers goes out.
SendOutcome SendAbsenceMessages(db::Database& cn, const std::vector<Absentee>& absentees, qint64 lessonId,
                                const std::function<QString(const Absentee&)>& compose,
                                const std::function<GatewayReply(const QString& number, const QString& text)>& send,
                                const std::function<void(int i, int n)>& progress, const QDate& day);

// Stores the lesson's SMS rounds.
void SetLessonRounds(db::Database& cn, qint64 lessonId, int rounds);

}  // namespace attendance

#pragma once
// The marks and result texts for the parents: one short message per student row of tmprp1 (as
// the exam-wise marks list or the result sheet's SMS mode wrote it), queued in the outbox for
// the modem sender. Lines of a text are separated by a single CR; the last line has no line end.
//
// Marks text:                           Result text:
//   <exam> Rep of                         <exam> Rep of
//   <name, shortened to 12>               <name, shortened to 12>
//   <Ini>-<F1> .. <Ini>-<F6>              <Ini>:<F1> <Ini>:<F2> <Ini>:<F4> .. <Ini>:<F7>
//   Total:<F1+..+F6>                      Totl: <F9>
//   <college name>-<college place>        Rslt: <F10>
//                                         Govt PUCollege <college place>

#include "exams/MarksChoice.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

struct AppState;

namespace exams {

enum class SmsTextKind { Marks, Result };

// The mark columns of one tmprp1 row, F1..F10 at 1..10 (a Null column reads as the empty text).
using SmsColumns = std::array<QString, 11>;

// The marks total of a marks text: the leading numbers of F1..F6 added one by one, made whole
// (a half to the even whole number) after each addition; "Ab", "-" and the like count 0.
double SmsMarksTotal(const SmsColumns& f);

// The text of one student. shortNames are the short names of the six subjects in the order of
// Lang followed by Comb (a missing one is empty); name is the name as the builder wrote it.
QString ComposeSmsText(SmsTextKind kind, const QString& exam, QString name, const QStringList& shortNames,
                       const SmsColumns& f, const QString& collegeName, const QString& collegePlace);

struct QueuedText {
    QString number;  // the mobile number picked out of the student's phone text
    QString text;
};

// The texts of the rows of tmprp1 in roll (NO) order, for the students whose phone text holds a
// mobile number; the others get none. progress is told each row read.
QVector<QueuedText> ComposeClassTexts(AppState& app, SmsTextKind kind, const QString& exam,
                                      const MarksProgress& progress = {});

// Queues the texts as waiting outbox rows in one transaction: a marks text dated with the time
// of queuing, a result text with the day. Returns the number of rows queued.
int QueueClassTexts(AppState& app, SmsTextKind kind, const QVector<QueuedText>& texts, const QDateTime& now);

}  // namespace exams

#pragma once
// The progress card of one student and one examination, in plain C++: the marks from the older
// marks table ML, the maxima from MM with the subject titles, the pass rules, the result and its
// class, the total in words and the percentage; one header row in tmprp2 and one card row in
// tmprp3. The window shows the messages and opens the card's template.

#include "platform/ui/Prompts.h"

#include <QString>
#include <QVariant>
#include <QVector>

class ReportOpening;
struct AppState;

namespace records {

// What the student reports window has chosen when Show is pressed.
struct ProgressChoices {
    qint32 sid = 0;
    // The window's year mark: "-" when the student has no key-list row.
    QString yearMark;
    // Whether the window searches the key list (its first register option).
    bool keyListOption = false;
    // The text of lstClass ("" when none is chosen), used when the key list is not searched.
    QString cls;
    QString courseName;
    QVariant courseNumber;
    // The chosen examination: its position in lstItem (-1 when none), its text and item number.
    int examPosition = -1;
    QString examText;
    int examItem = 0;
    bool english = false;
};

struct CardMessage {
    QString text;
    ui::Icon icon = ui::Icon::None;
    QString title;
};

struct ProgressCardBuild {
    // In the order they are to be shown, once the build is over.
    QVector<CardMessage> messages;
    // Whether the card is to be opened (also over empty work tables when no student row matched).
    bool show = false;
    QString reportName;
};

// The card's templates: "ProgressCarde.rpt" in English, "ProgressCard.rpt" in Kannada.
QString ProgressCardTemplate(bool english);

// The year words of the header by class: "First PUC " for a class whose number is 1.
QString ProgressYearWords(const QString& cls, bool english);

// Empties tmprp2 and tmprp3 and writes the card, all in one transaction: a failing step ends
// the build with the report error message and leaves no half-written card. When the card is to
// be shown, gReportMode becomes 30 and gReportName the card's template.
ProgressCardBuild BuildProgressCard(AppState& app, const ProgressChoices& choices);

// Opens the card's template with "Place" and "cod" and its printer defaults; no section is bound.
// Throws report::ReportError.
void OpenProgressCard(ReportOpening& opening, AppState& app, bool english);

}  // namespace records

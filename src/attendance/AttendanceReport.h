#pragma once
// The monthly attendance reports of a class: the month list of the report window, the
// all-subjects feed (tmprp1/tmprp2 for the template "at.rpt", one group per class) and the
// one-subject feed ("at0.rpt"), and the attendance texts for the parents built from the
// all-subjects figures. Everything reads the attendance rows (iao and iam with ma 0) of the
// year, whatever mode the marks windows last set.
//
// The all-subjects feed keeps fixed places, whatever data are missing: language k (1, 2) has
// F(2k-1) attended and F(2k) its percentage; core subject j (1..4) has F(2+3j) attended, F(3+3j)
// its percentage and F(4+3j) its practical percentage; the headings LNG 1 / LNG 2 in SL1 and
// SL2, core j's theory heading in SL(1+2j) and its practical heading in SL(2+2j).

#include "attendance/ClassSelection.h"
#include "attendance/MonthlyItems.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// The months of the year's attendance rows, ascending, with their texts (MonthItemText): with
// no course (0) every student's; with a course, those of the class text, or of every class of
// the course when it is "All" (an empty class text gives none).
std::vector<ListItem> ReportMonthItems(db::Database& cn, const QString& year, int course, const QString& classText);

// The percentage of attended against held, each read by its leading number, made whole with a
// half going to the even neighbour; 0 when held is 0.
int AttendancePercent(double attended, double held);

// A text made a whole number: a text holding "." after its first character is first cut before
// its first "." (the caller's text changes); then its leading number, a half to the even
// neighbour; empty gives 0.
qint16 TextWholeNumber(QString& text);

// The title of both reports: "Attendance Report - <month>" below 1, else
// "Attendance Shortage (Below <n>%) - <month>".
QString AttendanceTitle(int threshold, const QString& monthText);

// What the report window has chosen.
struct ReportChoice {
    QString year;
    int course = 0;  // 0: none chosen
    QString courseText;
    QString classText;        // as shown (typed or chosen); "All" walks classList
    bool classChosen = false; // a class of the list is chosen (not only typed)
    QStringList classList;    // the class list's entries, in list order
    int month = 0;            // 0: none chosen
    QString monthText;
    QString subjectItem;      // "01, English"; empty: none chosen
    bool language = false;
    int threshold = 0;
    QString collegeName, collegePlace, collegeAddress;
};

// One subject part of a student in the all-subjects feed.
struct PartFigure {
    bool present = false;  // there is a figure to show (maxima row with classes held, and a value)
    int percent = 0;
    bool heldAboveZero = false;
};

// One student of the all-subjects feed.
struct StudentFigures {
    QString rollNo;
    QString name;
    QString phone;   // TN: pPhone, "-" when empty
    qint64 sid = 0;
    QString codes;   // Lang followed by Comb
    std::array<PartFigure, 7> theory;     // 1..6
    std::array<PartFigure, 7> practical;  // 3..6 where the subject has a practical part
    std::array<bool, 7> lab{};            // the subject has a practical part
};

enum class BuildOutcome { Skipped, Built, NoData };

// Fills tmprp1 (and, unless buildOnly, the header rows of tmprp2) with the all-subjects feed of
// the class, or of every class of the list for "All", one group each. Skipped (nothing written)
// without a class text, a month or a course. The figures of the students are returned through
// students when given. Throws db::Error.
BuildOutcome BuildClassAttendance(db::Database& cn, const ReportChoice& choice, bool buildOnly,
                                  std::vector<StudentFigures>* students = nullptr);

// Fills the one-subject feed of the class: skipped without a month, a class chosen from the list
// or a subject; NoData (the tables untouched) when the class has no row of the subject for the
// month; with a threshold of 1 or more only the students below it are listed. Throws db::Error.
BuildOutcome BuildSubjectAttendance(db::Database& cn, const ReportChoice& choice);

// The text for the parents of one student: the prefix and month, the name, a line per subject
// with its Subjects row (Ini, "-T:" and the theory percentage, ",L:" and the practical
// percentage for a subject with a practical part), and the signature; lines end in one CR.
// percentText is the threshold box's text, used in the shortage wording (threshold >= 1).
QString AttendanceText(db::Database& cn, const StudentFigures& student, int threshold, const QString& percentText,
                       const QString& monthText, const QString& collegeName, const QString& collegePlace);

// Whether a student counts for the shortage texts: some subject part with a percentage from
// classes held above 0 lies below the threshold.
bool BelowThreshold(const StudentFigures& student, int threshold);

// Builds the class's figures (build-only), composes the texts and queues one waiting outbox row
// per student with a mobile number (with the shortage wording, only students below the
// threshold), in one transaction dated now. Nothing is queued when a choice is missing: returns
// nullopt then, else the number of rows queued. Throws db::Error.
std::optional<int> QueueAttendanceTexts(db::Database& cn, const ReportChoice& choice, const QString& percentText,
                                        const QDateTime& now);

}  // namespace attendance

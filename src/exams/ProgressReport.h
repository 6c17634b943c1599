#pragma once
// The progress report: one card per student of a class for one examination, in English or in
// Kannada. Per student a header row in tmprp2 (college, title, course, the maximum of each of
// the six subjects and the totals) and a detail row in tmprp3 (name, register number, parents,
// photo key, each subject's mark, title and verdict, the totals, the result, its class, the
// percentage and the total in words), both carrying the student's sid in RF.
//
// The judging of one card is plain arithmetic on the stored texts (JudgeProgressCard,
// ProgressCardResult); the builder reads the class, judges every student and writes the rows
// in one transaction. A student without a marks row for the examination gets no card; the
// build goes on and afterwards one message lists the students left out.

#include "exams/MarksChoice.h"
#include "exams/MarksReportModes.h"

#include <QString>
#include <QVector>

#include <array>
#include <optional>

struct AppState;

namespace exams {

enum class SubjectVerdict { None, Ex, Fail };

// "" / "Ex" / "Fail".
QString VerdictText(SubjectVerdict verdict);

// The verdict of one subject's whole mark against its maximum: none without a maximum, "Fail"
// for 0 or below 0.3 of it, "Ex" from 0.3 to below 0.35, none from 0.35 on.
SubjectVerdict ProgressSubjectVerdict(qint32 mark, qint32 maximum);

// The mark text of a subject with a practical part: the sum of the whole theory mark and the
// practical (kept with its fraction) in its shortest form ("65", "65.5"); apart, preceded by
// the theory and the practical made whole, each with at least two digits: "08+05=13".
QString PracticalMarkText(qint32 theory, double practical, bool apart);

// part / whole x 100 rounded to the given decimals, a half going to the even digit, computed
// from the whole numbers so that a tie is a tie (203 of 400 is 50.75 and gives 50.8). whole
// must not be 0.
double PercentHalfEven(qint64 part, qint64 whole, int decimals);

// The maxima row of one subject for the class and examination, as read (texts with "0" for
// Null or empty); found false when the subject has none.
struct ProgressMaximum {
    bool found = false;
    bool lab = false;  // the subject has a practical part
    QString title;
    QString mx;
    QString mxl;
};

// One student's stored marks (Null read as the empty text): subject columns 1 to 6 and the
// practical parts of core columns 3 to 6.
struct ProgressMarks {
    std::array<QString, 6> subjects;
    std::array<QString, 4> practicals;
};

// The judged card of one student, subject column n at index n - 1.
struct ProgressJudgement {
    std::array<QString, 6> markText;          // detail M1..M6
    std::array<SubjectVerdict, 6> verdict{};  // detail F1..F6
    std::array<qint32, 6> maximum{};          // header M1..M6
    std::array<QString, 6> title;             // detail SL11..SL16, written where hasMaximum
    std::array<bool, 6> hasMaximum{};
    qint32 languageTotal = 0, languageMaximum = 0;
    qint32 coreTotal = 0, coreMaximum = 0;
    bool languagesPassed = true;
    bool corePassed = true;
    bool practicalShownApart = false;  // a practical subject with maxima, shown apart
    qint32 totalMark() const { return languageTotal + coreTotal; }
    qint32 totalMaximum() const { return languageMaximum + coreMaximum; }
};

ProgressJudgement JudgeProgressCard(const ProgressMarks& marks, const std::array<ProgressMaximum, 6>& maxima,
                                    bool practicalsApart);

// The result columns of a card: result (T3), class (T4) and percentage (T5) only when the total
// maximum is above 0; the total in words (SL1) always.
struct ProgressResult {
    std::optional<QString> result;
    std::optional<QString> resultClass;
    std::optional<QString> percentage;
    QString words;
};

// lastCoreText: the stored theory text of subject column 6 ("Ab" makes a failed English card
// "Absent").
ProgressResult ProgressCardResult(const ProgressJudgement& card, const QString& lastCoreText, bool english);

// The card title: "First PUC Mid Term Examination (2016-17)" or its Kannada form.
QString ProgressTitle(const MarksChoice& choice, const QString& academicYear);

// A student the build left out: no marks row for the examination.
struct ProgressLeftOut {
    QString regNo;
    QString name;
};

struct ProgressReportBuilt {
    int cards = 0;
    QVector<ProgressLeftOut> leftOut;
};

// Builds the cards of the chosen class and examination (supplementary examination: the year's
// supplementary candidates only) in register-number order; state.practicalApart tells whether
// any card shows practical marks apart. Students left out are listed in one message titled
// "Progress Report" after the rows are written. A database failure throws db::Error.
ProgressReportBuilt BuildProgressReport(AppState& app, const MarksChoice& choice, MarksBuildState& state,
                                        const MarksProgress& progress = {});

// The message that lists the students left out; empty when there are none.
QString ProgressLeftOutMessage(const QVector<ProgressLeftOut>& leftOut);

// The "Progress Report" mode of the marks report window: the template is opened whatever was
// built; a failed build is reported under "Progress Report".
MarksMode ProgressReportMarksMode();

}  // namespace exams

/*
 * Chooses, by the window's caption, the builder that fills the report work tables and the template
 * file that shows them. MarksModeFor looks in the registry returned by MarksReportModes first, and
 * otherwise falls back to the built-in modes, which are made once on the first call and kept for
 * the program's life. MarksReportFile picks the template by the same caption and also reads the
 * build state. It must therefore be called after the build has set practicalCount or
 * practicalApart.
 */
#include "exams/MarksReportModes.h"

#include "exams/AppearanceStats.h"
#include "exams/MarksLists.h"
#include "exams/ProgressReport.h"
#include "exams/ResultSheet.h"

namespace exams {

QHash<QString, MarksMode>& MarksReportModes() {
    // A function-local static holds one registry for the whole program. It is created on first use
    // and returned by reference, so callers can add modes to it.
    static QHash<QString, MarksMode> modes;
    return modes;
}

MarksMode MarksStatementMode() {
    MarksMode mode;
    // The statement builder always passes withoutHeader as false, so each class or subject group
    // gets its header row in tmprp2.
    mode.build = [](AppState& app, const MarksChoice& choice, MarksBuildState& state, const MarksProgress& progress) {
        return choice.bySubject ? BuildSubjectMarksList(app, choice, false, state, progress)
                                : BuildExamMarksList(app, choice, false, state, progress);
    };
    mode.onNothingBuilt = OnNothingBuilt::NoRecordsMessage;
    return mode;
}

const MarksMode& MarksModeFor(const QString& caption) {
    // The built-in modes are built only on the first call. The references returned to them stay
    // valid for the rest of the program.
    static const MarksMode statement = MarksStatementMode();
    static const MarksMode resultSheet = ResultSheetMarksMode();
    static const MarksMode progressReport = ProgressReportMarksMode();
    static const MarksMode appearanceStats = AppearanceStatsMarksMode();
    // A registered entry is checked before any caption comparison, so it can replace a built-in
    // mode. An entry without a builder is passed over, and the built-in mode of its caption still
    // applies.
    if (auto it = MarksReportModes().constFind(caption); it != MarksReportModes().constEnd() && it->build) return *it;
    if (caption == kResultSheetCaption) return resultSheet;
    if (caption == kProgressReportCaption) return progressReport;
    if (caption == kAppearanceStatsCaption) return appearanceStats;
    return statement;
}

QString MarksReportFile(const QString& caption, const MarksChoice& choice, const MarksBuildState& state) {
    // The result sheet's template name carries the build's practical column count. For example, an
    // English choice with practicalCount 2 gives rslte2.rpt.
    if (caption == kResultSheetCaption)
        return (choice.english ? QStringLiteral("rslte") : QStringLiteral("rslt")) + QString::number(state.practicalCount) +
               QStringLiteral(".rpt");
    if (caption == kProgressReportCaption)
        return (choice.english ? QStringLiteral("Progresse") : QStringLiteral("Progress")) +
               (state.practicalApart ? QStringLiteral("p.rpt") : QStringLiteral(".rpt"));
    if (caption == kAppearanceStatsCaption) return QStringLiteral("exstat.rpt");
    // For an exam-wise statement, the choice's practicalsApart picks between mr.rpt and mat.rpt.
    if (!choice.bySubject) return choice.practicalsApart ? QStringLiteral("mr.rpt") : QStringLiteral("mat.rpt");
    // For a subject-wise statement, a nonzero practicalCount picks at.rpt. WriteMarksListHeader
    // sets that count when the subject has a practical part.
    return state.practicalCount != 0 ? QStringLiteral("at.rpt") : QStringLiteral("mat.rpt");
}

}  // namespace exams

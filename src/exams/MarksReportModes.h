#pragma once
// The modes of the marks report window, told by its caption: "Marks Report" (any caption not
// named below), "Result Sheet", "Progress Report" and "Appearance Statistics". Each mode has a
// builder that fills the work tables and a template that shows them; every caption has its mode
// built in.

#include "exams/MarksChoice.h"

#include <QHash>
#include <QString>

#include <functional>

struct AppState;

namespace exams {

inline const QString kMarksReportCaption = QStringLiteral("Marks Report");
inline const QString kResultSheetCaption = QStringLiteral("Result Sheet");
inline const QString kProgressReportCaption = QStringLiteral("Progress Report");
inline const QString kAppearanceStatsCaption = QStringLiteral("Appearance Statistics");

// What Show does when a builder gives false.
enum class OnNothingBuilt {
    NoRecordsMessage,  // "No any record to show", back to the selection
    BackSilently,      // back to the selection; the builder said what it needed to
    OpenAnyway,        // the template is opened over whatever the work tables hold
};

struct MarksMode {
    // Fills the work tables; may throw (db::Error, MarksBuildError and the like).
    std::function<bool(AppState&, const MarksChoice&, MarksBuildState&, const MarksProgress&)> build;
    OnNothingBuilt onNothingBuilt = OnNothingBuilt::NoRecordsMessage;
    // The title of the message that shows a failed build; empty: the window's own title.
    QString failureTitle;
};

// Modes registered by caption; a registered mode with a builder takes the place of the built-in
// mode of its caption.
QHash<QString, MarksMode>& MarksReportModes();

// The marks statement: exam-wise or subject-wise by the choice, with its header rows.
MarksMode MarksStatementMode();

// The mode of a caption: the registered one, else the built-in one of the result sheet, the
// progress report or the appearance statistics, and the marks statement for any other caption.
const MarksMode& MarksModeFor(const QString& caption);

// The template file that shows what the mode built.
QString MarksReportFile(const QString& caption, const MarksChoice& choice, const MarksBuildState& state);

}  // namespace exams

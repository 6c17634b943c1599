#pragma once
// Every message box, question, input box and file or folder choice of the program goes through
// this one interface. The program installs the Qt dialogs; tests install a scripted responder
// that records what was shown and answers from a list, so no test ever blocks on a dialog.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace ui {

enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// The default title of a message box shown without a title of its own.
inline const QString kAppTitle = QStringLiteral("Tarneva PU");

class Prompter {
public:
    virtual ~Prompter() = default;

    virtual Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                           QWidget* parent) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText, QWidget* parent) = 0;
    // Empty when cancelled. filter is in Qt's form ("Workbooks (*.xlsx);;All files (*)").
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter, QWidget* parent) = 0;
    virtual QString saveFileName(const QString& title, const QString& suggested,
                                 const QString& filter, QWidget* parent) = 0;
    virtual QString browseFolder(const QString& title, const QString& start, QWidget* parent) = 0;
};

// The prompter in force: the Qt dialogs unless another was installed.
Prompter& prompter();
// Installs p (not owned); nullptr goes back to the Qt dialogs.
void setPrompter(Prompter* p);

// Shorthands for the common cases.
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& title = kAppTitle, QWidget* parent = nullptr);
inline void inform(const QString& text, const QString& title = kAppTitle, QWidget* parent = nullptr) {
    msgBox(text, Buttons::Ok, Icon::Information, title, parent);
}
inline void warn(const QString& text, const QString& title = kAppTitle, QWidget* parent = nullptr) {
    msgBox(text, Buttons::Ok, Icon::Exclamation, title, parent);
}
inline void critical(const QString& text, const QString& title = kAppTitle, QWidget* parent = nullptr) {
    msgBox(text, Buttons::Ok, Icon::Critical, title, parent);
}
inline bool askYesNo(const QString& text, const QString& title = kAppTitle,
                     Icon icon = Icon::Question, QWidget* parent = nullptr) {
    return msgBox(text, Buttons::YesNo, icon, title, parent) == Answer::Yes;
}

}  // namespace ui

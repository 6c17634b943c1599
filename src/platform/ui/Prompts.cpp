/*
 * Implements the Qt dialogs behind the prompting interface, and the switch that sends every
 * request either to them or to an installed replacement. QtPrompter turns each request into a
 * modal Qt dialog, maps the interface's enums to Qt's, and maps the result back. prompter() uses
 * the installed pointer when there is one and otherwise a single QtPrompter. msgBox and the inline
 * shorthands all end in prompter().message.
 */
#include "platform/ui/Prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {

namespace {

class QtPrompter final : public Prompter {
public:
    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   QWidget* parent) override {
        QMessageBox box(parent);
        box.setText(text);
        // An explicitly empty title also falls back to the program title, not only the default
        // argument of msgBox.
        box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
        case Buttons::Ok: set = QMessageBox::Ok; break;
        case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Buttons::AbortRetryIgnore:
            set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
        case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
        case Buttons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; break;
        }
        box.setStandardButtons(set);
        // exec() blocks until the box closes and returns the standard button that closed it.
        switch (box.exec()) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Ignore: return Answer::Ignore;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        // Cancel and any other result fall here: a box whose one button is Ok answers Ok, every
        // other box answers Cancel.
        default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
        }
    }

    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText, QWidget* parent) override {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title.isEmpty() ? kAppTitle : title,
                                                   prompt, QLineEdit::Normal, defaultText, &ok);
        // An accepted empty text is still returned as an empty string, which callers can tell
        // apart from a cancel.
        if (!ok) return std::nullopt;
        return text;
    }

    QString openFileName(const QString& title, const QString& folder, const QString& filter,
                         QWidget* parent) override {
        // Qt's own dialog, which matches the filter's patterns without regard to letter case
        // ("*.xlsx" lists REGISTER.XLSX); the desktop's dialogs on Linux match them exactly.
        QFileDialog dialog(parent, title, folder, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Clearing the flag only removes case sensitivity and leaves the dialog's other filter
        // flags as they were.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        if (dialog.exec() != QDialog::Accepted) return QString();
        // value(0) gives an empty string when nothing is selected, the same result as a cancel.
        return dialog.selectedFiles().value(0);
    }

    QString saveFileName(const QString& title, const QString& suggested, const QString& filter,
                         QWidget* parent) override {
        // The save and folder choices use Qt's static helpers, which return an empty string when
        // cancelled, as the interface expects.
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }

    QString browseFolder(const QString& title, const QString& start, QWidget* parent) override {
        return QFileDialog::getExistingDirectory(parent, title, start);
    }
};

// A function-local static, made on the first call and kept for the rest of the program.
QtPrompter& qtPrompter() {
    static QtPrompter instance;
    return instance;
}

// Null means no replacement is installed. setPrompter only stores the pointer, so the installer
// must keep the object alive until it installs another prompter or nullptr.
Prompter* g_prompter = nullptr;

}  // namespace

// Resolved again at every call, so installing or removing a prompter takes effect at the next
// dialog.
Prompter& prompter() { return g_prompter ? *g_prompter : qtPrompter(); }

void setPrompter(Prompter* p) { g_prompter = p; }

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, QWidget* parent) {
    // Reorders the arguments: message takes the title before the icon and buttons.
    return prompter().message(text, title, icon, buttons, parent);
}

}  // namespace ui

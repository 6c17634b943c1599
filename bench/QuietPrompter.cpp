/*
 * Answers each prompt without showing anything, and counts message calls in messages.
 */
#include "QuietPrompter.h"

namespace benchdb {

ui::Answer QuietPrompter::message(const QString&, const QString&, ui::Icon, ui::Buttons, QWidget*) {
    ++messages;
    return ui::Answer::Ok;
}

std::optional<QString> QuietPrompter::input(const QString&, const QString&, const QString&, QWidget*) { return std::nullopt; }

// Gives back whatever openFile holds, which is empty until a benchmark sets it.
QString QuietPrompter::openFileName(const QString&, const QString&, const QString&, QWidget*) { return openFile; }

QString QuietPrompter::saveFileName(const QString&, const QString&, const QString&, QWidget*) { return {}; }

QString QuietPrompter::browseFolder(const QString&, const QString&, QWidget*) { return {}; }

}  // namespace benchdb

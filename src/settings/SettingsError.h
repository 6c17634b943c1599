#pragma once
// A refusal or failure of the settings window's data work, with the text the user is shown.

#include <QString>

#include <stdexcept>

namespace schoolinfo {

class SettingsError : public std::runtime_error {
public:
    SettingsError(const QString& message, const QString& title)
        : std::runtime_error(message.toStdString()), message_(message), title_(title) {}
    const QString& message() const { return message_; }
    const QString& title() const { return title_; }

private:
    QString message_;
    QString title_;
};

}  // namespace schoolinfo

#pragma once
// The one exception type of the report engine: a template that cannot be read, a data query that
// fails, a selection formula that does not parse, an export that cannot be written.

#include <QString>

#include <stdexcept>

namespace report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace report

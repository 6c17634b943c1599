#pragma once
// A step of a backup, compaction or restore that failed; the message says what and why.

#include <QString>

#include <stdexcept>

class MaintenanceError : public std::runtime_error {
public:
    explicit MaintenanceError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

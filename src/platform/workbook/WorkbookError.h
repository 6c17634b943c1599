#pragma once
// What goes wrong with a workbook file: it cannot be opened, it is not an .xlsx package (an old
// binary workbook or a password-protected one, both compound files), or a part of it is missing
// or damaged. The message names the file.

#include <QString>

#include <stdexcept>

namespace workbook {

class WorkbookError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen,   // missing, unreadable or not writable
        NotXlsx,      // an old binary (.xls) or an encrypted workbook: a compound file, not a zip
        Damaged,      // not a zip, a part missing, bad XML
        CannotWrite,  // the new file could not be written or put in place
    };
    WorkbookError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}
    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

}  // namespace workbook

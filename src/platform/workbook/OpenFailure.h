#pragma once
// What the user is told when a chosen workbook cannot be read: an old binary or a
// password-protected workbook gets the way out (save it as .xlsx without a password); a damaged
// one, or one too large to read (a part past its bound, or the memory running out), the reason.

#include "platform/workbook/WorkbookError.h"

#include <QString>

#include <exception>

namespace workbook {

struct OpenFailure {
    QString text;
    bool wayOut = false;  // an information, not a warning
};

OpenFailure OpenFailureOf(const WorkbookError& error);
// Anything reading a workbook may throw: a WorkbookError as above, anything else (out of memory)
// as a workbook too large or damaged.
OpenFailure OpenFailureOf(const std::exception& error);

}  // namespace workbook

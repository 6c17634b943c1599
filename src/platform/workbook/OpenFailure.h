#pragma once
// What the user is told when a chosen workbook cannot be read: an old binary or a
// password-protected workbook gets the way out (save it as .xlsx without a password); anything
// else the reason.

#include "platform/workbook/WorkbookError.h"

#include <QString>

namespace workbook {

struct OpenFailure {
    QString text;
    bool wayOut = false;  // an information, not a warning
};

OpenFailure OpenFailureOf(const WorkbookError& error);

}  // namespace workbook

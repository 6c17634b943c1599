#include "platform/workbook/OpenFailure.h"

namespace workbook {

OpenFailure OpenFailureOf(const WorkbookError& error) {
    if (error.kind() == WorkbookError::Kind::NotXlsx)
        return {QStringLiteral("This workbook is in the old Excel format or protected by a password.\n"
                               "Save it as an Excel workbook (.xlsx) without a password and choose it again."),
                true};
    return {QStringLiteral("The workbook cannot be read.\n") + error.message(), false};
}

}  // namespace workbook

/*
 * Turns an error thrown while reading a workbook into the text the user is shown, and marks
 * whether that text is a way out rather than a failure.
 */
#include "platform/workbook/OpenFailure.h"

#include <new>

namespace workbook {

namespace {
const QString kTooLarge = QStringLiteral("The workbook is too large or damaged.\n");
}

OpenFailure OpenFailureOf(const WorkbookError& error) {
    switch (error.kind()) {
    case WorkbookError::Kind::NotXlsx:
        return {QStringLiteral("This workbook is in the old Excel format or protected by a password.\n"
                               "Save it as an Excel workbook (.xlsx) without a password and choose it again."),
                true};
    case WorkbookError::Kind::Damaged:
        // A damaged workbook shares the too-large heading, followed by the error's own message.
        return {kTooLarge + error.message(), false};
    default:
        return {QStringLiteral("The workbook cannot be read.\n") + error.message(), false};
    }
}

OpenFailure OpenFailureOf(const std::exception& error) {
    // A WorkbookError caught through its std::exception base is routed to the overload above, so
    // both entry points give the same text.
    if (const auto* e = dynamic_cast<const WorkbookError*>(&error)) return OpenFailureOf(*e);
    if (dynamic_cast<const std::bad_alloc*>(&error)) return {kTooLarge + QStringLiteral("There is not enough memory to read it."), false};
    // Any other exception keeps the too-large heading and appends what() read in the local 8-bit
    // encoding.
    return {kTooLarge + QString::fromLocal8Bit(error.what()), false};
}

}  // namespace workbook

#pragma once
// Writes cell values back into a user's own .xlsx workbook: texts (as inline strings) and
// numbers on one sheet, and optionally a cell's font name and size, whatever the sheet's
// protection. Only that sheet's part (and styles.xml when a font is added) is rewritten; every
// other part is copied unchanged. A formula in an overwritten cell is dropped, and then the
// calculation chain is removed with its relationship and content type. The new package is
// written beside the file under a hidden name of the program's own (".tarneva-save." and the
// workbook's name) and renamed over it, so a failure leaves the file as it was; what a killed
// save left of the same workbook under that name is removed at the next save.
// Rows and columns count from 1.

#include "platform/workbook/WorkbookError.h"

#include <QString>

#include <map>
#include <optional>
#include <variant>

namespace workbook {

class WorkbookPatcher {
public:
    WorkbookPatcher(const QString& path, const QString& sheetName);

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    void setFont(int row, int column, const QString& fontName, double size);
    bool isEmpty() const { return patches_.empty(); }

    // Throws WorkbookError: CannotOpen when the file may not be written, NotXlsx/Damaged when
    // it cannot be read, CannotWrite when the new file cannot be put in place.
    void save();

    struct Patch {
        std::optional<std::variant<QString, double>> value;
        std::optional<std::pair<QString, double>> font;
    };

private:
    QString path_;
    QString sheetName_;
    std::map<int, std::map<int, Patch>> patches_;  // row -> column -> patch
};

}  // namespace workbook

#pragma once
// What a sheet of a chosen workbook is, from its header row: the header texts among columns 1
// to 30 of row 1, and the sheet kind their number gives.

#include "platform/workbook/WorkbookReader.h"

#include <QStringList>

enum class SheetKind { None = 0, AdmissionRegister = 1, MarksList = 2, MarksListWithPracticals = 3 };

// The values of the header cells of row 1 whose text, trimmed, is not empty.
QStringList HeaderTexts(const workbook::Sheet& sheet);
// 10 or 11 headers an admission register (10: the older version), 14 a marks list, 18 a marks
// list with practical parts, any other number none.
SheetKind SheetKindOf(int headerCount);
// The first data row of a sheet of that kind (0 for none).
int FirstDataRow(SheetKind kind);

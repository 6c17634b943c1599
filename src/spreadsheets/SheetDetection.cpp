/*
 * Classifies a sheet by how many non-blank header cells row 1 holds among columns 1 to 30, and
 * gives the row where that kind's records start.
 */
#include "spreadsheets/SheetDetection.h"

QStringList HeaderTexts(const workbook::Sheet& sheet) {
    QStringList headers;
    // Headers past column 30 never count; a cell of only spaces is skipped, but a header that
    // counts keeps its spaces.
    for (int column = 1; column <= 30; ++column) {
        const QString text = sheet.text(1, column);
        if (!text.trimmed().isEmpty()) headers << text;
    }
    return headers;
}

SheetKind SheetKindOf(int headerCount) {
    switch (headerCount) {
    case 10:
    case 11: return SheetKind::AdmissionRegister;
    case 14: return SheetKind::MarksList;
    case 18: return SheetKind::MarksListWithPracticals;
    default: return SheetKind::None;
    }
}

int FirstDataRow(SheetKind kind) {
    switch (kind) {
    case SheetKind::AdmissionRegister: return 4;
    case SheetKind::MarksList:
    case SheetKind::MarksListWithPracticals: return 3;
    default: return 0;
    }
}

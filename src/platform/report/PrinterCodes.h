#pragma once
// The four printer settings a report keeps, in the usual Windows printing codes (the numbers the
// printer-defaults table has always stored), and their mapping to and from Qt.
//
//   paper size   0 the printer's default, 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, ...
//   orientation  0 the printer's default, 1 portrait, 2 landscape
//   source       7 automatic, 1 upper, 2 lower, 4 manual, ...
//   duplex       0 the printer's default, 1 simplex, 2 long edge, 3 short edge

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <optional>

namespace report {

struct PrinterCodes {
    int paperSize = 0;
    int orientation = 1;
    int paperSource = 7;
    int duplex = 0;
    bool operator==(const PrinterCodes&) const = default;
};

// The Qt page size of a paper-size code; nullopt for 0 (the printer's default) and for codes
// without a Qt equivalent.
std::optional<QPageSize::PageSizeId> pageSizeForCode(int code);
// The code of a Qt page size; 0 when there is none.
int codeForPageSize(QPageSize::PageSizeId id);

// nullopt for 0 (the printer's default) and unknown codes.
std::optional<QPageLayout::Orientation> orientationForCode(int code);
int codeForOrientation(QPageLayout::Orientation o);

std::optional<QPrinter::PaperSource> paperSourceForCode(int code);
int codeForPaperSource(QPrinter::PaperSource s);

QPrinter::DuplexMode duplexForCode(int code);
int codeForDuplex(QPrinter::DuplexMode d);

// Puts the codes on a printer; codes that mean "the printer's default" leave it alone, except
// that the page falls back to fallbackSize/fallbackOrientation (the template's own page).
void applyCodes(const PrinterCodes& codes, QPrinter& printer, const QPageSize& fallbackSize,
                QPageLayout::Orientation fallbackOrientation);

// The codes a printer now stands at. Where the previous code already gave the printer's current
// setting (with the same fallbacks as applyCodes), the previous code is kept, so codes are stored
// and restored unchanged. A page size without a code becomes 0, the printer's default.
PrinterCodes codesFromPrinter(const QPrinter& printer, const PrinterCodes& previous,
                              const QPageSize& fallbackSize,
                              QPageLayout::Orientation fallbackOrientation);

}  // namespace report

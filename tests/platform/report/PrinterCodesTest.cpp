// Printer codes: the Windows numbers the printer-defaults table keeps, to and from Qt.
#include "platform/report/PrinterCodes.h"

#include <gtest/gtest.h>

namespace {

// Each listed pair must map both ways. Code 10 maps only one way, since A4 turns back into 9.
// Codes 0 and 256 give no size.
TEST(PrinterCodes, PaperSizesMapBothWays) {
    const std::pair<int, QPageSize::PageSizeId> table[] = {
        {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3},
        {9, QPageSize::A4},     {11, QPageSize::A5},   {70, QPageSize::A6}};
    for (const auto& [code, id] : table) {
        EXPECT_EQ(report::pageSizeForCode(code), id) << code;
        EXPECT_EQ(report::codeForPageSize(id), code) << code;
    }
    EXPECT_EQ(report::pageSizeForCode(10), QPageSize::A4);  // "A4 small" prints on A4
    EXPECT_FALSE(report::pageSizeForCode(0).has_value());   // the printer's own default
    EXPECT_FALSE(report::pageSizeForCode(256).has_value()); // a driver's custom size
}

// Orientation, paper source and duplex each map between the stored number and the Qt value.
// Orientation 0 has no mapping.
TEST(PrinterCodes, OrientationSourceAndDuplex) {
    EXPECT_EQ(report::orientationForCode(1), QPageLayout::Portrait);
    EXPECT_EQ(report::orientationForCode(2), QPageLayout::Landscape);
    EXPECT_FALSE(report::orientationForCode(0).has_value());
    EXPECT_EQ(report::paperSourceForCode(7), QPrinter::Auto);
    EXPECT_EQ(report::paperSourceForCode(4), QPrinter::Manual);
    EXPECT_EQ(report::codeForPaperSource(QPrinter::Auto), 7);
    EXPECT_EQ(report::codeForPaperSource(QPrinter::Cassette), 14);
    const std::pair<int, QPrinter::DuplexMode> duplex[] = {
        {0, QPrinter::DuplexAuto}, {1, QPrinter::DuplexNone}, {2, QPrinter::DuplexLongSide}, {3, QPrinter::DuplexShortSide}};
    for (const auto& [code, mode] : duplex) {
        EXPECT_EQ(report::duplexForCode(code), mode);
        EXPECT_EQ(report::codeForDuplex(mode), code);
    }
}

// PrinterCodes is filled in order starting with paperSize and orientation. Each case applies
// codes, then reads them back with the same codes as the prior value. A 0 (the printer's default)
// or a 10 must come back unchanged, not become the 9 that A4 maps to.
TEST(PrinterCodes, UnchangedSettingsKeepTheirCodes) {
    const QPageSize a4(QPageSize::A4);
    const struct {
        report::PrinterCodes codes;
    } cases[] = {{{0, 1, 7, 0}}, {{10, 0, 7, 0}}, {{9, 2, 7, 0}}};
    for (const auto& c : cases) {
        // PDF output lets the printer be configured without any physical printer.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        report::applyCodes(c.codes, printer, a4, QPageLayout::Portrait);
        const report::PrinterCodes back = report::codesFromPrinter(printer, c.codes, a4, QPageLayout::Portrait);
        EXPECT_EQ(back.paperSize, c.codes.paperSize);
        EXPECT_EQ(back.orientation, c.codes.orientation);
    }
}

// Once the page is switched to A3 landscape, both codes follow the new settings (8 and 2, as in
// the table) instead of keeping the earlier 0 and 1.
TEST(PrinterCodes, ChangedSettingsGetTheirCodes) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const report::PrinterCodes before{0, 1, 7, 0};
    report::applyCodes(before, printer, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    const report::PrinterCodes after = report::codesFromPrinter(printer, before, QPageSize(QPageSize::A4), QPageLayout::Portrait);
    EXPECT_EQ(after.paperSize, 8);
    EXPECT_EQ(after.orientation, 2);
}

}  // namespace

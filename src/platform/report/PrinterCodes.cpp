/*
 * Translates between the Windows printing codes stored with a report and Qt's page size,
 * orientation, paper source and duplex values, through two tables scanned in order and two small
 * switches. applyCodes puts codes on a QPrinter, with the template's page as the fallback.
 * codesFromPrinter reads the printer back and changes a stored code only where that code no longer
 * gives the printer's current setting. Unchanged settings therefore come back with the very codes
 * that were stored.
 */
#include "platform/report/PrinterCodes.h"

#include <array>
#include <utility>

namespace report {

namespace {

// The Windows paper codes that Qt knows. Where Windows has two codes for one size (A4 and
// "A4 small"), the first is the one written back.
constexpr std::array<std::pair<int, QPageSize::PageSizeId>, 40> kPaper{{
    {1, QPageSize::Letter},       {2, QPageSize::Letter},        {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},       {5, QPageSize::Legal},         {6, QPageSize::Statement},
    {7, QPageSize::Executive},    {8, QPageSize::A3},            {9, QPageSize::A4},
    {10, QPageSize::A4},          {11, QPageSize::A5},           {12, QPageSize::B4},
    {13, QPageSize::B5},          {14, QPageSize::Folio},        {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14}, {18, QPageSize::Note},       {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},  {21, QPageSize::Envelope11},   {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},  {24, QPageSize::AnsiC},        {25, QPageSize::AnsiD},
    {26, QPageSize::AnsiE},       {27, QPageSize::EnvelopeDL},   {28, QPageSize::EnvelopeC5},
    {29, QPageSize::EnvelopeC3},  {30, QPageSize::EnvelopeC4},   {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65}, {33, QPageSize::EnvelopeB4},   {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},  {36, QPageSize::EnvelopeItalian}, {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal}, {66, QPageSize::A2},      {70, QPageSize::A6},
    {41, QPageSize::FanFoldGermanLegal},
}};

// Windows paper bins and Qt's sources: Qt numbers its sources after the Windows bins, one lower.
constexpr std::array<std::pair<int, QPrinter::PaperSource>, 13> kSource{{
    {1, QPrinter::Upper},          {2, QPrinter::Lower},        {3, QPrinter::Middle},
    {4, QPrinter::Manual},         {5, QPrinter::Envelope},     {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},           {8, QPrinter::Tractor},      {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},   {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};

}  // namespace

std::optional<QPageSize::PageSizeId> pageSizeForCode(int code) {
    // The first matching entry wins. 0, and any code absent from the table, gives nullopt.
    for (const auto& [c, id] : kPaper)
        if (c == code) return id;
    return std::nullopt;
}

int codeForPageSize(QPageSize::PageSizeId id) {
    // The first entry of a size wins: Letter gives 1, not 2, and A4 gives 9, not 10. A size with
    // no entry gives 0.
    for (const auto& [c, i] : kPaper)
        if (i == id) return c;
    return 0;
}

std::optional<QPageLayout::Orientation> orientationForCode(int code) {
    // Only 1 and 2 are recognised. 0 and anything else leave the choice to the caller's fallback.
    if (code == 1) return QPageLayout::Portrait;
    if (code == 2) return QPageLayout::Landscape;
    return std::nullopt;
}

// Anything but Landscape is written as 1.
int codeForOrientation(QPageLayout::Orientation o) { return o == QPageLayout::Landscape ? 2 : 1; }

std::optional<QPrinter::PaperSource> paperSourceForCode(int code) {
    // Codes absent from the table, such as 0, 12 or 13, give nullopt.
    for (const auto& [c, s] : kSource)
        if (c == code) return s;
    return std::nullopt;
}

int codeForPaperSource(QPrinter::PaperSource s) {
    for (const auto& [c, i] : kSource)
        if (i == s) return c;
    // A source with no table entry is written as 7, the same code as Auto.
    return 7;
}

QPrinter::DuplexMode duplexForCode(int code) {
    switch (code) {
    case 1: return QPrinter::DuplexNone;
    case 2: return QPrinter::DuplexLongSide;
    case 3: return QPrinter::DuplexShortSide;
    // 0 and every unlisted code mean DuplexAuto.
    default: return QPrinter::DuplexAuto;
    }
}

int codeForDuplex(QPrinter::DuplexMode d) {
    switch (d) {
    case QPrinter::DuplexNone: return 1;
    case QPrinter::DuplexLongSide: return 2;
    case QPrinter::DuplexShortSide: return 3;
    case QPrinter::DuplexAuto: break;
    }
    // DuplexAuto gives 0, mirroring duplexForCode's default.
    return 0;
}

void applyCodes(const PrinterCodes& codes, QPrinter& printer, const QPageSize& fallbackSize,
                QPageLayout::Orientation fallbackOrientation) {
    const auto size = pageSizeForCode(codes.paperSize);
    // An unknown paper code falls back to the template's size, not to whatever the printer held.
    // For example, code 0 gives fallbackSize.
    printer.setPageSize(size ? QPageSize(*size) : fallbackSize);
    printer.setPageOrientation(orientationForCode(codes.orientation).value_or(fallbackOrientation));
    // An unknown source code leaves the printer's source unchanged.
    if (const auto source = paperSourceForCode(codes.paperSource)) printer.setPaperSource(*source);
    // Duplex is always set; code 0 sets DuplexAuto.
    printer.setDuplex(duplexForCode(codes.duplex));
}

PrinterCodes codesFromPrinter(const QPrinter& printer, const PrinterCodes& previous,
                              const QPageSize& fallbackSize,
                              QPageLayout::Orientation fallbackOrientation) {
    PrinterCodes c = previous;
    const QPageSize size = printer.pageLayout().pageSize();
    // Rebuilds the size that applyCodes would have set from the previous code, with the same
    // fallback.
    const auto applied = pageSizeForCode(previous.paperSize);
    const QPageSize appliedSize = applied ? QPageSize(*applied) : fallbackSize;
    // Compares dimensions, not ids. With a previous code of 10 and the printer at A4, the sizes
    // are equivalent and 10 is kept instead of being rewritten as 9.
    if (!appliedSize.isEquivalentTo(size)) c.paperSize = codeForPageSize(size.id());
    const QPageLayout::Orientation o = printer.pageLayout().orientation();
    if (orientationForCode(previous.orientation).value_or(fallbackOrientation) != o)
        c.orientation = codeForOrientation(o);
    const QPrinter::PaperSource s = printer.paperSource();
    // nullopt never equals a source. An unknown previous code is therefore always replaced by the
    // printer's current source.
    if (paperSourceForCode(previous.paperSource) != s) c.paperSource = codeForPaperSource(s);
    const QPrinter::DuplexMode d = printer.duplex();
    // A previous code of 0 maps to DuplexAuto. It stays 0 while the printer reports DuplexAuto.
    if (duplexForCode(previous.duplex) != d) c.duplex = codeForDuplex(d);
    return c;
}

}  // namespace report

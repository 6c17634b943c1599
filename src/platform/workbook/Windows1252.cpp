#include "platform/workbook/Windows1252.h"

namespace workbook {

namespace {

// windows-1252 characters of the bytes 0x80-0x9F; the five unassigned bytes map to themselves.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString BytesFromWindows1252(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x100) continue;
        for (int i = 0; i < 32; ++i) {
            if (kHighControls[i] == u) {
                c = QChar(char16_t(0x80 + i));
                break;
            }
        }
    }
    return out;
}

QString Windows1252FromBytes(const QString& text) {
    // Most texts have none of these bytes: they are returned without a copy.
    bool any = false;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0) {
            any = true;
            break;
        }
    if (!any) return text;
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u < 0xA0) c = QChar(kHighControls[u - 0x80]);
    }
    return out;
}

}  // namespace workbook

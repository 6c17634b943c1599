#include "platform/runtime/VbRuntime.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vb {

namespace {

bool isSkippable(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

double readRadix(const QString& text, qsizetype i, int radix) {
    // "&H1F" and "&O17": whole digits of the radix, wrapping like a 32-bit integer for
    // hexadecimal values of eight digits or fewer, as the runtime does.
    quint64 value = 0;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkippable(c)) continue;
        const int d = c.isDigit() ? c.digitValue()
                      : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
                          ? c.toUpper().unicode() - u'A' + 10
                          : -1;
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
        ++digits;
        if (value > 0xFFFFFFFFull) break;
    }
    if (digits == 0) return 0;
    if (value <= 0xFFFF && digits <= 4) return static_cast<qint16>(value);
    return static_cast<qint32>(static_cast<quint32>(value));
}

}  // namespace

double Val(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isSkippable(text.at(i))) ++i;
    if (i + 1 < text.size() && text.at(i) == u'&') {
        const QChar p = text.at(i + 1).toUpper();
        if (p == u'H') return readRadix(text, i + 2, 16);
        if (p == u'O') return readRadix(text, i + 2, 8);
    }
    std::string number;
    bool seenDigit = false, seenPoint = false, seenExp = false, expDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkippable(c)) continue;
        if (c.unicode() < 128 && c.isDigit()) {
            number += static_cast<char>(c.unicode());
            if (seenExp) expDigit = true; else seenDigit = true;
        } else if ((c == u'+' || c == u'-') &&
                   (number.empty() || (seenExp && (number.back() == 'E')))) {
            number += static_cast<char>(c.unicode());
        } else if (c == u'.' && !seenPoint && !seenExp) {
            number += '.';
            seenPoint = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !seenExp) {
            number += 'E';
            seenExp = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0;
    if (seenExp && !expDigit) {
        // "12E" or "12E+": the exponent marker without digits is ignored.
        while (!number.empty() && (number.back() == 'E' || number.back() == '+' || number.back() == '-'))
            number.pop_back();
    }
    // from_chars ignores the C locale, so "." is the separator everywhere.
    const char* first = number.c_str();
    if (*first == '+') ++first;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, number.c_str() + number.size(), v);
    if (ec == std::errc::result_out_of_range) return 0;
    return std::isfinite(v) ? v : 0;
}

}  // namespace vb

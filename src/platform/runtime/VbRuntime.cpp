/*
 * Reads numbers from text, writes numbers as text, rounds, converts to integers, and formats and
 * parses English dates. Val copies the characters it accepts into a plain ASCII number that
 * std::from_chars reads, and passes "&H" and "&O" texts to readRadix. Str, StrSingle and CStr
 * share generalDigits and differ in precision, leading blank and the zero before the point. Round,
 * CInt and CLng all round through roundHalfEven, and FormatDate and ParseDate take their month
 * names from MonthName.
 */
#include "platform/runtime/VbRuntime.h"

#include <QRegularExpression>

#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vb {

namespace {

// Blanks, tabs and line feeds are passed over wherever they stand; a carriage return is none of
// these and ends the number.
bool isSkippable(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// i points just past the prefix. Up to four digits that fit 16 bits give a signed 16-bit value,
// and more digits give a signed 32-bit one: "&HFFFF" -> -1, "&H0FFFF" (five digits) -> 65535,
// "&HFFFFFFFF" -> -1, and "&H" with no digit -> 0.
double readRadix(const QString& text, qsizetype i, int radix) {
    // "&H1F" and "&O17": whole digits of the radix, wrapping like a 32-bit integer for
    // hexadecimal values of eight digits or fewer, as the runtime does.
    quint64 value = 0;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkippable(c)) continue;
        // The letters A to F count only in hexadecimal; any other character, or a digit too large
        // for the radix (8 or 9 in octal), ends the number.
        const int d = c.isDigit() ? c.digitValue()
                      : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
                          ? c.toUpper().unicode() - u'A' + 10
                          : -1;
        if (d < 0 || d >= radix) break;
        value = value * radix + d;
        ++digits;
        // Stopping once the value passes 32 bits keeps the 64-bit accumulator from overflowing,
        // however many digits follow.
        if (value > 0xFFFFFFFFull) break;
    }
    if (digits == 0) return 0;
    if (value <= 0xFFFF && digits <= 4) return static_cast<qint16>(value);
    return static_cast<qint32>(static_cast<quint32>(value));
}

}  // namespace

// Leading blanks are passed over first, so a prefix after them is still seen: " &H10" -> 16.
double Val(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isSkippable(text.at(i))) ++i;
    // A letter must follow "&"; a lone "&" falls to the decimal scan, which stops at it and gives
    // 0.
    if (i + 1 < text.size() && text.at(i) == u'&') {
        const QChar p = text.at(i + 1).toUpper();
        if (p == u'H') return readRadix(text, i + 2, 16);
        if (p == u'O') return readRadix(text, i + 2, 8);
    }
    // The scan turns "d" and "D" into "E", so from_chars sees a plain number: " -1.5d3" ->
    // "-1.5E3" -> -1500.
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
            // A sign is taken only as the first character or right after the exponent marker; any
            // other sign ends the scan, so "5-3" -> 5 and "+-5" -> 0.
            number += static_cast<char>(c.unicode());
        } else if (c == u'.' && !seenPoint && !seenExp) {
            // Only the first point counts, and none after the exponent: "1.2.3" -> 1.2.
            number += '.';
            seenPoint = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && seenDigit && !seenExp) {
            // An exponent needs a mantissa digit before it, so "E5" gives 0; a second marker ends
            // the number.
            number += 'E';
            seenExp = true;
        } else {
            break;
        }
    }
    // A sign or a point alone ("-", ".") has no digit and gives 0.
    if (!seenDigit) return 0;
    if (seenExp && !expDigit) {
        // "12E" or "12E+": the exponent marker without digits is ignored.
        while (!number.empty() && (number.back() == 'E' || number.back() == '+' || number.back() == '-'))
            number.pop_back();
    }
    // from_chars ignores the C locale, so "." is the separator everywhere.
    const char* first = number.c_str();
    // from_chars accepts a leading "-" but not "+", so a plus sign is stepped over.
    if (*first == '+') ++first;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, number.c_str() + number.size(), v);
    // A value beyond the range of double, such as "1E400", gives 0 rather than infinity.
    if (ec == std::errc::result_out_of_range) return 0;
    return std::isfinite(v) ? v : 0;
}

namespace {

// The digits of a number with up to `precision` significant digits in the manner of "%G":
// plain decimal form for decimal exponents from -4 to precision-1, else mantissa and exponent.
// Without the zero before the point when asked: "0.75" -> ".75", "-0.75" -> "-.75".
QString generalDigits(double value, int precision, bool zeroBeforePoint = false) {
    // -0.0 compares equal to 0, so this turns it into +0 and Str(-0.0) gives " 0".
    if (value == 0) value = 0;  // no "-0"
    std::array<char, 64> buffer{};
    // A precision given to to_chars writes in the manner of "%g", without trailing zeros: 1E15 at
    // precision 15 gives "1e+15".
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                      std::chars_format::general, precision);
    if (ec != std::errc()) return QStringLiteral("0");
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // "1e+15" -> "1E+15"; the exponent keeps at least two digits ("1E-05").
        QString exponent = text.mid(e + 2);
        while (exponent.size() < 2) exponent.prepend(u'0');
        // text.at(e + 1) is the exponent's sign; exponent holds the digits after it.
        text = text.left(e) + u'E' + text.at(e + 1) + exponent;
    }
    if (zeroBeforePoint) return text;
    // Only a lone zero before the point goes: "10.5" keeps its digits.
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    return text;
}

QString withSign(QString digits) {
    // A negative number already has its "-"; any other number gets a blank in that place.
    return digits.startsWith(u'-') ? digits : QLatin1Char(' ') + digits;
}

// Ties go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -0.5 -> -0.
double roundHalfEven(double value) {
    // nearbyint rounds in the current mode; make sure it is to-nearest (ties to even).
    const int saved = std::fegetround();
    if (saved != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    // The caller's rounding mode is put back, so other arithmetic is not changed.
    if (saved != FE_TONEAREST) std::fesetround(saved);
    return r;
}

// Index 0 is January; MonthName subtracts one after checking the range.
const std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                             "May",     "June",     "July",      "August",
                                             "September", "October", "November", "December"};

}  // namespace

// Worked: -0.25 -> "-0.25" -> "-.25", and withSign keeps the minus with no blank.
QString Str(double value) { return withSign(generalDigits(value, 15)); }

// The float widens to a double exactly, and 7 digits hide the widening's extra digits: 0.1f is
// 0.100000001490116... as a double and prints as " .1".
QString StrSingle(float value) { return withSign(generalDigits(static_cast<double>(value), 7)); }

// Fifteen digits hide binary noise: 0.1 + 0.2 gives "0.3", not 0.30000000000000004.
QString CStr(double value) { return generalDigits(value, 15, true); }

// Zero or negative decimals round to a whole number; they do not round to tens.
double Round(double value, int decimals) {
    // Infinity and NaN come back unchanged.
    if (!std::isfinite(value)) return value;
    if (decimals <= 0) return roundHalfEven(value);
    const double scale = std::pow(10.0, decimals);
    // Scales, rounds and scales back: Round(0.125, 2) -> 12.5 -> 12 -> 0.12. A value too large to
    // scale is returned unrounded.
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return value;
    return roundHalfEven(scaled) / scale;
}

qint16 CInt(double value) {
    const double r = roundHalfEven(value);
    // The negated test also throws for NaN, whose comparisons are all false; 32767.5 rounds to
    // 32768 and throws, while 32766.5 rounds to 32766 and fits.
    if (!(r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max()))
        throw std::overflow_error("Overflow");
    return static_cast<qint16>(r);
}

qint32 CLng(double value) {
    // As CInt with 32-bit bounds: 2147483647.5 rounds to 2147483648 and throws.
    const double r = roundHalfEven(value);
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        throw std::overflow_error("Overflow");
    return static_cast<qint32>(r);
}

QString MonthName(int month) {
    // Outside 1..12 the result is empty, and MonthAbbrev then gives the empty text too.
    if (month < 1 || month > 12) return QString();
    return QString::fromLatin1(kMonths[month - 1]);
}

// The short name is the first three letters of the full one: 9 -> "Sep".
QString MonthAbbrev(int month) { return MonthName(month).left(3); }

// The pattern is read in runs of one letter compared without case, and each run is a code or is
// copied. Worked: "d/m/yy" for 2005-03-07 gives "7/3/05".
QString FormatDate(const QDate& date, QStringView pattern) {
    if (!date.isValid()) return QString();
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i).toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c) ++run;
        i += run;
        if (c == u'd' && run <= 2) {
            out += run == 1 ? QString::number(date.day())
                            : QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
        } else if (c == u'm' && run <= 4) {
            if (run == 1) out += QString::number(date.month());
            else if (run == 2) out += QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            else if (run == 3) out += MonthAbbrev(date.month());
            else out += MonthName(date.month());
        } else if (c == u'y' && (run == 2 || run == 4)) {
            // yy keeps the last two digits with a zero before a single digit (2005 -> "05"); yyyy
            // pads years below 1000 to four digits.
            out += run == 2 ? QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'))
                            : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else {
            // A run that is no code, such as "ddd" or "yyy", is copied with its letters in their
            // own case.
            out += pattern.mid(i - run, run).toString();
        }
    }
    return out;
}

QString FormatTime(const QTime& time, QStringView pattern) {
    if (!time.isValid()) return QString();
    static constexpr QStringView kAmPm = u"AM/PM";
    // The marker is looked for in the whole pattern before any output, so it changes how every
    // hour run reads.
    const bool twelveHour = pattern.contains(kAmPm, Qt::CaseInsensitive);
    // 12-hour clock: hour 0 -> 12, 12 -> 12, 13 -> 1, 23 -> 11.
    const int hour = twelveHour ? (time.hour() + 11) % 12 + 1 : time.hour();
    auto number = [](int value, qsizetype digits) {
        return digits == 1 ? QString::number(value) : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        // AM/PM is matched before the letter runs, so its letters are never read as codes; "am/pm"
        // matches too and still writes AM or PM in capitals.
        if (pattern.mid(i).startsWith(kAmPm, Qt::CaseInsensitive)) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += kAmPm.size();
            continue;
        }
        const QChar c = pattern.at(i).toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == c) ++run;
        i += run;
        // A run of three or more, such as "hhh", is no code and is copied.
        if (c == u'h' && run <= 2) out += number(hour, run);
        else if (c == u'n' && run <= 2) out += number(time.minute(), run);
        else if (c == u's' && run <= 2) out += number(time.second(), run);
        else out += pattern.mid(i - run, run).toString();
    }
    return out;
}

QDate ParseDate(const QString& text) {
    static const QRegularExpression dayFirst(
        QStringLiteral("^\\s*(\\d{1,2})[-/. ]([A-Za-z]{3,9}|\\d{1,2})[-/. ](\\d{4}|\\d{2})\\s*$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    // The year-first form is tried first; a time of day after it is read past and dropped:
    // "2012-08-15 14:30" -> 15 Aug 2012.
    if (const auto m = yearFirst.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The two separators are matched each on its own, so they need not agree: "15-Aug/2012" also
    // reads.
    const auto m = dayFirst.match(text);
    if (!m.hasMatch()) return QDate();
    const int day = m.captured(1).toInt();
    const QString monthText = m.captured(2);
    int month = 0;
    // The expression makes the month part all digits or all letters, so its first character
    // decides which.
    if (monthText.at(0).isDigit()) {
        month = monthText.toInt();
    } else {
        // A name matches in full or by its first three letters only: "Aug" and "August" read,
        // "Sept" does not.
        for (int k = 1; k <= 12 && month == 0; ++k) {
            const QString name = MonthName(k);
            if (monthText.compare(name, Qt::CaseInsensitive) == 0 ||
                monthText.compare(name.left(3), Qt::CaseInsensitive) == 0)
                month = k;
        }
        if (month == 0) return QDate();
    }
    int year = m.captured(3).toInt();
    // Two-digit years: 29 -> 2029, 30 -> 1930.
    if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
    // An impossible date, such as 31-Feb-2012 or month 13, makes the QDate invalid, which is the
    // failure result.
    return QDate(year, month, day);
}

}  // namespace vb

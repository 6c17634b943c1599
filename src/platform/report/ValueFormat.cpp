/*
 * Turns field values into display text and detects Kannada font text. formatValue picks the path:
 * a date flag or a date type goes to an English date, numeric types go to formatNumber, a bool
 * becomes True or False, bytes are read as Latin-1, and any other text is formatted as a number
 * only when it parses. formatNumber reads its pattern as follows: the digits after the dot set the
 * decimals, zeros before it set the minimum integer digits, a comma turns on grouping, and a
 * two-digit group before the last comma picks Indian grouping.
 */
#include "platform/report/ValueFormat.h"

#include "platform/report/Formula.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace report {

namespace {

// Groups the last three digits, then the rest in twos or threes from the right. With "1234567",
// Indian gives "12,34,567" and the other gives "1,234,567".
QString group(const QString& digits, bool indian) {
    if (digits.size() <= 3) return digits;
    QString head = digits.left(digits.size() - 3);
    const QString tail = digits.right(3);
    const int step = indian ? 2 : 3;
    QString out;
    while (head.size() > step) {
        out.prepend(u',' + head.right(step));
        head.chop(step);
    }
    return head + out + u',' + tail;
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
    if (pattern.isEmpty()) {
        // With no pattern, whole numbers below 1e15 in size print as integers (3.0 gives "3");
        // others print with 15 significant digits.
        if (std::floor(value) == value && std::fabs(value) < 1e15)
            return QString::number(static_cast<qint64>(value));
        return QString::number(value, 'g', 15);
    }
    const int dot = pattern.indexOf(u'.');
    const QString whole = dot < 0 ? pattern : pattern.left(dot);
    const QString frac = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int decimals = static_cast<int>(frac.count(u'0') + frac.count(u'#'));
    const int minDigits = static_cast<int>(whole.count(u'0'));
    const bool grouping = whole.contains(u',');
    // Indian grouping when the pattern groups by two before the last three ("##,##,##0").
    const int lastComma = whole.lastIndexOf(u',');
    // For "#,##0.00" there is no earlier comma, so grouping is by three. For "##,##,##0" the
    // commas at 2 and 5 enclose two digits, so grouping is Indian. As a trace, -1234.5 with
    // "#,##0.00" gives 2 decimals and intPart "1234", grouped to "1,234", producing "-1,234.50".
    const int prevComma = lastComma > 0 ? whole.lastIndexOf(u',', lastComma - 1) : -1;
    const bool indian = prevComma >= 0 && lastComma - prevComma - 1 == 2;

    const bool negative = value < 0;
    const QString fixed = QString::number(std::fabs(value), 'f', decimals);
    QString intPart = decimals > 0 ? fixed.left(fixed.indexOf(u'.')) : fixed;
    const QString fracPart = decimals > 0 ? fixed.mid(fixed.indexOf(u'.') + 1) : QString();
    while (intPart.size() < minDigits) intPart.prepend(u'0');
    // When the pattern demands no integer digit, a lone zero is dropped: "#.00" turns 0.5 into
    // ".50".
    if (minDigits == 0 && intPart == u"0" && decimals > 0) intPart.clear();
    if (grouping) intPart = group(intPart, indian);
    QString out = intPart;
    if (decimals > 0) out += u'.' + fracPart;
    if (negative && std::fabs(value) > 0) out.prepend(u'-');
    return out;
}

QString formatValue(const QVariant& value, bool isDate, const QString& pattern) {
    if (!value.isValid() || value.isNull()) return {};
    const QLocale english(QLocale::English);
    if (isDate || value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        QDate d;
        if (value.typeId() == QMetaType::QDate) d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime) d = value.toDateTime().date();
        else d = parseFormulaDate(value.toString());
        if (!d.isValid()) return value.toString();
        return english.toString(d, pattern.isEmpty() ? kDefaultDateFormat : pattern);
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), pattern);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        // Each byte becomes one character from 0 to 255, the range isKannadaFontText tests.
        return QString::fromLatin1(value.toByteArray());
    default:
        break;
    }
    const QString text = value.toString();
    // A text value that parses as a number still follows the pattern: "42" with "000" gives "042".
    if (!pattern.isEmpty()) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (ok) return formatNumber(v, pattern);
    }
    return text;
}

bool isKannadaFontText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0xFF) return true;
    return false;
}

}  // namespace report

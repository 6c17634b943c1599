/*
 * Marks arrive as QVariants. The private helpers classify each one as Null, number or text and
 * reduce it to a double, and AddMarks, RatioAtLeast and ValueText build on them. CodeIndex and
 * ResultClass work on plain texts and numbers.
 */
#include "common/MarkHelpers.h"

#include "platform/runtime/VbRuntime.h"

#include <limits>

namespace {

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

double numberOf(const QVariant& v) {
    if (isNull(v)) return 0;
    // A true Bool counts as -1 and false as 0, so a Boolean alone never passes the above-zero test
    // in AddMarks.
    if (isNumber(v)) return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toDouble();
    return vb::Val(v.toString());
}

}  // namespace

QString ValueText(const QVariant& value) {
    if (isNull(value)) return QString();
    // Bool is tested before the number case, which also lists Bool, so a Boolean gives "True" or
    // "False" rather than a number.
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumber(value)) return vb::CStr(value.toDouble());
    return value.toString();
}

qint16 CodeIndex(const QString& code, const QString& codes) {
    if (code.isEmpty()) return 0;
    // Walks codes two characters at a time; the pair counter stops at the qint16 maximum, so the
    // result always fits.
    for (qsizetype i = 0, n = 1; i < codes.size() && n <= std::numeric_limits<qint16>::max();
         i += 2, ++n) {
        // At the last position of an odd-length list, mid gives one character, which can match a
        // one-character code.
        if (QStringView(codes).mid(i, 2) == code) return static_cast<qint16>(n);
    }
    return 0;
}

QString AddMarks(const QVariant& first, const QVariant& second) {
    if (isNull(first) || isNull(second)) return QStringLiteral(" ");
    const double a = numberOf(first);
    const double b = numberOf(second);
    if (a > 0 || b > 0) return vb::CStr(a + b);
    // When neither mark is above 0, e.g. "0" and "-5", the result is the first mark's own text,
    // not a sum.
    return ValueText(first);
}

QString ResultClass(double percentage, bool kannada) {
    if (percentage >= 85)
        return kannada ? QString::fromLatin1("\x47\xA3\xC0\xDF\x76\xC0\x20\xB1\xC9\xE6\xC3\x74\xC2")
                       : QStringLiteral("Dist");
    if (percentage >= 60)
        return kannada ? QString::fromLatin1("\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2")
                       : QStringLiteral("I Class");
    if (percentage >= 50)
        return kannada ? QString::fromLatin1("\xA2\xE9\x77\xC3\x41\x69\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2")
                       : QStringLiteral("II Class");
    return QStringLiteral("-");
}

bool RatioAtLeast(QVariant& a, QVariant& b, double limit) {
    if (isNull(a)) a = 0;
    if (isNull(b)) b = 0;
    const double x = numberOf(a);
    const double y = numberOf(b);
    // Zero in either place gives false before the division, so a zero divisor is never reached; 45
    // of 60 with limit 0.75 is true.
    if (x == 0 || y == 0) return false;
    return x / y >= limit;
}

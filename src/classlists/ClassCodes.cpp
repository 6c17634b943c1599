/*
 * Builds and splits class codes, and formats zero-padded numbers.
 */
#include "classlists/ClassCodes.h"

#include "platform/runtime/VbRuntime.h"

namespace classlists {

QString ClassCode(const QString& yearItem, const QString& section) {
    // The leading number is cut to a whole number before it becomes the digit.
    const QString digit = QString::number(static_cast<qint64>(vb::Val(yearItem)));
    if (section == QLatin1String("-")) return digit;
    return digit + u'-' + section;
}

int YearOfStudy(const QString& classCode) { return static_cast<int>(vb::Val(classCode)); }

QString SectionOf(const QString& classCode) {
    if (classCode.size() < 3) return QStringLiteral("-");
    // Skips the year digit and the hyphen.
    return classCode.mid(2);
}

QString SupplementaryStatus(const QString& academicYear) { return u'S' + academicYear; }

QString ZeroPadded(qint64 number, int digits) {
    // The magnitude is padded first and the sign put in front, so the minus stands before the
    // zeros.
    const QString body = QStringLiteral("%1").arg(number < 0 ? -number : number, digits, 10, QLatin1Char('0'));
    return number < 0 ? u'-' + body : body;
}

}  // namespace classlists

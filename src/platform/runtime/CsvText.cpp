/*
 * Decides whether a CSV field would be evaluated as a formula, and prefixes an apostrophe when it
 * would.
 */
#include "platform/runtime/CsvText.h"

#include <QLocale>

namespace csv {

bool ReadsAsFormula(const QString& text) {
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    if (first != u'=' && first != u'@' && first != u'+' && first != u'-' && first != u'\t' && first != u'\r')
        return false;
    if (text == QLatin1String("-")) return false;
    bool number = false;
    // Read with the C locale, so "." is the separator whatever the user's locale: "-1.5E3" is a
    // number and stays as it is.
    QLocale::c().toDouble(text, &number);
    return !number;
}

QString TextField(const QString& text) { return ReadsAsFormula(text) ? u'\'' + text : text; }

}  // namespace csv

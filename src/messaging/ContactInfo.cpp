/*
 * Shortens names and picks mobile numbers for message texts by plain string work on the given
 * text.
 */
#include "messaging/ContactInfo.h"

#include "common/NameHelpers.h"

#include <QStringList>

QString AbbreviateName(QString& name, int maxLen, bool keepWhole) {
    name = TrimBlanks(name);
    QString result;
    // With maxLen 10, "Ram Kumar Sharma" (16 characters, more than 7) becomes "R K " plus
    // "Sharma", giving "R K Sharma".
    if (name.size() <= maxLen - 3) {
        result = name;
    } else {
        const QStringList words = name.split(u' ');
        const QString& last = words.constLast();
        bool firstWordAlone = false;
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            const QString& word = words.at(i);
            if (last.size() > 1) {
                result += word.left(1).toUpper() + u' ';
                continue;
            }
            // Only when the last word is one letter are earlier words kept, each cut to maxLen
            // characters.
            result += word.left(maxLen) + u' ';
            if (keepWhole && i == 0 && word.size() > maxLen) {
                // A first word too long to cut stands alone.
                result = word;
                firstWordAlone = true;
                break;
            }
        }
        if (!firstWordAlone) result += last;
    }
    result = ProperCase(result);
    return keepWhole ? result : result.left(maxLen);
}

QString PickMobileNumber(const QString& phones) {
    QString picked;
    for (const QString& part : phones.split(u','))
        if (part.size() == 10 || part.size() == 11) picked = part;
    return picked;
}

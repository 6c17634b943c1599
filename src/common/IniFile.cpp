/*
 * Scans an INI file line by line for one key in one section. Blanks are trimmed, names are
 * compared without regard to case, one pair of quotes is stripped, and the value is capped at
 * kMaxValue characters.
 */
#include "common/IniFile.h"

#include <QFile>

namespace {

constexpr qsizetype kMaxValue = 254;

// Only spaces and tabs count as blanks; any other whitespace stays part of names and values.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start))) ++start;
    while (end > start && isBlank(text.at(end - 1))) --end;
    return text.mid(start, end - start).toString();
}

QString unquoted(const QString& value) {
    if (value.size() >= 2) {
        const QChar q = value.front();
        // One pair is stripped only when the first and last characters are the same quote;
        // mismatched quotes stay in the value.
        if ((q == u'"' || q == u'\'') && value.back() == q) return value.mid(1, value.size() - 2);
    }
    return value;
}

// The default loses its trailing spaces, but not tabs or leading spaces, before it is cut to 254
// characters.
QString fallback(const QString& defaultText) {
    QString text = defaultText;
    while (text.endsWith(u' ')) text.chop(1);
    return text.left(kMaxValue);
}

}  // namespace

QString ReadIniString(const QString& iniFile, const QString& section, const QString& key,
                      const QString& defaultText) {
    QFile file(iniFile);
    if (!file.open(QIODevice::ReadOnly)) return fallback(defaultText);
    const QString content = QString::fromLatin1(file.readAll());
    const QString wantedSection = trimBlanks(section);
    const QString wantedKey = trimBlanks(key);

    bool inSection = false;
    for (QStringView rawLine : QStringView(content).split(u'\n')) {
        // Both CR LF and LF line ends work, because the CR left over by the split is removed here.
        if (rawLine.endsWith(u'\r')) rawLine.chop(1);
        const QString line = trimBlanks(rawLine);
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            // Only the first section of that name is searched.
            if (inSection) break;
            const qsizetype close = line.indexOf(u']');
            // A header without "]" takes the rest of the line as its name.
            const QString name = trimBlanks(QStringView(line).mid(1, close < 0 ? -1 : close - 1));
            inSection = name.compare(wantedSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        // A matching key returns even when its value is empty, giving the empty text rather than
        // the default.
        if (trimBlanks(QStringView(line).left(eq)).compare(wantedKey, Qt::CaseInsensitive) != 0)
            continue;
        return unquoted(trimBlanks(QStringView(line).mid(eq + 1))).left(kMaxValue);
    }
    return fallback(defaultText);
}

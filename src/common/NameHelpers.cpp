/*
 * Turns register text into its shown form: blanks trimmed, person names spaced after dots and
 * proper-cased, category and religion codes from a workbook mapped to fixed names, and a course
 * mapped to one of three fixed Kannada faculty texts. FormatPersonName goes through TrimBlanks and
 * then ProperCase; the other functions stand alone.
 */
#include "common/NameHelpers.h"

#include <QStringList>

QString TrimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ') ++start;
    while (end > start && text.at(end - 1) == u' ') --end;
    return text.mid(start, end - start);
}

namespace {

bool separatesWords(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' ||
           c == QChar(u'\0');
}

}  // namespace

QString ProperCase(const QString& text) {
    QString result = text;
    bool wordStart = true;
    for (QChar& c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        // The flag comes from the character just written, so only the letter after a separator is
        // capitalised and an apostrophe or hyphen stays inside the word: "o'neil-rao" gives
        // "O'neil-rao".
        wordStart = separatesWords(c);
    }
    return result;
}

QString FormatPersonName(const QString& name) {
    // A dot already followed by a blank also gets one ("K. S" becomes "K.  S"); the run is made
    // one below, and the blank after a final dot goes with the trim.
    QString text = name.split(u'.').join(QStringLiteral(". "));
    text = TrimBlanks(text);
    while (text.contains(QLatin1String("  "))) text.replace(QLatin1String("  "), QLatin1String(" "));
    return ProperCase(text);
}

QString NormaliseCategory(const QString& text) {
    // Only two characters are looked at, so "SCHEDULED" still gives SC; the trim after cutting
    // lets "1 " and "I " match the one-character codes.
    const QString two = TrimBlanks(text.left(2).toUpper());
    if (two == u"SC" || two == u"1") return QStringLiteral("SC");
    if (two == u"ST" || two == u"2") return QStringLiteral("ST");
    if (two == u"I" || two == u"G1" || two == u"3") return QStringLiteral("I");
    if (two == u"2A" || two == u"4") return QStringLiteral("IIA");
    if (two == u"2B" || two == u"5") return QStringLiteral("IIB");
    if (two == u"3A" || two == u"6") return QStringLiteral("IIIA");
    if (two == u"3B" || two == u"7") return QStringLiteral("IIIB");
    return QStringLiteral("General");
}

std::optional<QString> ReligionFromCode(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    switch (text.at(0).toUpper().unicode()) {
    case u'1': case u'H': return QStringLiteral("Hindu");
    case u'2': case u'M': return QStringLiteral("Muslim");
    case u'3': case u'C': return QStringLiteral("Cristian");
    case u'4': case u'B': return QStringLiteral("Buddist");
    case u'5': case u'J': return QStringLiteral("Jain");
    case u'6': case u'S': return QStringLiteral("Sikh");
    case u'7': case u'0': return QStringLiteral("Others");
    // 8 and 9 give a present but empty text, unlike an unknown character, so the caller empties
    // its field instead of keeping it.
    case u'8': case u'9': return QString();
    default: return std::nullopt;
    }
}

QString StreamNameKannada(const QString& course) {
    // Arts is tested first, so a course naming both Arts and Science gets the Arts text.
    if (course.contains(QLatin1String("Arts"), Qt::CaseSensitive))
        return QString::fromLatin1("\x50\xC0\xAF\xC1\x20\xAB\xA8\x73\xC1\x55\xC0");
    if (course.contains(QLatin1String("Science"), Qt::CaseSensitive))
        return QString::fromLatin1("\xAB\x65\xC1\xD0\xA3\xC0\x20\xAB\xA8\x73\xC1\x55\xC0");
    return QString::fromLatin1("\xAA\xC1\x74\xC2\x64\xE5\x20\xAB\xA8\x73\xC1\x55\xC0");
}

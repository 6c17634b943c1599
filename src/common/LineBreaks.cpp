/*
 * Turns every break into LF first, so existing CR LF pairs are not doubled.
 */
#include "common/LineBreaks.h"

QString WithCrLf(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return result.replace(u'\n', QStringLiteral("\r\n"));
}

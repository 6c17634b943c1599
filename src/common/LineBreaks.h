#pragma once
// Several-line texts are stored with CR LF between their lines, however they were typed or built
// (a text box gives bare line feeds).

#include <QString>

// The text with every line break (CR LF, a lone CR or a lone LF) as CR LF.
QString WithCrLf(const QString& text);

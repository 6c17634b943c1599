/*
 * Reads the modem's answers by substring tests and by splitting them into lines or fields, and
 * turns texts into the single bytes the port writes. No reader checks that the answer belongs to
 * the command it names; each works on whatever text it is given. Missing parts come back as
 * nullopt or as fixed texts.
 */
#include "messaging/AtAnswers.h"

#include "common/NameHelpers.h"
#include "platform/runtime/VbRuntime.h"

#include <QStringList>

namespace at {

// CR LF is needed on both sides, so an answer ending in CR LF "OK" without the closing CR LF is
// not OK yet.
bool IsOK(const QString& answer) { return answer.contains(QStringLiteral("\r\nOK\r\n")); }

bool IsError(const QString& answer) { return answer.contains(QStringLiteral("\r\nERROR\r\n")); }

bool IsCmsError(const QString& answer) { return answer.contains(QStringLiteral("\r\n+CMS ERROR:")); }

bool IsAnyError(const QString& answer) { return IsError(answer) || IsCmsError(answer); }

// Checked in this order: an answer that holds both ERROR and +CMS ERROR reports the plain error.
QString FailureText(const QString& answer) {
    if (answer.isEmpty()) return QStringLiteral("No answer from phone");
    if (IsError(answer)) return QStringLiteral("Phone returned an error.");
    if (IsCmsError(answer)) return QStringLiteral("A network error occurred.");
    return QStringLiteral("Unexpected response: \"") + answer + u'"';
}

// indexOf finds the first match, so this holds only when the prompt occurs once: "> x> " ends with
// "> " but fails, because the first "> " is at 0.
bool EndsWithPrompt(const QString& answer, const QString& prompt) {
    return answer.endsWith(prompt) && answer.indexOf(prompt) == answer.size() - prompt.size();
}

std::optional<QString> AnswerLine(const QString& answer, int position) {
    // Empty parts are kept, so blank lines count as positions: "a\r\n\r\nb" gives "a", "" and "b",
    // and position 2 is "b".
    const QStringList lines = answer.split(kCrLf);
    if (position < 0 || position >= lines.size()) return std::nullopt;
    return lines.at(position);
}

std::optional<QString> Manufacturer(const QString& answer) {
    const auto line = AnswerLine(answer, 2);
    if (!line) return std::nullopt;
    // Splitting is at every ": ", so only the text between the first and second ": " is returned:
    // "x: A: B" gives "A".
    const QStringList parts = line->split(QStringLiteral(": "));
    if (parts.size() < 2) return std::nullopt;
    return parts.at(1);
}

namespace {

// The part of line 2 after its first ":", nullopt when the line or the colon is missing.
std::optional<QString> afterColonOfLine2(const QString& answer) {
    const auto line = AnswerLine(answer, 2);
    if (!line) return std::nullopt;
    const qsizetype colon = line->indexOf(u':');
    if (colon < 0) return std::nullopt;
    return line->mid(colon + 1);
}

}  // namespace

std::optional<int> SignalPercent(const QString& answer) {
    const auto values = afterColonOfLine2(answer);
    if (!values) return std::nullopt;
    // Only the text before the first comma: " 20,99" gives " 20".
    const QString field = values->section(u',', 0, 0);
    // A blank field is refused before Val is asked.
    if (TrimBlanks(field).isEmpty()) return std::nullopt;
    const double signal = vb::Val(field);
    if (signal < 0 || signal > 31) return std::nullopt;
    // A value of 20 gives 20 / 31 * 100 ≈ 64.5, which becomes 65; 99 was already refused above.
    return static_cast<int>(vb::Round(signal / 31.0 * 100.0));
}

bool IsRegistered(const QString& answer) {
    if (!IsOK(answer)) return false;
    const auto line = AnswerLine(answer, 2);
    if (!line) return false;
    const QStringList fields = line->split(u',');
    // Field 1 must be exactly 1: "+CREG: 0,1" splits into "+CREG: 0" and "1" and counts as
    // registered, while 5 in that place does not.
    return fields.size() > 1 && vb::Val(fields.at(1)) == 1;
}

QString PinState(const QString& answer) {
    if (!IsOK(answer)) return QStringLiteral("PIN Status unavilable");
    // READY anywhere in the answer counts as no PIN set.
    return answer.contains(QStringLiteral("READY")) ? QStringLiteral("PIN Not set") : QStringLiteral("PIN Set");
}

std::optional<QString> Imsi(const QString& answer) { return AnswerLine(answer, 1); }

OwnNumber ReadOwnNumber(const QString& answer) {
    const auto values = afterColonOfLine2(answer);
    const QStringList fields = values ? values->split(u',') : QStringList();
    if (fields.size() < 2) return {QStringLiteral("Not Set"), QStringLiteral("Not Set")};
    // Fields keep their quotes and blanks; a third field or more is ignored.
    return {fields.at(0), fields.at(1)};
}

QByteArray ModemBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // "é" (0xE9) stays one byte, while "₹" becomes "?".
    for (const QChar c : text) bytes.append(c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?');
    return bytes;
}

QString ModemText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

std::optional<QString> HeaderNumber(const QString& ge) {
    // Blanks inside the number stay; only the ends are trimmed.
    const QString number = TrimBlanks(ge);
    for (const QChar c : number)
        if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            return std::nullopt;
    return number;
}

QString MessageBody(const QString& text) {
    QString body = text;
    body.remove(QChar(kCtrlZ));
    body.remove(QChar(27));
    return body;
}

}  // namespace at

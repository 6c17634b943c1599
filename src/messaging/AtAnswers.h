#pragma once
// How the modem's answers to the AT commands are read, and how texts become the bytes the
// modem gets. Answers are text one character a byte (Latin-1), as received; lines are counted
// after splitting at CR LF, from 0, with the command's echo first.

#include <QByteArray>
#include <QString>

#include <optional>

namespace at {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kCr = QStringLiteral("\r");
inline const QString kSendPrompt = QStringLiteral("> ");
inline constexpr char kCtrlZ = 26;

// CR LF "OK" CR LF anywhere in the answer.
bool IsOK(const QString& answer);
// CR LF "ERROR" CR LF anywhere in the answer.
bool IsError(const QString& answer);
// CR LF "+CMS ERROR:" anywhere in the answer.
bool IsCmsError(const QString& answer);
bool IsAnyError(const QString& answer);
// The failure text for an answer that was not the one expected.
QString FailureText(const QString& answer);
// True when the answer ends with the prompt and holds it nowhere earlier.
bool EndsWithPrompt(const QString& answer, const QString& prompt);

// The line at position (after splitting at CR LF); nullopt when the answer has fewer lines.
std::optional<QString> AnswerLine(const QString& answer, int position);

// The manufacturer from an OK answer to AT+CGMI: line 2, the part after ": ". nullopt when the
// line or the ": " is missing.
std::optional<QString> Manufacturer(const QString& answer);
// The signal strength in percent from an OK answer to AT+CSQ (0 to 31 -> 0 to 100); nullopt
// for 99 (not measurable), a value outside 0 to 31 or an answer without the line.
std::optional<int> SignalPercent(const QString& answer);
// Registered on the home network, from an answer to AT+CREG? (not OK: not registered).
bool IsRegistered(const QString& answer);
// "PIN Not set", "PIN Set" or "PIN Status unavilable" from an answer to AT+CPIN?.
QString PinState(const QString& answer);
// The IMSI from an OK answer to AT+CIMI: line 1; nullopt when the line is missing.
std::optional<QString> Imsi(const QString& answer);

struct OwnNumber {
    QString userName;
    QString number;
};
// The user name and number from an OK, non-blank answer to AT+CNUM: line 2 after the first ":",
// fields 0 and 1 as they stand, "Not Set" for both when they are missing.
OwnNumber ReadOwnNumber(const QString& answer);

// Text as the modem gets it: one byte a character, "?" for a character outside Latin-1.
QByteArray ModemBytes(const QString& text);
// Bytes as the modem sent them, one character a byte.
QString ModemText(const QByteArray& bytes);

// The number for the send header: trimmed of blanks; nullopt when it still holds a quotation
// mark or a control character, which would end the command early.
std::optional<QString> HeaderNumber(const QString& ge);
// The message text without Ctrl-Z and ESC, which would end or cancel the message early.
QString MessageBody(const QString& text);

}  // namespace at

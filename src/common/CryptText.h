#pragma once
// The cipher of the texts the program keeps enciphered in the database (user passwords and
// rights, the institution's code, names and places): Rijndael with a 256-bit block and key
// over the text's 16-bit units, low byte first. The cipher is deterministic and a wrong key
// is not detected.
//
// A failure is nullopt: the empty text cannot pass the cipher in either direction, and a
// deciphered length field of zero or less is refused. Cipher data whose length is not a whole
// number of blocks, or whose length field is too large (foreign data, a wrong key), deciphers
// to the empty text, which is a result. Callers that read enciphered values treat a failure as
// an empty value.
//
// Cipher texts can hold any 16-bit unit (NUL and the single quote included), so they are
// stored as bytes: use EncipherToBytes/DecipherBytes for database columns.

#include <QByteArray>
#include <QString>

#include <optional>

// decipher false: enciphers text under key; true: deciphers a cipher text made that way.
// Only the first 16 characters of the key count.
std::optional<QString> CryptText(const QString& text, const QString& key, bool decipher);

// The cipher of text as bytes (twice its length in units), for a BLOB column.
std::optional<QByteArray> EncipherToBytes(const QString& text, const QString& key);
// The text back from the cipher bytes of a BLOB column.
std::optional<QString> DecipherBytes(const QByteArray& cipher, const QString& key);

// A text as bytes: each 16-bit unit as two bytes, low byte first.
QByteArray TextToUnitBytes(const QString& text);
// Bytes as a text: each pair, low byte first, one unit; a last odd byte becomes a unit of its own.
QString UnitBytesToText(const QByteArray& bytes);

// The key text in force: the setting CipherKeySettingName of the per-user settings, or the
// program's own key when the setting is absent.
QString CipherKeyFromSettings();
inline constexpr const char* CipherKeySettingName = "CipherKey";

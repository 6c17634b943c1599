/*
 * Turns texts into 16-bit unit bytes, low byte first, and runs them and the key through CRijndael.
 * The result is either kept as bytes or turned back into text one unit per byte pair. Deciphering
 * reads each unit of a cipher text back as two bytes, so a cipher text only deciphers if its units
 * are kept as they were.
 */
#include "common/CryptText.h"

#include "common/Rijndael.h"

#include "platform/runtime/UserStore.h"

namespace {

const QString kDefaultCipherKey = QStringLiteral("Zn7Kr2Tl9Xq4");

}  // namespace

QByteArray TextToUnitBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QString UnitBytesToText(const QByteArray& bytes) {
    QString text;
    // Rounds up so that an odd byte count reserves room for the last lone byte: 5 bytes give 3
    // units.
    text.reserve((bytes.size() + 1) / 2);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2) text.append(QChar(char16_t(b[i] | (b[i + 1] << 8))));
    if (i < bytes.size()) text.append(QChar(char16_t(b[i])));
    return text;
}

std::optional<QByteArray> EncipherToBytes(const QString& text, const QString& key) {
    CRijndael cipher;
    return cipher.EncryptData(TextToUnitBytes(text), TextToUnitBytes(key));
}

std::optional<QString> DecipherBytes(const QByteArray& cipherBytes, const QString& key) {
    CRijndael cipher;
    const auto plain = cipher.DecryptData(cipherBytes, TextToUnitBytes(key));
    if (!plain) return std::nullopt;
    return UnitBytesToText(*plain);
}

std::optional<QString> CryptText(const QString& text, const QString& key, bool decipher) {
    // Deciphering reads each unit of text back as two bytes, the inverse of the UnitBytesToText
    // step used when enciphering.
    if (decipher) return DecipherBytes(TextToUnitBytes(text), key);
    const auto bytes = EncipherToBytes(text, key);
    if (!bytes) return std::nullopt;
    return UnitBytesToText(*bytes);
}

QString CipherKeyFromSettings() {
    return settings::text(QLatin1String(CipherKeySettingName), kDefaultCipherKey);
}

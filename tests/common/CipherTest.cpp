/*
 * Checks the text cipher from the bottom up: first the CRijndael block cipher against fixed hex
 * vectors, then CryptText, EncipherToBytes, DecipherBytes and the unit-byte conversions built on
 * it. The checks cover round trips, cipher length, key truncation, the stored block layout and
 * damaged inputs. StoredFormat and cipherWithLengthField go below the public functions: they
 * decipher or encipher one 256-bit block directly, with the key widened to 32 bytes. The last test
 * reads the key through the settings and removes its entry again afterwards.
 */
#include "common/CryptText.h"
#include "common/Rijndael.h"

#include "TempFolders.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Shared key for every CryptText call below; its 12 characters give 24 bytes of UTF-16 units,
// which the raw-block helpers fill with zeros up to the 32-byte key.
const QString kKey = QStringLiteral("Zn7Kr2Tl9Xq4");

// The vectors are written as lowercase hex, so toHex output of a result compares directly with
// them.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// One block through CRijndael with the given block and key lengths (in words).
QByteArray encipherBlock(int nb, int nk, const QByteArray& key, QByteArray block, bool decipher = false) {
    CRijndael cipher;
    // The tables are built before the key schedule, and a fresh cipher for each block carries no
    // state from one case to the next.
    cipher.gentables();
    cipher.gkey(nb, nk, reinterpret_cast<const std::uint8_t*>(key.constData()));
    // Encrypt and Decrypt get only a pointer and work in place on 4*nb bytes, so the block must
    // already be that long, e.g. 32 bytes for nb=8.
    auto* data = reinterpret_cast<std::uint8_t*>(block.data());
    if (decipher) cipher.Decrypt(data);
    else cipher.Encrypt(data);
    return block;
}

TEST(RijndaelTest, KnownAnswersInBothDirections) {
    const struct {
        int nb, nk;
        const char *key, *plain, *cipher;
    } cases[] = {
        // 256-bit block and key: the stored-text cipher.
        {8, 8, "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
         "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
         "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
        // 128-bit block with 128, 192 and 256-bit keys (the AES examples).
        {4, 4, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {4, 6, "000102030405060708090a0b0c0d0e0f1011121314151617",
         "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {4, 8, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    };
    // Each case runs both ways, so a faulty inverse path shows even when encryption matches; the
    // streamed nb/nk names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(encipherBlock(c.nb, c.nk, hex(c.key), hex(c.plain)).toHex(), QByteArray(c.cipher))
            << c.nb << "/" << c.nk;
        EXPECT_EQ(encipherBlock(c.nb, c.nk, hex(c.key), hex(c.cipher), true).toHex(), QByteArray(c.plain))
            << c.nb << "/" << c.nk;
    }
}

// The plain block holds a 4-byte length field plus 2 bytes per character, rounded up to whole
// 32-byte blocks and returned as 16 units per block: 14 characters make 4+28=32 bytes, one block,
// 16 units; 15 make 34 bytes, two blocks, 32 units.
TEST(CryptTextTest, CipherLengthFollowsTheTextLength) {
    const struct {
        int characters, cipherUnits;
    } cases[] = {{1, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}, {46, 48}, {47, 64}};
    for (const auto& c : cases) {
        const auto cipher = CryptText(QString(c.characters, QChar(u'x')), kKey, false);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(cipher->size(), c.cipherUnits) << c.characters;
    }
}

// The cipher works on 16-bit units, so NULs, lone surrogates and units above 255 must all come
// back unchanged.
TEST(CryptTextTest, EveryUnitSurvivesARoundTrip) {
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("secret password 123"),
        QStringLiteral("O'Brien"),
        QString::fromLatin1("\x50\xC0\xAF\xC1\x20\xAB\xA8\x73\xC1\x55\xC0"),   // Nudi font text
        QString::fromUtf16(u"\u0C95\u0CA8\u0CCD\u0CA8\u0CA1 \uFFFF \u20AC"),  // units above 255
        QString::fromUtf16(u"a\u0000b\u0000", 4),                           // NUL inside and last
        QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00),        // lone surrogates
        QString(200, QChar(0x1234)),
    };
    for (const QString& text : texts) {
        const auto cipher = CryptText(text, kKey, false);
        ASSERT_TRUE(cipher.has_value());
        // The enciphered text must differ from the plain one, so a call that returns its input
        // unchanged cannot pass.
        EXPECT_NE(*cipher, text);
        const auto plain = CryptText(*cipher, kKey, true);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, text);
        // The same through bytes, as kept in a BLOB column.
        const auto bytes = EncipherToBytes(text, kKey);
        ASSERT_TRUE(bytes.has_value());
        // Both storage forms must hold the same cipher: the BLOB bytes equal the unit bytes of the
        // cipher text.
        EXPECT_EQ(*bytes, TextToUnitBytes(*cipher));
        EXPECT_EQ(DecipherBytes(*bytes, kKey), text);
    }
}

// Sixteen UTF-16 units make the 32-byte key, so characters after the 16th are dropped and change
// nothing.
TEST(CryptTextTest, CipherIsDeterministicAndOnlyTheFirstSixteenKeyCharactersCount) {
    const QString text = QStringLiteral("Tarneva");
    EXPECT_EQ(CryptText(text, kKey, false), CryptText(text, kKey, false));
    // These two keys differ only after the 16th character, so the cipher texts must match.
    EXPECT_EQ(CryptText(text, QStringLiteral("0123456789abcdefXYZ"), false),
              CryptText(text, QStringLiteral("0123456789abcdefQ"), false));
    // These keys differ at the 16th character, the last one that still counts.
    EXPECT_NE(CryptText(text, QStringLiteral("0123456789abcdeX"), false),
              CryptText(text, QStringLiteral("0123456789abcdeY"), false));
    // An empty key is a key of 32 zero bytes.
    EXPECT_EQ(CryptText(text, QString(), false), CryptText(text, QString(16, QChar(0)), false));
    EXPECT_NE(CryptText(text, QString(), false), CryptText(text, kKey, false));
}

// The block must hold a 4-byte little-endian count of message bytes, then each unit low byte
// first, then zeros up to 32 bytes.
TEST(CryptTextTest, StoredFormatIsLengthMessageAndZeroPadding) {
    const QString text = QStringLiteral("AB\u0C95");
    const auto cipher = EncipherToBytes(text, kKey);
    ASSERT_TRUE(cipher.has_value());
    ASSERT_EQ(cipher->size(), 32);
    // The key is widened the same way as for CryptText: 24 bytes from the 12 units, then 8 zero
    // bytes.
    QByteArray key = TextToUnitBytes(kKey);
    key.append(QByteArray(32 - key.size(), '\0'));
    const QByteArray plain = encipherBlock(8, 8, key, *cipher, true);
    // Three units are 6 bytes, so the field is 06 00 00 00; the unit 0x0C95 is stored as 95 0c.
    QByteArray expected = QByteArray::fromHex("06000000" "4100" "4200" "950c");
    expected.append(QByteArray(32 - expected.size(), '\0'));
    EXPECT_EQ(plain.toHex(), expected.toHex());
}

// A cipher text whose length field deciphers to n.
QByteArray cipherWithLengthField(qint32 n) {
    QByteArray block(32, '\0');
    // The unsigned cast makes negative values shift as their bit pattern, e.g. -1 writes ff ff ff
    // ff.
    const auto u = static_cast<quint32>(n);
    for (int i = 0; i < 4; ++i) block[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    block[4] = 'A';
    QByteArray key = TextToUnitBytes(kKey);
    key.append(QByteArray(32 - key.size(), '\0'));
    return encipherBlock(8, 8, key, block);
}

TEST(CryptTextTest, DamagedCipherTexts) {
    // Empty text: a failure both ways.
    EXPECT_FALSE(CryptText(QString(), kKey, false).has_value());
    EXPECT_FALSE(CryptText(QString(), kKey, true).has_value());
    EXPECT_FALSE(DecipherBytes(QByteArray(), kKey).has_value());
    // Not a whole number of blocks: the empty text, not a failure.
    for (int units : {1, 15, 17, 31}) {
        const auto plain = CryptText(QString(units, QChar(u'q')), kKey, true);
        ASSERT_TRUE(plain.has_value()) << units;
        EXPECT_EQ(*plain, QString()) << units;
    }
    // 33 bytes is one block plus one byte, so it is treated like the unit counts above.
    EXPECT_EQ(DecipherBytes(QByteArray(33, 'x'), kKey), QString());
    // Length field larger than the bytes allow: the empty text.
    EXPECT_EQ(DecipherBytes(cipherWithLengthField(29), kKey), QString());
    // 28 bytes give 14 units; value_or makes a failure show as size 1 rather than stopping the
    // test.
    EXPECT_EQ(DecipherBytes(cipherWithLengthField(28), kKey).value_or(QStringLiteral("?")).size(), 14);
    // Zero or less: a failure.
    EXPECT_FALSE(DecipherBytes(cipherWithLengthField(0), kKey).has_value());
    EXPECT_FALSE(DecipherBytes(cipherWithLengthField(-1), kKey).has_value());
    EXPECT_FALSE(DecipherBytes(cipherWithLengthField(INT32_MIN), kKey).has_value());
    // An odd byte count keeps its last byte as a unit of its own.
    EXPECT_EQ(DecipherBytes(cipherWithLengthField(1), kKey), QStringLiteral("A"));
}

// Deciphering with another key may give some text or no value; value_or lets either pass as long
// as the original is not returned.
TEST(CryptTextTest, AWrongKeyIsNotDetectedButGivesNoOriginal) {
    const QString text = QStringLiteral("Principal");
    const auto cipher = CryptText(text, kKey, false);
    ASSERT_TRUE(cipher.has_value());
    const auto plain = CryptText(*cipher, QStringLiteral("another key"), true);
    EXPECT_NE(plain.value_or(QString()), text);
}

// Each unit becomes two bytes, low byte first; an odd last byte becomes a unit of its own, so 41
// 00 42 reads as "AB".
TEST(CryptTextTest, UnitBytes) {
    EXPECT_EQ(TextToUnitBytes(QString::fromUtf16(u"A\u0C95")).toHex(), QByteArray("4100950c"));
    EXPECT_EQ(UnitBytesToText(QByteArray::fromHex("4100950c")), QString::fromUtf16(u"A\u0C95"));
    EXPECT_EQ(UnitBytesToText(QByteArray::fromHex("410042")), QStringLiteral("AB"));
    EXPECT_EQ(UnitBytesToText(QByteArray()), QString());
}

// The settings entry is removed first so the built-in default applies; sync writes the new value
// out before it is read back.
TEST(CryptTextTest, KeyComesFromTheSettingsWithTheProgramsDefault) {
    testing_support::TempFolders folders(false);
    QSettings settings(QStringLiteral("TRNV"), QStringLiteral("PITTING"));
    settings.remove(QLatin1String(CipherKeySettingName));
    EXPECT_EQ(CipherKeyFromSettings(), QStringLiteral("Zn7Kr2Tl9Xq4"));
    settings.setValue(QLatin1String(CipherKeySettingName), QStringLiteral("other"));
    settings.sync();
    EXPECT_EQ(CipherKeyFromSettings(), QStringLiteral("other"));
    // Removing the entry again leaves the default for any later run.
    settings.remove(QLatin1String(CipherKeySettingName));
}

}  // namespace

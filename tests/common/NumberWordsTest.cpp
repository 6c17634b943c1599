/*
 * Checks the wording functions of common/NumberWords against fixed tables: NumberInWords in plain
 * and rupee form, the digit-group helpers, DateInWords, and KannadaNumberWords, whose output is
 * compared byte for byte. Each table pins the exact text, trailing and doubled blanks included, so
 * any change in spacing or wording fails a case.
 */
#include "common/NumberWords.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Grouping follows the crore and lac scale: 123456789 splits as 12|34|56|789. Zero gives an empty
// string, and a group ending on a round ten keeps a blank, so 20 is "Twenty " and 20000 is "Twenty
// Thousand ".
TEST(NumberInWordsTest, EnglishWordsWithEveryBlank) {
    const struct {
        double number;
        const char* words;
    } cases[] = {
        {0, ""},
        {1, "One"},
        {7, "Seven"},
        {10, "Ten"},
        {15, "Fifteen"},
        {20, "Twenty "},
        {25, "Twenty Five"},
        {100, "One Hundred "},
        {105, "One Hundred Five"},
        {110, "One Hundred Ten"},
        {412, "Four Hundred Twelve"},
        {1000, "One Thousand "},
        {2012, "Two Thousand Twelve"},
        {1990, "One Thousand Nine Hundred Ninety "},
        {20000, "Twenty  Thousand "},
        {100000, "One Lac "},
        {123456789, "Twelve Crore Thirty Four Lac Fifty Six Thousand Seven Hundred Eighty Nine"},
        {10000000, "One Crore "},
        {1000000000.0, "One Arab "},
        {10000000000.0, "Ten Arab "},
        {99999999999.0, "Ninety Nine Arab Ninety Nine Crore Ninety Nine Lac Ninety Nine Thousand "
                        "Nine Hundred Ninety Nine"},
        {999000000000.0, "Nine Hundred Ninety Nine Arab "},
        {12.75, "Twelve"},  // the fraction is dropped without the rupee form
        {-5, "Five"},       // the sign is not worded
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberInWords(c.number), QString::fromLatin1(c.words)) << c.number;
}

// With the second argument true the words gain the rupee wrapper. 1 uses the singular "One Rupee"
// and 12.01 the singular "Paisa". Paise are cut, not rounded, so 12.999 gives Ninety Nine Paise,
// yet 1.1 must still come out as Ten Paise.
TEST(NumberInWordsTest, RupeeForm) {
    const struct {
        double number;
        const char* words;
    } cases[] = {
        {0, "No Rupees Only"},
        {1, "One Rupee Only"},
        {2, "Rupees Two Only"},
        {12.5, "Rupees Twelve and Fifty  Paise"},
        {12.05, "Rupees Twelve and Five Paise"},
        {12.01, "Rupees Twelve and One Paisa"},
        {0.75, "No Rupees and Seventy Five Paise"},
        {12.999, "Rupees Twelve and Ninety Nine Paise"},
        {1.1, "One Rupee and Ten Paise"},
        {100, "Rupees One Hundred  Only"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberInWords(c.number, true), QString::fromLatin1(c.words)) << c.number;
}

// 999000000000 is the largest value the first table words; from 1e12 on the function throws
// std::out_of_range instead of returning text.
TEST(NumberInWordsTest, NumbersBeyondTheArabAreRefused) {
    EXPECT_THROW(NumberInWords(1e12), std::out_of_range);
    EXPECT_THROW(NumberInWords(1e20), std::out_of_range);
}

// The helpers take digit strings: leading zeros are skipped ("007" is "Seven"). An all-zero group
// or a non-digit gives an empty string rather than an error.
TEST(NumberInWordsTest, PartsInWords) {
    EXPECT_EQ(HundredsInWords(QStringLiteral("0")), QString());
    EXPECT_EQ(HundredsInWords(QStringLiteral("007")), QStringLiteral("Seven"));
    EXPECT_EQ(HundredsInWords(QStringLiteral("90")), QStringLiteral("Ninety "));
    EXPECT_EQ(HundredsInWords(QStringLiteral("305")), QStringLiteral("Three Hundred Five"));
    EXPECT_EQ(TensInWords(QStringLiteral("19")), QStringLiteral("Nineteen"));
    EXPECT_EQ(TensInWords(QStringLiteral("00")), QString());
    EXPECT_EQ(TensInWords(QStringLiteral("1x")), QString());
    EXPECT_EQ(DigitInWords(QStringLiteral("0")), QString());
    EXPECT_EQ(DigitInWords(QStringLiteral("x")), QString());
    EXPECT_EQ(DigitInWords(QStringLiteral("9")), QStringLiteral("Nine"));
}

TEST(DateInWordsTest, DayMonthAndYearWithTheirBlanks) {
    // The default locale is set to Hindi for India to show that month names stay English. It is
    // reset to the C locale at the end, which failed EXPECTs do not skip.
    QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
    EXPECT_EQ(DateInWords(QDate(2012, 8, 15)), QStringLiteral("Fifteen August Two Thousand Twelve"));
    EXPECT_EQ(DateInWords(QDate(1990, 5, 20)),
              QStringLiteral("Twenty  May One Thousand Nine Hundred Ninety "));
    EXPECT_EQ(DateInWords(QDate(2000, 1, 1)), QStringLiteral("One January Two Thousand "));
    EXPECT_EQ(DateInWords(QDate()), QString());
    QLocale::setDefault(QLocale::c());
}

// Nudi-font words as bytes.
QString nudi(const char* bytes) { return QString::fromLatin1(bytes); }

// Comparing hex dumps of the Latin-1 bytes makes a failure print byte values. 1000 and above come
// back as "* " with the digits, and a negative value as "*" with its sign and no blank.
TEST(KannadaNumberWordsTest, WordsAsFontBytes) {
    const QString closing = nudi("\xAA\xC0\x69\xC1\x76\xC0\xE6");
    const QString one = nudi("\x4D\x41\x7A\xC0\xC4\x20");
    const QString five = nudi("\x4C\x7A\xC0\xC4\x20");
    const QString nine = nudi("\x4D\x41\xA7\x76\xC0\xC4\xDB\x20");
    const QString hundredAlone = nudi("\xA3\xC0\xC6\x67\xC0\xC4\x20");
    const QString hundredJoined = nudi("\xA3\xC0\xC6\x67\xC1\x20");
    const QString ten = nudi("\xBA\xC0\x76\xC0\xC4\xDB\x20\xAA\xC0\x69\xC1\x76\xC0\xE6");
    const QString nineteen =
        nudi("\xBA\xC0\x76\xC9\xC6\xDB\x41\xA7\x76\xC0\xC4\xDB\x20\xAA\xC0\x69\xC1\x76\xC0\xE6");
    const QString twentyFull = nudi("\x45\xA5\xC0\xE0\x76\xC0\xC4\xDB\x20");
    const QString twentyJoin = nudi("\x45\xA5\xC0\xE0\x76\xC0\xDB");
    const QString ninetyJoin = nudi("\x76\xC9\xC6\x41\xA7\x76\xC0\xDB");
    const QString seventyFull = nudi("\x4A\xA5\xC0\xE0\x76\xC0\xC4\xDB\x20");

    const struct {
        qint16 number;
        QString words;
    } cases[] = {
        {0, nudi("\xB8\xC9\xC6\xA3\xC9\xDF")},
        {1, one + closing},
        {5, five + closing},
        {10, ten},
        {19, nineteen},
        {20, twentyFull + closing},
        {21, twentyJoin + one + closing},
        {70, seventyFull + closing},
        {100, one + hundredAlone + closing},
        {105, one + hundredJoined + five + closing},
        {110, one + hundredJoined + ten},
        {120, one + hundredJoined + twentyFull + closing},
        {999, nine + hundredJoined + ninetyJoin + nine + closing},
        {1000, QStringLiteral("* 1000")},
        {32767, QStringLiteral("* 32767")},
        {-5, QStringLiteral("*-5")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KannadaNumberWords(c.number).toLatin1().toHex(' '), c.words.toLatin1().toHex(' '))
            << c.number;
    }
}

// For 0 to 999 every result is non-empty and each character fits in one byte, so toLatin1 loses
// nothing. Every positive number ends with the same bytes as the closing piece above.
TEST(KannadaNumberWordsTest, EveryWordIsEightBitText) {
    for (int n = 0; n <= 999; ++n) {
        const QString words = KannadaNumberWords(static_cast<qint16>(n));
        ASSERT_FALSE(words.isEmpty()) << n;
        for (const QChar c : words) ASSERT_LE(c.unicode(), 0xFF) << n;
        if (n > 0) {
            ASSERT_TRUE(words.endsWith(nudi("\xAA\xC0\x69\xC1\x76\xC0\xE6"))) << n;
        }
    }
}

}  // namespace

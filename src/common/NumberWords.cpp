/*
 * Writes numbers out in words from fixed word tables. DigitInWords, TensInWords and
 * HundredsInWords each word a slice of digit text; NumberInWords cuts the integer part into Indian
 * groups, words each with HundredsInWords and adds its place word, and for rupees wraps these and
 * the two decimals worded by TensInWords. DateInWords calls NumberInWords around the month name.
 * KannadaNumberWords stands apart, joining Nudi-font table entries picked by the hundreds, tens
 * and units digits.
 */
#include "common/NumberWords.h"

#include "platform/runtime/VbRuntime.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

const std::array<const char*, 10> kDigits = {"",     "One", "Two",   "Three", "Four",
                                             "Five", "Six", "Seven", "Eight", "Nine"};
const std::array<const char*, 10> kTeens = {"Ten",     "Eleven",  "Twelve",    "Thirteen",
                                            "Fourteen", "Fifteen", "Sixteen",  "Seventeen",
                                            "Eighteen", "Nineteen"};
const std::array<const char*, 10> kTens = {"",       "",       "Twenty ",  "Thirty ", "Forty ",
                                           "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};
// Place words of the groups from the right: none for the first (units to hundreds).
const std::array<const char*, 6> kPlaces = {"", "", " Thousand ", " Lac ", " Crore ", " Arab "};

// -1 for any non-digit, which the callers treat as having no words.
int digitValue(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1; }

// Kannada words, Nudi-font bytes.
QString nudi(const char* bytes) { return QString::fromLatin1(bytes); }

const char* const kClosing = "\xAA\xC0\x69\xC1\x76\xC0\xE6";
const char* const kZero = "\xB8\xC9\xC6\xA3\xC9\xDF";
const std::array<const char*, 10> kKannadaDigits = {
    "",
    "\x4D\x41\x7A\xC0\xC4\x20",
    "\x4A\x67\xC0\x71\xC0\xC4\x20",
    "\xAA\xC0\xC4\xC6\x67\xC0\xC4\x20",
    "\xA3\xC1\xAE\xC4\xCC\x20",
    "\x4C\x7A\xC0\xC4\x20",
    "\x44\x67\xC0\xC4\x20",
    "\x4B\xBC\xC0\xC4\x20",
    "\x4A\x41\x6C\xC4\x20",
    "\x4D\x41\xA7\x76\xC0\xC4\xDB\x20"};
const char* const kHundredsAlone = "\xA3\xC0\xC6\x67\xC0\xC4\x20";
const char* const kHundredsJoined = "\xA3\xC0\xC6\x67\xC1\x20";
// 10..19, each ending in a blank and the closing word.
const std::array<const char*, 10> kKannadaTeens = {
    "\xBA\xC0\x76\xC0\xC4\xDB\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA3\xC9\xC6\xDF\x41\x7A\xC0\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA3\xC9\xDF\x67\xC0\x71\xC0\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA2\xAA\xC0\xC4\xC6\x67\xC0\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA2\xA3\xC1\xAE\xC4\xCC\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA2\xA3\xC9\xCA\x7A\xC0\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA2\xA3\xC1\x67\xC0\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA2\xA3\xC9\xC3\xBC\xC0\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\xA2\xA3\xC9\x41\x6C\xC4\x20\xAA\xC0\x69\xC1\x76\xC0\xE6",
    "\xBA\xC0\x76\xC9\xC6\xDB\x41\xA7\x76\xC0\xC4\xDB\x20\xAA\xC0\x69\xC1\x76\xC0\xE6"};
// Tens 20..90: the full form (before nothing) and the joining form (before a units word).
const std::array<const char*, 10> kKannadaTensFull = {
    "", "",
    "\x45\xA5\xC0\xE0\x76\xC0\xC4\xDB\x20",
    "\xAA\xC0\xC4\xC4\xAA\xC0\x76\xC0\xC4\xDB\x20",
    "\xA3\xC1\xAE\xE9\x76\xC0\xC4\xDB\x20",
    "\x4C\xAA\xC0\x76\xC0\xC4\xDB\x20",
    "\x44\x67\xC0\xAA\xC0\x76\xC0\xC4\xDB\x20",
    "\x4A\xA5\xC0\xE0\x76\xC0\xC4\xDB\x20",
    "\x4A\x41\xA7\x76\xC0\xC4\xDB\x20",
    "\x76\xC9\xC6\x41\xA7\x76\xC0\xC4\xDB\x20"};
const std::array<const char*, 10> kKannadaTensJoining = {
    "", "",
    "\x45\xA5\xC0\xE0\x76\xC0\xDB",
    "\xAA\xC0\xC4\xC4\xAA\xC0\x76\xC0\xDB",
    "\xA3\xC1\xAE\xE9\x76\xC0\xDB",
    "\x4C\xAA\xC0\x76\xC0\xDB",
    "\x44\x67\xC0\xAA\xC0\x76\xC0\xDB",
    "\x4A\xA5\xC0\xE0\x76\xC0\xDB",
    "\x4A\x41\xA7\x76\xC0\xDB",
    "\x76\xC9\xC6\x41\xA7\x76\xC0\xDB"};

}  // namespace

QString DigitInWords(const QString& digit) {
    if (digit.size() != 1) return QString();
    const int d = digitValue(digit.at(0));
    // 0 gives no words either, so "05" in TensInWords yields just "Seven"-style units: "Five".
    return d > 0 ? QString::fromLatin1(kDigits[d]) : QString();
}

QString TensInWords(const QString& digits) {
    if (digits.isEmpty()) return QString();
    const int first = digitValue(digits.at(0));
    if (first == 1) {
        // A lone "1" or a non-digit second character has no teen, so the result is empty.
        const int second = digits.size() > 1 ? digitValue(digits.at(1)) : -1;
        return second >= 0 ? QString::fromLatin1(kTeens[second]) : QString();
    }
    // For 2..9 the tens word keeps its trailing blank before the units word: "42" gives "Forty
    // Two", "40" gives "Forty ". A first character of 0 or a non-digit adds only the units word.
    QString words = first > 1 ? QString::fromLatin1(kTens[first]) : QString();
    return words + DigitInWords(digits.right(1));
}

QString HundredsInWords(const QString& digits) {
    // All-zero digits such as the "00" Thousand group of 2000000 give no words, and NumberInWords
    // then adds no place word for them.
    if (vb::Val(digits) == 0) return QString();
    // Padded to three so the positions are fixed: "34" becomes "034", skipping the hundreds and
    // wording "34" through TensInWords.
    const QString three = (QStringLiteral("000") + digits).right(3);
    QString words;
    if (three.at(0) != u'0') words = DigitInWords(three.left(1)) + QStringLiteral(" Hundred ");
    if (three.at(1) != u'0') words += TensInWords(three.right(2));
    else words += DigitInWords(three.right(1));
    return words;
}

QString NumberInWords(double number, bool rupees) {
    // The plain decimal form, without its sign: the sign is not worded.
    QString text = vb::Str(std::fabs(number)).trimmed();
    if (text.contains(u'E')) {
        // Exponent forms stand for numbers of 16 or more digits or tiny fractions.
        if (std::fabs(number) >= 1) throw std::out_of_range("number too large to be worded");
        text = QStringLiteral("0");
    }
    QString paise;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        // The fraction is padded and cut to two digits: ".5" becomes "50" and gives "Fifty ",
        // ".057" becomes "05" and gives "Five". No point or two zero decimals leave paise empty.
        paise = TensInWords((text.mid(point + 1) + QStringLiteral("00")).left(2));
        text = text.left(point).trimmed();
    }
    // Twelve digits fill the groups exactly: 3 units, 2 each for Thousand, Lac and Crore, and 3
    // for Arab.
    if (text.size() > 12) throw std::out_of_range("number too large to be worded");

    QString words;
    qsizetype end = text.size();
    for (int group = 1; end > 0; ++group) {
        // The units group takes three digits, the others two; the Arab group takes the rest.
        const qsizetype width = group == 1 ? 3 : (group == 5 ? end : 2);
        const qsizetype start = std::max<qsizetype>(0, end - width);
        const QString groupWords = HundredsInWords(text.mid(start, end - start));
        if (!groupWords.isEmpty()) words = groupWords + QString::fromLatin1(kPlaces[group]) + words;
        end = start;
    }
    if (!rupees) return words;

    QString whole;
    // Below one, including a tiny fraction whose text had an exponent, no group has words, so the
    // whole part is "No Rupees".
    if (words.isEmpty()) whole = QStringLiteral("No Rupees");
    else if (words == QLatin1String("One")) whole = QStringLiteral("One Rupee");
    else whole = QStringLiteral("Rupees ") + words;
    QString fraction;
    if (paise.isEmpty()) fraction = QStringLiteral(" Only");
    else if (paise == QLatin1String("One")) fraction = QStringLiteral(" and One Paisa");
    else fraction = QStringLiteral(" and ") + paise + QStringLiteral(" Paise");
    return whole + fraction;
}

QString DateInWords(const QDate& date) {
    if (!date.isValid()) return QString();
    return NumberInWords(date.day()) + u' ' + vb::MonthName(date.month()) + u' ' +
           NumberInWords(date.year());
}

QString KannadaNumberWords(qint16 number) {
    if (number > 999 || number < 0) return QStringLiteral("*") + vb::Str(number);
    if (number == 0) return nudi(kZero);
    // Split by place: 345 gives h 3, t 4, u 5, worded as digit 3, the joined hundreds word, the
    // joining tens form of 4, digit 5 and the closing word.
    const int h = number / 100;
    const int t = (number % 100) / 10;
    const int u = number % 10;
    QString words = nudi(kKannadaDigits[h]);
    // The alone form is taken only for an exact hundred such as 300; any other number with
    // hundreds takes the joined form.
    if (h != 0) words += nudi(t == 0 && u == 0 ? kHundredsAlone : kHundredsJoined);
    // The teen entries already end in the closing word, so they return without adding it.
    if (t == 1) return words + nudi(kKannadaTeens[u]);
    // With u 0 the full tens form is used, which is empty for t 0, so 300 ends in the alone
    // hundreds word followed by the closing word.
    if (u == 0) return words + nudi(kKannadaTensFull[t]) + nudi(kClosing);
    return words + nudi(kKannadaTensJoining[t]) + nudi(kKannadaDigits[u]) + nudi(kClosing);
}

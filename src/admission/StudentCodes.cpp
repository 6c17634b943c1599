/*
 * Turns the stored text of the Students columns into what the admission window's controls select
 * or show, using only the text passed in and no database reads. Most codings read a leading number
 * through vb::Val, round it where a list position is wanted, and fall back to a default or to none
 * on empty text. FailureNumber and FailureText map a caught exception to the number and text the
 * window reports, taking the database's own code and message when the failure is a db::Error.
 */
#include "admission/StudentCodes.h"

#include "common/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <cmath>

namespace admission {

namespace {
// Fixed failure numbers for failures that carry none of their own.
constexpr int kFileFailure = 75;     // a file or folder could not be used
constexpr int kOtherFailure = 5;     // anything else
}  // namespace

// A mask of 0 always gives true; rights 6 with mask 4 gives true, and with mask 5 gives false
// because bit 1 is missing.
bool HasRight(qint16 rights, qint16 mask) { return (rights & mask) == mask; }

QString AdmissionCaption(int ext, const QString& tag) {
    return QStringLiteral("Admission Register") + (ext == 1 ? QStringLiteral(", External -") : QStringLiteral(" -")) + tag;
}

// "1" and "1.0" both read as 1 and so as male; empty text is tested first and counts as female.
bool IsMale(const QString& sexText) { return !sexText.isEmpty() && vb::Val(sexText) == 1; }

QString HandicapEntry(const QString& phText) {
    if (phText.isEmpty() || phText == QLatin1String("0")) return QStringLiteral("No");
    return phText;
}

std::optional<QDate> StoredDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Only the first ten characters are read as ISO, so a stored time after the date is ignored;
    // other forms go to vb::ParseDate.
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) d = vb::ParseDate(t);
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<int> ListPosition(const QString& text, int offset) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    // The offset is taken off after rounding, so "3" with offset 1 gives position 2; a result
    // beyond a billion either way gives none, so the cast to int cannot overflow.
    const double value = vb::Round(vb::Val(text)) - offset;
    if (!std::isfinite(value) || value < -1e9 || value > 1e9) return std::nullopt;
    return static_cast<int>(value);
}

QString ClassStudiedShown(const QString& text) {
    const int comma = text.indexOf(u',');
    // A comma at index 0 also gives empty text, so "," and ",X" show nothing.
    if (comma <= 0) return QString();
    return text.left(comma);
}

bool IsManagementSeat(const QString& quotaText) { return quotaText == QLatin1String("M"); }

QString TransferCaption(const QString& extText) {
    if (!extText.isEmpty() && vb::Val(extText) == 0) return QStringLiteral("Transfer to External Admission Register");
    return QStringLiteral("Transfer to Regular Admission Register");
}

std::optional<std::pair<int, int>> LanguageIds(const QString& langText) {
    if (langText.isEmpty()) return std::nullopt;
    // Short codes are padded on the left, so "102" becomes "0102" and gives the ids 1 and 2.
    const QString digits = langText.rightJustified(4, u'0');
    return std::make_pair(static_cast<int>(vb::Val(digits.left(2))), static_cast<int>(vb::Val(digits.mid(2, 2))));
}

FeeCodeShown FeeCodeEntry(const QString& feecodeText) {
    FeeCodeShown shown;
    if (feecodeText.trimmed().isEmpty()) return shown;
    const double value = vb::Val(feecodeText);
    // Any negative value shows position 1 and asks for the repair, and is not rounded.
    if (value < 0) {
        shown.repair = true;
        shown.position = 1;
    } else {
        shown.position = static_cast<int>(vb::Round(value));
    }
    return shown;
}

int FailureNumber(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->code();
    if (dynamic_cast<const FileError*>(&e)) return kFileFailure;
    return kOtherFailure;
}

QString FailureText(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

}  // namespace admission

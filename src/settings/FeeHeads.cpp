/*
 * Reads and writes the heads table directly, with no state kept between calls. LoadFeeHeads fills
 * the grid. SaveHeadFee, AddFeeHead, RenameFeeHead and DeleteFeeHead each write one edit as it is
 * made.
 */
#include "settings/FeeHeads.h"

#include "platform/db/Database.h"
#include "settings/SettingsError.h"

#include <QRegularExpression>

namespace schoolinfo {

std::vector<FeeHead> LoadFeeHeads(db::Database& cn) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT id, Head, fee FROM heads ORDER BY id"));
    std::vector<FeeHead> heads;
    while (st.step()) heads.push_back({st.value(0).toLongLong(), st.text(1), st.text(2)});
    return heads;
}

std::optional<QString> SaveHeadFee(db::Database& cn, qint64 id, const QString& shown, const QString& typed) {
    const QString text = typed.trimmed();
    // A trimmed text equal to the shown text returns at once, without validation.
    if (text == shown) return std::nullopt;
    // At most 18 digits keeps toLongLong from overflowing before the kMaxFee check. An empty text,
    // a sign, blanks inside or a decimal point all fail here.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,18}")));
    if (!digits.match(text).hasMatch() || text.toLongLong() > kMaxFee)
        throw SettingsError(QStringLiteral("Enter the fee as a whole number from 0 to %1").arg(kMaxFee), kFeeHeadsTitle);
    const qint64 fee = text.toLongLong();
    const QString value = QString::number(fee);
    // The number is compared in normal form. With "500" shown, typing "0500" writes nothing and
    // returns nullopt.
    if (value == shown.trimmed()) return std::nullopt;
    cn.exec(QStringLiteral("UPDATE heads SET fee=? WHERE id=?"), {fee, id});
    return value;
}

std::optional<FeeHead> AddFeeHead(db::Database& cn, const QString& name, const QString& note) {
    const QString head = name.trimmed();
    // A blank name returns before any query.
    if (head.isEmpty()) return std::nullopt;
    // The names compare as the column compares them: without regard to letter case.
    if (!cn.scalar(QStringLiteral("SELECT id FROM heads WHERE Head=?"), {head}).isNull())
        throw SettingsError(QStringLiteral("Sorry the entry already exists\r\nyou cannot repeat the same"),
                            kFeeHeadsTitle);
    cn.exec(QStringLiteral("INSERT INTO heads (Head, Note) VALUES (?, ?)"), {head, note.trimmed()});
    // The new head carries the inserted row's id and an empty fee.
    return FeeHead{cn.lastInsertId(), head, QString()};
}

bool IsRenameAnswer(const std::optional<QString>& answer, const QString& shown) {
    // The answer is compared untrimmed, so " Tuition" differs from a shown "Tuition".
    return answer && !answer->trimmed().isEmpty() && *answer != shown;
}

void RenameFeeHead(db::Database& cn, qint64 id, const QString& name) {
    cn.exec(QStringLiteral("UPDATE heads SET Head=? WHERE id=?"), {name, id});
}

void DeleteFeeHead(db::Database& cn, qint64 id) { cn.exec(QStringLiteral("DELETE FROM heads WHERE id=?"), {id}); }

}  // namespace schoolinfo

/*
 * Loads feecode rows as text for the grid and checks and writes the edited grid back. Between
 * these, a distribution text is turned into ticks for the head list by DistributionTicks, and
 * ticks are turned back into text by TickedHeadIds. SumHeadFees adds up the fees of the listed
 * heads from heads, and TotalText formats that sum for display. SaveFeeCodeGrid checks each row
 * just before writing it, all inside one savepoint.
 */
#include "settings/FeeCodes.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/SettingsError.h"

#include <QRegularExpression>

#include <cmath>

namespace schoolinfo {

namespace {

// A number cell as the value to store: NULL for an empty cell, a whole number where it is one.
QVariant numberValue(const QString& cell, const QString& what, const QString& code) {
    const QString text = cell.trimmed();
    // A blank or all-space cell is stored as NULL.
    if (text.isEmpty()) return QVariant();
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A text that does not parse is rejected, and so are infinity and NaN.
    if (!ok || !std::isfinite(value))
        throw SettingsError(QStringLiteral("The %1 of fee code %2 is not a number: %3").arg(what, code, text),
                            kFeeCodesTitle);
    // Whole values below 9e15 stay exact as integers: "1500" is stored as 1500, "1e3" as 1000, and
    // "1500.5" stays a double.
    if (value == std::floor(value) && std::fabs(value) < 9.0e15) return static_cast<qint64>(value);
    return value;
}

}  // namespace

std::vector<FeeCodeRow> LoadFeeCodes(db::Database& cn) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT code, descr, boys, girls, bfd, gfd FROM feecode ORDER BY code"));
    std::vector<FeeCodeRow> rows;
    while (st.step())
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5)});
    return rows;
}

bool IsDistribution(const QString& text) {
    // The group is optional, so an empty text matches. "3,12" matches, while "3, 12", "3,,12" and
    // "3," do not.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+(,[0-9]+)*)?")));
    return text.size() <= kMaxDistributionLength && form.match(text).hasMatch();
}

std::vector<bool> DistributionTicks(const QStringList& itemIds, const QString& distribution) {
    std::vector<bool> ticks(static_cast<size_t>(itemIds.size()), false);
    if (distribution.isEmpty()) return ticks;
    const QStringList parts = distribution.split(u',');
    // Ids match by exact text, so a part "07" does not tick the item "7". A repeated id ticks its
    // item once.
    for (qsizetype n = 0; n < itemIds.size(); ++n) ticks[static_cast<size_t>(n)] = parts.contains(itemIds.at(n));
    return ticks;
}

QString TickedHeadIds(const QStringList& itemIds, const std::vector<bool>& ticked) {
    QStringList ids;
    // The loop stops at the shorter of the two lists.
    for (qsizetype n = 0; n < itemIds.size() && n < static_cast<qsizetype>(ticked.size()); ++n)
        if (ticked[static_cast<size_t>(n)]) ids << itemIds.at(n);
    return ids.join(u',');
}

double SumHeadFees(db::Database& cn, const QString& distribution) {
    if (distribution.isEmpty()) return 0;
    db::Statement st = cn.prepare(QStringLiteral("SELECT fee FROM heads WHERE id=?"));
    double total = 0;
    for (const QString& part : distribution.split(u',')) {
        bool ok = false;
        // Parts are trimmed and non-numbers are skipped. A repeated id counts each time, so "3,3"
        // adds head 3's fee twice.
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok) continue;
        st.reset();
        st.bind(1, id);
        // A missing head or a NULL fee adds nothing; the fee text counts by its leading number.
        if (st.step() && !st.isNull(0)) total += vb::Val(st.value(0).toString());
    }
    return total;
}

QString TotalText(double total) { return vb::CStr(total); }

void SaveFeeCodeGrid(db::Database& cn, const std::vector<FeeCodeRow>& rows) {
    db::Savepoint savepoint(cn, QStringLiteral("fee_codes"));
    db::Statement st = cn.prepare(QStringLiteral("UPDATE feecode SET descr=?, boys=?, girls=?, bfd=?, gfd=? WHERE code=?"));
    for (const FeeCodeRow& row : rows) {
        const QString code = row.code.trimmed();
        // A row with a blank code is skipped without any check.
        if (code.isEmpty()) continue;
        bool ok = false;
        const qint64 number = code.toLongLong(&ok);
        if (!ok) throw SettingsError(QStringLiteral("The fee code %1 is not a number").arg(code), kFeeCodesTitle);
        // Both distributions are checked before the row is written, so a bad one stops the save at
        // this row.
        for (const QString* d : {&row.bfd, &row.gfd})
            if (!IsDistribution(*d))
                throw SettingsError(QStringLiteral("The distribution of fee code %1 is not a list of fee heads of at "
                                                   "most %2 characters: %3")
                                        .arg(code)
                                        .arg(kMaxDistributionLength)
                                        .arg(*d),
                                    kFeeCodesTitle);
        // The update matches by code, so a code that feecode lacks changes nothing; the grid
        // cannot add codes.
        st.reset();
        st.bindAll({row.descr, numberValue(row.boys, QStringLiteral("fee for boys"), code),
                    numberValue(row.girls, QStringLiteral("fee for girls"), code), row.bfd, row.gfd, number});
        st.run();
    }
    // Release is reached only after every row is written; a throw skips it, which is how the
    // header's all-or-nothing rule holds.
    savepoint.release();
}

}  // namespace schoolinfo

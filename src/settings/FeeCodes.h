#pragma once
// The fee codes of the settings window: for every code a description and, for boys and for girls,
// the fee heads that make up the fee (a distribution: head ids joined by ",") with their total.
// The codes are a fixed set of rows of feecode; the window keeps its changes in the grid until
// Save & Exit writes them all back.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace db {
class Database;
}

namespace schoolinfo {

// One row of the fee-code grid, every cell as text (an empty cell for an empty value).
struct FeeCodeRow {
    QString code;
    QString descr;
    QString boys;
    QString girls;
    QString bfd;
    QString gfd;
};

// The longest distribution text feecode keeps.
inline constexpr int kMaxDistributionLength = 100;
inline const QString kFeeCodesTitle = QStringLiteral("Fee Codes");

// Every code in code order.
std::vector<FeeCodeRow> LoadFeeCodes(db::Database& cn);

// Whether text is a distribution: empty, or whole numbers joined by "," without blanks, at
// most kMaxDistributionLength characters.
bool IsDistribution(const QString& text);

// The ticks of the distribution list for a distribution: ticks[n] is whether the item with the
// text itemIds[n] is listed. The ids may stand in any order; an id that names no item is passed over.
std::vector<bool> DistributionTicks(const QStringList& itemIds, const QString& distribution);

// The ids of the ticked items joined by ",", in list order.
QString TickedHeadIds(const QStringList& itemIds, const std::vector<bool>& ticked);

// The sum of the fees of the heads the distribution lists. A head without a fee, and an id that
// names no head, count as 0.
double SumHeadFees(db::Database& cn, const QString& distribution);

// A total as the grid shows it: 1500, 1500.5.
QString TotalText(double total);

// Writes every row of the grid to feecode by its code, all or nothing: a failure leaves feecode
// as it was. A row without a code (the grid's empty row when there are no codes) is passed over.
// Throws SettingsError for a row whose code or totals are not numbers or whose distribution is not
// one; db::Error for a failed write.
void SaveFeeCodeGrid(db::Database& cn, const std::vector<FeeCodeRow>& rows);

}  // namespace schoolinfo

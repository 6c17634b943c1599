/*
 * Reads and writes fee receipts (feereciept) and their head lines (feecollection), and builds the
 * texts the receipt window shows. LoadFeeStudent builds the payer block through PayerBlock.
 * HeadsForFeeCode reads a fee code's boys' or girls' list and matches it against the heads table
 * through schoolinfo::DistributionTicks. SaveReceipt checks the whole draft before opening its
 * transaction, then writes the receipt row and replaces all of its lines. Paying and cancelling
 * are single status updates, while DeleteReceipt removes the lines before the receipt in one
 * transaction. Receipt dates are stored as text through StoredDateTime and read back with
 * ReadStoredDateTime.
 */
#include "fees/FeeReceipts.h"

#include "common/LineBreaks.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/FeeCodes.h"

#include <QRegularExpression>

#include <map>

namespace fees {

namespace {

// A plain decimal number as typed: an optional sign, digits with at most one point.
bool isPlainNumber(const QString& text) {
    // Accepts "12", "12.", "-.5" and "+3.25"; rejects "1e3", "1,000", "." and anything with
    // spaces.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return plain.match(text).hasMatch();
}

// One to nine digits with no sign, so the value always fits a 32-bit id and a negative or empty id
// is refused.
bool isWholeNumber(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^\\d{1,9}$"));
    return whole.match(text).hasMatch();
}

// A heads row, with the id kept as text so it can be passed to DistributionTicks.
struct HeadRecord {
    QString id;
    QString name;
    double fee = 0;
};

// Every head in id order. HeadsForFeeCode indexes the ticks by this same order, so the ids it
// passes must come from this list.
std::vector<HeadRecord> readHeads(db::Database& cn) {
    std::vector<HeadRecord> heads;
    db::Statement st = cn.prepare(QStringLiteral("select id, Head, fee from heads order by id"));
    while (st.step()) heads.push_back({st.text(0), st.text(1), st.value(2).toDouble()});
    return heads;
}

}  // namespace

// Any value other than 0 to 2, including unknown numbers, shows as "Canceled".
QString StatusText(int status) {
    switch (status) {
    case kInvalid: return QStringLiteral("Invalid");
    case kSaved: return QStringLiteral("Saved");
    case kPaid: return QStringLiteral("Paid");
    default: return QStringLiteral("Canceled");
    }
}

// Position 0 is "None". Codes with an empty description get no entry, so the entries after a
// skipped code sit one place earlier than their code number.
QStringList FeeCodeItems(db::Database& cn) {
    QStringList items{QStringLiteral("None")};
    db::Statement st = cn.prepare(QStringLiteral("select code,descr,boys,girls from feecode order by code"));
    while (st.step()) {
        if (st.text(1).isEmpty()) continue;
        items << st.text(0) + QStringLiteral(",  ") + st.text(1) + u'(' + st.text(2) + QStringLiteral(" / ") +
                     st.text(3) + u')';
    }
    return items;
}

// A sex of 0 gives "Miss." and "D/o"; any other value gives "Mr." and "S/o". Lines are joined with
// CRLF.
QString PayerBlock(int sex, const QString& name, const QString& fatherName, int core,
                   const std::optional<QString>& newestClass) {
    QString block = (sex == 0 ? QStringLiteral("Miss. ") : QStringLiteral("Mr. ")) + name + QStringLiteral("\r\n") +
                    (sex == 0 ? QStringLiteral("D/o ") : QStringLiteral("S/o ")) + fatherName;
    // The class text goes through vb::Val and back to text, so only its number is shown before "
    // Year - ".
    if (newestClass) block += QStringLiteral("\r\n") + vb::CStr(vb::Val(*newestClass)) + QStringLiteral(" Year - ");
    // A core of 1 gives Arts, 2 gives Commerce, and any other value gives Science.
    block += core == 1 ? QStringLiteral("Arts") : core == 2 ? QStringLiteral("Commerce") : QStringLiteral("Science");
    return block;
}

std::optional<FeeStudent> LoadFeeStudent(db::Database& cn, qint32 sid) {
    db::Statement st = cn.prepare(QStringLiteral("select sex,name,fname,feecode,core from students where sid=?"));
    st.bind(1, sid);
    if (!st.step()) return std::nullopt;
    std::optional<QString> newestClass;
    // The newest academic year comes first, and only that first row is used.
    db::Statement kl = cn.prepare(QStringLiteral("select cClass from keylist where studentid=? order by acyear desc"));
    kl.bind(1, sid);
    if (kl.step()) newestClass = kl.text(0);
    FeeStudent s;
    s.sex = st.value(0).toInt();
    // A null fee code becomes 0, which is the "None" entry of the fee-code list.
    s.feeCode = st.isNull(3) ? 0 : st.value(3).toInt();
    s.payer = PayerBlock(s.sex, st.text(1), st.text(2), st.value(4).toInt(), newestClass);
    return s;
}

// Drops the zero before the point. For example, 0.5 gives "0.50" and then ".50", and -0.25 gives
// "-.25".
QString FeeText(double value) {
    QString text = QString::number(value, 'f', 2);
    if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0."))) text.remove(1, 1);
    return text;
}

HeadsOfCode HeadsForFeeCode(db::Database& cn, int code, bool girls, bool applicableOnly) {
    HeadsOfCode result;
    // A code below 1 returns with cleared false, so the grid keeps its rows.
    if (code < 1) return result;
    db::Statement st = cn.prepare(girls ? QStringLiteral("select gfd from feecode where code=?")
                                        : QStringLiteral("select bfd from feecode where code=?"));
    st.bind(1, code);
    // Set before the row is read, so a code with no feecode row, or with an empty list, still
    // clears the grid but lists nothing.
    result.cleared = true;
    if (!st.step()) return result;
    const QString list = st.text(0).trimmed();
    if (list.isEmpty()) return result;

    const std::vector<HeadRecord> heads = readHeads(cn);
    QStringList ids;
    for (const HeadRecord& h : heads) ids << h.id;
    // The ticks line up with ids by position, and a list shorter than the heads is handled by the
    // bounds check below.
    const std::vector<bool> ticks = schoolinfo::DistributionTicks(ids, list);
    double total = 0;
    for (size_t i = 0; i < heads.size(); ++i) {
        // Example: heads with fees 100, 200 and 300, ticked first and third. applicableOnly gives
        // two rows, 100.00 and 300.00. Otherwise there are three rows with the middle one at
        // "0.00". The total is 400 either way.
        const bool named = i < ticks.size() && ticks[i];
        if (!named && applicableOnly) continue;
        if (named) total += heads[i].fee;
        // The serial number counts listed rows, so it stays 1, 2, 3 even when unticked heads are
        // skipped.
        result.rows.push_back({QString::number(result.rows.size() + 1), heads[i].name,
                               named ? FeeText(heads[i].fee) : QStringLiteral("0.00"), heads[i].id});
    }
    // The total is left unset when no row was listed; the caller reads it only after finding rows.
    if (!result.rows.empty()) result.total = total;
    return result;
}

// Receipts with status 0 are left out of the search for the highest number.
QString NextReceiptNumber(db::Database& cn, const QString& academicYear) {
    const QVariant highest = cn.scalar(
        QStringLiteral("SELECT recieptno FROM feereciept WHERE accyear=? AND status<>0 ORDER BY recieptno DESC LIMIT 1"),
        {academicYear});
    const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
    // Example: a highest number of 41 gives "0042". The width of 4 is a minimum, so 10000 prints
    // in full.
    return QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
}

QString StoredDateTime(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Tries the full date and time first, then the date alone at midnight. When neither parses, the
// result is invalid.
QDateTime ReadStoredDateTime(const QString& text) {
    QDateTime when = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid()) when = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return when;
}

std::optional<StoredReceipt> LoadReceipt(db::Database& cn, qint32 id) {
    db::Statement st = cn.prepare(QStringLiteral(
        "select id, studentid, feecode, recieptno, recieptdate, recieptlabel, remarks, status, accyear from feereciept where id=?"));
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    StoredReceipt r;
    r.id = st.value(0).toInt();
    r.studentId = st.value(1).toInt();
    // A null fee code becomes -1, which selects no entry in the window's list.
    r.feeCode = st.isNull(2) ? -1 : st.value(2).toInt();
    r.number = st.value(3).toInt();
    r.date = ReadStoredDateTime(st.text(4));
    r.label = st.text(5);
    r.remarks = st.text(6);
    r.status = st.value(7).toInt();
    r.academicYear = st.text(8);
    // The inner join leaves out lines whose head no longer exists, both from the lines and from
    // the total.
    db::Statement lines = cn.prepare(QStringLiteral(
        "select feecollection.feehead, feecollection.amount, heads.head from feecollection "
        "inner join heads on heads.id=feecollection.feehead where feecollection.recieptid=? order by feecollection.id"));
    lines.bind(1, id);
    while (lines.step()) {
        const double amount = lines.value(1).toDouble();
        // The total is the sum of the loaded lines, not the stored amount column.
        r.total += amount;
        r.lines.push_back({QString::number(r.lines.size() + 1), lines.text(2), FeeText(amount), lines.text(0)});
    }
    return r;
}

qint32 ReceiptIdByNumber(db::Database& cn, int number, const QString& academicYear) {
    // When one number is stored twice in a year the lowest id wins; no row gives a null value,
    // which reads as 0.
    return cn.scalar(QStringLiteral("select id from feereciept where recieptno=? and accyear=? order by id limit 1"),
                     {number, academicYear})
        .toInt();
}

std::optional<qint32> SaveReceipt(db::Database& cn, const ReceiptDraft& draft) {
    const QString total = draft.total.trimmed();
    // A total that reads as zero stores nothing and raises no error.
    if (total.isEmpty() || vb::Val(total) == 0) return std::nullopt;
    if (!isPlainNumber(total)) throw FeeError(QStringLiteral("The total \"%1\" is not a number.").arg(total));

    // The lines in grid order; a later row of one head replaces the earlier row's amount.
    std::vector<std::pair<qint64, double>> lines;
    std::map<qint64, size_t> lineOfHead;
    for (size_t i = 0; i < draft.rows.size(); ++i) {
        const QString amount = draft.rows[i].amount.trimmed();
        // Rows whose amount reads as zero, including empty rows, are skipped, so their head ids
        // are never checked.
        if (vb::Val(amount) == 0) continue;
        const QString row = QString::number(i + 1);
        if (!isPlainNumber(amount))
            throw FeeError(QStringLiteral("Row %1: the amount \"%2\" is not a number.").arg(row, amount));
        const QString id = draft.rows[i].id.trimmed();
        // The id must be one to nine digits and must name an existing head.
        if (!isWholeNumber(id) || cn.scalar(QStringLiteral("select count(*) from heads where id=?"), {id.toLongLong()})
                                          .toInt() == 0)
            throw FeeError(QStringLiteral("Row %1: \"%2\" names no fee head.").arg(row, id));
        const qint64 head = id.toLongLong();
        const double value = amount.toDouble();
        // Example: rows (head 5, 100), (head 7, 50), (head 5, 30) give the lines (5, 30) and (7,
        // 50). The repeated head keeps its first position.
        if (auto found = lineOfHead.find(head); found != lineOfHead.end()) {
            lines[found->second].second = value;
        } else {
            lineOfHead[head] = lines.size();
            lines.emplace_back(head, value);
        }
    }

    // Every check above runs before the transaction opens, so a FeeError leaves the database
    // untouched.
    db::Transaction tx(cn);
    qint32 id = 0;
    QVariant stored;
    if (draft.id > 0) {
        stored = cn.scalar(QStringLiteral("select status from feereciept where id=?"), {draft.id});
        // If the receipt with that id no longer exists, id stays 0 and the draft is inserted as a
        // new receipt.
        if (cn.scalar(QStringLiteral("select count(*) from feereciept where id=?"), {draft.id}).toInt() > 0) id = draft.id;
    } else {
        // A new draft whose number already exists in the year updates that stored receipt instead
        // of adding another.
        id = ReceiptIdByNumber(cn, static_cast<int>(vb::Val(draft.number)), draft.academicYear);
        if (id > 0) stored = cn.scalar(QStringLiteral("select status from feereciept where id=?"), {id});
    }
    // A cancelled receipt stays cancelled. Any other status, paid included, goes back to saved;
    // the window marks it paid again when it prints.
    const int status = stored.toInt() == kCanceled ? kCanceled : kSaved;
    // This order matches the placeholders of both the update and the insert; the update also
    // appends the id for its where clause.
    const QVariantList values{draft.studentId,
                              static_cast<qint64>(vb::Val(draft.number)),
                              StoredDateTime(draft.date),
                              WithCrLf(draft.label.trimmed()),
                              WithCrLf(draft.remarks.trimmed()),
                              total.toDouble(),
                              draft.academicYear,
                              draft.feeCode,
                              status};
    if (id > 0) {
        QVariantList withId = values;
        withId << id;
        cn.exec(QStringLiteral("update feereciept set studentid=?, recieptno=?, recieptdate=?, recieptlabel=?, "
                               "remarks=?, amount=?, accyear=?, feecode=?, status=? where id=?"),
                withId);
    } else {
        cn.exec(QStringLiteral("insert into feereciept (studentid, recieptno, recieptdate, recieptlabel, remarks, "
                               "amount, accyear, feecode, status) values (?,?,?,?,?,?,?,?,?)"),
                values);
        id = static_cast<qint32>(cn.lastInsertId());
    }
    // All old lines are removed before the new ones are written, so the stored lines always match
    // this draft.
    cn.exec(QStringLiteral("delete from feecollection where recieptid=?"), {id});
    for (const auto& [head, amount] : lines)
        cn.exec(QStringLiteral("insert into feecollection (recieptid, feehead, amount) values (?,?,?)"),
                {id, head, amount});
    tx.commit();
    return id;
}

void MarkReceiptPaid(db::Database& cn, qint32 id) {
    // A cancelled receipt keeps its status; a missing id changes nothing.
    cn.exec(QStringLiteral("update feereciept set status=? where id=? and status<>?"), {kPaid, id, kCanceled});
}

void CancelReceipt(db::Database& cn, qint32 id) {
    // Cancels the receipt whatever its current status.
    cn.exec(QStringLiteral("update feereciept set status=? where id=?"), {kCanceled, id});
}

void DeleteReceipt(db::Database& cn, qint32 id) {
    db::Transaction tx(cn);
    // Lines are removed before the receipt itself.
    cn.exec(QStringLiteral("delete from feecollection where recieptid=?"), {id});
    cn.exec(QStringLiteral("delete from feereciept where id=?"), {id});
    tx.commit();
}

}  // namespace fees

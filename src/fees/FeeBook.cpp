/*
 * Reads fee receipts for display and builds report selection formulas from the same filters.
 * LoadBook adds each condition and its bound value together, so the placeholders and values stay
 * in step. Day filters compare the first ten characters of the stored receipt date as yyyy-MM-dd
 * text, so the time of day is ignored. StatementFormula expresses the same day filters as
 * #dd/MMM/yyyy# date literals for the report.
 */
#include "fees/FeeBook.h"

#include "fees/FeeReceipts.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

namespace fees {

namespace {

QString isoDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// "2016-08-01 ..." as "01-Aug-2016"; a text that is no such date shows as it is.
QString bookDate(const QString& stored) {
    // The month is read before the length check. A short text gives a shorter view and so fails
    // one of the two tests. "2016-13-01" has month 13 and "2016-08" has length 7; both come back
    // as they are.
    const int month = QStringView(stored).mid(5, 2).toInt();
    if (stored.size() < 10 || month < 1 || month > 12) return stored;
    return stored.mid(8, 2) + u'-' + vb::MonthAbbrev(month) + u'-' + stored.left(4);
}

QString formulaDay(const QDate& d) { return u'#' + vb::FormatDate(d, u"dd/MMM/yyyy") + u'#'; }

}  // namespace

std::vector<BookRow> LoadBook(db::Database& cn, qint32 studentId, BookFilter filter, const QDate& from,
                              const QDate& to) {
    QString sql = QStringLiteral("select id, recieptno, recieptdate, recieptlabel, amount, remarks, status "
                                 "from feereciept where 1=1");
    QVariantList values;
    // A student id of zero or less lists the receipts of all students.
    if (studentId > 0) {
        sql += QStringLiteral(" and studentid=?");
        values << studentId;
    }
    // OfDate uses only from; Between includes both ends; any other filter adds no date condition.
    if (filter == BookFilter::OfDate) {
        sql += QStringLiteral(" and substr(recieptdate,1,10)=?");
        values << isoDay(from);
    } else if (filter == BookFilter::Between) {
        sql += QStringLiteral(" and substr(recieptdate,1,10)>=? and substr(recieptdate,1,10)<=?");
        values << isoDay(from) << isoDay(to);
    }
    sql += QStringLiteral(" order by id");
    db::Statement st = cn.prepare(sql);
    st.bindAll(values);
    std::vector<BookRow> rows;
    while (st.step()) {
        BookRow r;
        r.id = st.value(0).toInt();
        // The serial number counts rows from 1 in id order and is not the id.
        r.sl = QString::number(rows.size() + 1);
        // Pads to at least four digits: 7 becomes "0007", while 12345 stays as it is.
        r.number = QStringLiteral("%1").arg(st.value(1).toLongLong(), 4, 10, QLatin1Char('0'));
        r.date = bookDate(st.text(2));
        r.to = st.text(3);
        // Always two decimals: 1500 becomes "1500.00".
        r.amount = QString::number(st.value(4).toDouble(), 'f', 2);
        r.remarks = st.text(5);
        r.status = StatusText(st.value(6).toInt());
        rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<std::pair<QDate, QDate>> ReceiptDateRange(db::Database& cn) {
    db::Statement st = cn.prepare(QStringLiteral(
        "select min(recieptdate), max(recieptdate) from feereciept where recieptdate is not null"));
    // An aggregate over no rows still gives one row, with nulls, so the null check is what reports
    // an empty table.
    if (!st.step() || st.isNull(0)) return std::nullopt;
    return std::make_pair(ReadStoredDateTime(st.text(0)).date(), ReadStoredDateTime(st.text(1)).date());
}

QString StatementFormula(const QString& academicYear, int status, BookFilter filter, const QDate& from,
                         const QDate& to) {
    // Doubling single quotes keeps a year such as "it's" inside one quoted literal.
    QString formula = QStringLiteral("{feereciept.accyear}='") + QString(academicYear).replace(u'\'', QStringLiteral("''")) +
                      u'\'';
    // A status of zero or less leaves all statuses in.
    if (status > 0) formula += QStringLiteral(" AND {feereciept.status}=") + QString::number(status);
    const QString day = QStringLiteral(" AND CDate({feereciept.recieptdate})");
    // Between with equal ends collapses to one equality, just like OfDate.
    if (filter == BookFilter::OfDate || (filter == BookFilter::Between && from == to)) {
        formula += day + u'=' + formulaDay(from);
    } else if (filter == BookFilter::Between) {
        formula += day + QStringLiteral(">=") + formulaDay(from) + day + QStringLiteral("<=") + formulaDay(to);
    }
    return formula;
}

}  // namespace fees

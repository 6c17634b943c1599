/*
 * Builds one query in two forms side by side: the bound SQL with "?" placeholders and a readable
 * copy with the literals written in. Values are kept in placeholder order, so prepare binds them
 * by position.
 */
#include "classlists/BoundQuery.h"

#include "common/AdmissionYear.h"
#include "platform/db/Database.h"

namespace classlists {

BoundQuery& BoundQuery::add(const QString& text) {
    sql_ += text;
    readable_ += text;
    return *this;
}

BoundQuery& BoundQuery::value(const QVariant& v) {
    sql_ += u'?';
    readable_ += QuotedLiteral(v);
    values_ << v;
    return *this;
}

// The narrowing's values follow those already added, matching where its SQL lands in the
// statement.
BoundQuery& BoundQuery::narrow(const db::Narrowing& narrowing) {
    sql_ += narrowing.sql;
    values_ << narrowing.values;
    return *this;
}

BoundQuery& AddAdmissionYear(BoundQuery& query, const QVariant& year) {
    return query.add(QStringLiteral("Year(AdmitDate)=")).value(year).narrow(AdmittedIn(year));
}

db::Statement BoundQuery::prepare(db::Database& db) const {
    db::Statement s = db.prepare(sql_);
    s.bindAll(values_);
    return s;
}

QString QuotedLiteral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        // Any other type, text among them, is quoted with inner quotes doubled: O'Neil becomes
        // 'O''Neil'.
        return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    }
}

}  // namespace classlists

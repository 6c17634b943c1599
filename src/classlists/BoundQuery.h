#pragma once
// A query composed piece by piece with its values bound, and the same query as the user reads
// it, with each value written in (texts between single quotes, a quote inside doubled). The
// statement that runs is always the bound one; the readable form is only shown.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Database;
class Statement;
struct Narrowing;
}

namespace classlists {

class BoundQuery {
public:
    BoundQuery() = default;
    explicit BoundQuery(const QString& text) { add(text); }

    // SQL text of the program's own, the same in both forms.
    BoundQuery& add(const QString& text);
    // A value: "?" in the statement, the value written in its readable form.
    BoundQuery& value(const QVariant& v);
    // A condition that only lets the statement find its rows faster (an index's narrowing beside
    // a condition that decides alone): in the statement, not in the readable form.
    BoundQuery& narrow(const db::Narrowing& narrowing);

    const QString& sql() const { return sql_; }
    const QString& readable() const { return readable_; }
    const QVariantList& values() const { return values_; }

    // The statement prepared with the values bound. Throws db::Error.
    db::Statement prepare(db::Database& db) const;

private:
    QString sql_;
    QString readable_;
    QVariantList values_;
};

// "Year(AdmitDate)=" and the year, with the narrowing that finds the year's students through the
// index of admission dates.
BoundQuery& AddAdmissionYear(BoundQuery& query, const QVariant& year);

// A value as it reads in SQL or formula text: numbers in decimal, texts between single quotes
// with every quote inside doubled.
QString QuotedLiteral(const QVariant& v);

}  // namespace classlists

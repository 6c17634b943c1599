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

// A value as it reads in SQL or formula text: numbers in decimal, texts between single quotes
// with every quote inside doubled.
QString QuotedLiteral(const QVariant& v);

}  // namespace classlists

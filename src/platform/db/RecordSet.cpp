/*
 * Loads a query's whole result into memory, then finalizes the statement, so the set no longer
 * depends on the connection. The cursor is an index into the rows: -1 is BOF and the row count is
 * EOF. FieldText turns field values into display text and gives a default for NULL or empty
 * values.
 */
#include "platform/db/RecordSet.h"

#include <QLocale>

namespace db {

// Any earlier result is cleared first. If prepare or step throws, open_ stays false and the set
// reads as closed.
void RecordSet::open(Database& db, const QString& sql, const QVariantList& values) {
    close();
    Statement st = db.prepare(sql);
    st.bindAll(values);
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        names_ << st.columnName(i);
        types_ << st.declaredType(i);
    }
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << st.value(i);
        rows_.push_back(std::move(row));
    }
    row_ = 0;
    open_ = true;
}

void RecordSet::close() {
    open_ = false;
    names_.clear();
    types_.clear();
    rows_.clear();
    row_ = 0;
}

int RecordSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Both errors carry code 0, since they come from this class and not from SQLite.
QVariant RecordSet::field(int position) const {
    if (!hasCurrent())
        throw Error(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                   "deleted."),
                    0);
    if (position < 0 || position >= names_.size())
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                   "requested name or ordinal."),
                    0);
    return rows_.at(row_).at(position);
}

QVariant RecordSet::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                   "requested name or ordinal."),
                    0);
    return field(index);
}

namespace {
// Compared in upper case, so "boolean" matches by its BOOL prefix, as do "YesNo" and "bit".
bool isYesNo(const QString& declaredType) {
    const QString t = declaredType.toUpper();
    return t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("YESNO") ||
           t == QLatin1String("BIT");
}
}  // namespace

// On a Yes/No column 5 gives "True" and 0 gives "False". Reals use the C locale's shortest form,
// so 0.1 gives "0.1". A result that turns out empty, such as a stored empty text, gives the
// default.
QString FieldText(const QVariant& value, const QString& declaredType, const QString& defaultText) {
    if (!value.isValid() || value.isNull()) return defaultText;
    QString text;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        text = isYesNo(declaredType) ? (value.toLongLong() != 0 ? QStringLiteral("True")
                                                                : QStringLiteral("False"))
                                     : QString::number(value.toLongLong());
        break;
    case QMetaType::Double:
        text = QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::QByteArray:
        text = QString::fromLatin1(value.toByteArray());
        break;
    default:
        text = value.toString();
    }
    return text.isEmpty() ? defaultText : text;
}

QString FieldText(const RecordSet& rs, int position, const QString& defaultText) {
    // An absent row or field gives the empty text before field() is called, so field() cannot
    // throw here.
    if (!rs.hasCurrent() || position < 0 || position >= rs.fieldCount()) return QString();
    return FieldText(rs.field(position), rs.fieldType(position), defaultText);
}

// An unknown name gives -1, which the position overload turns into the empty text.
QString FieldText(const RecordSet& rs, const QString& name, const QString& defaultText) {
    return FieldText(rs, rs.fieldIndex(name), defaultText);
}

}  // namespace db

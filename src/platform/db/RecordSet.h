#pragma once
// A static, in-memory result of one query with a current row, in the manner of the recordsets
// the windows browse: move first/next/previous/last, read fields by name or position.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

class RecordSet {
public:
    RecordSet() = default;

    // Runs the query and keeps every row; the current row is the first (or EOF when none).
    void open(Database& db, const QString& sql, const QVariantList& values = {});
    void close();
    bool isOpen() const { return open_; }

    bool eof() const { return !open_ || row_ >= rows_.size(); }
    bool bof() const { return !open_ || row_ < 0 || rows_.isEmpty(); }
    bool hasCurrent() const { return open_ && row_ >= 0 && row_ < rows_.size(); }
    int recordCount() const { return open_ ? static_cast<int>(rows_.size()) : 0; }
    int position() const { return row_; }

    void moveFirst() { row_ = 0; }
    void moveLast() { row_ = static_cast<int>(rows_.size()) - 1; }
    void moveNext() { if (row_ < rows_.size()) ++row_; }
    void movePrevious() { if (row_ >= 0) --row_; }
    void moveTo(int row) { row_ = row; }

    int fieldCount() const { return static_cast<int>(names_.size()); }
    QString fieldName(int position) const { return names_.value(position); }
    QString fieldType(int position) const { return types_.value(position); }
    const QStringList& fieldNames() const { return names_; }
    // -1 when no field has that name (compared without regard to case).
    int fieldIndex(const QString& name) const;

    // The current row's value. Throws Error when there is no current row or no such field.
    QVariant field(const QString& name) const;
    QVariant field(int position) const;

    const QVector<QVariantList>& rows() const { return rows_; }

private:
    bool open_ = false;
    QStringList names_;
    QStringList types_;
    QVector<QVariantList> rows_;
    int row_ = 0;
};

// A field's value as text, or the default when the value is NULL or the empty text; the empty
// text (not the default) when there is no current row or no such field. Never throws.
//
// Text forms: integers in decimal; reals in their shortest form with "." ("12.5"); texts as
// stored, blanks kept; dates as the ISO text they are stored in ("2012-06-01", with
// " HH:MM:SS" where a time is kept); Yes/No columns "True" or "False"; blobs as Latin-1.
QString FieldText(const RecordSet& rs, const QString& name, const QString& defaultText);
QString FieldText(const RecordSet& rs, int position, const QString& defaultText);
// The same rule for a value read elsewhere; declaredType is the column's declared type.
QString FieldText(const QVariant& value, const QString& declaredType, const QString& defaultText);

}  // namespace db

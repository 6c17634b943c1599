/*
 * Turns a RecordTable into CSV text and writes it to a file as UTF-8. Each row is one CRLF-ended
 * line with fields in column order. Byte-array values become empty fields.
 */
#include "platform/report/CsvExport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"
#include "platform/runtime/CsvText.h"

#include <QDir>
#include <QSaveFile>

namespace report {

namespace {

// A field is quoted when it holds a comma, quote or line break, and inner quotes are doubled. For
// example a"b,c becomes "a""b,c".
QString csvField(const QString& v) {
    if (v.contains(u',') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r')) {
        QString q = v;
        q.replace(u'"', QStringLiteral("\"\""));
        return u'"' + q + u'"';
    }
    return v;
}

}  // namespace

QString toCsv(const RecordTable& records) {
    QString out;
    QStringList header;
    for (const Column& c : records.columns) header << csvField(c.name);
    out += header.join(u',') + QStringLiteral("\r\n");
    for (const QVariantList& row : records.rows) {
        QStringList fields;
        for (const QVariant& v : row) {
            // Text values go through csv::TextField before quoting; other types are quoted
            // straight from formatValue.
            if (v.typeId() == QMetaType::QByteArray) fields << QString();  // pictures stay out
            else if (v.typeId() == QMetaType::QString) fields << csvField(csv::TextField(formatValue(v, false, {})));
            else fields << csvField(formatValue(v, false, {}));
        }
        out += fields.join(u',') + QStringLiteral("\r\n");
    }
    return out;
}

void exportCsv(const RecordTable& records, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // QSaveFile writes to a temporary file, and only commit replaces the target.
    file.write(toCsv(records).toUtf8());
    if (!file.commit())
        throw ReportError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

}  // namespace report

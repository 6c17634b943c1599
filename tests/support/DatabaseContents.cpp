/*
 * Renders a database as comparable text. It lists the sqlite_master entries by name, then every
 * row of each table in rowid order, each value tagged with its QVariant type name. Only entries of
 * type table are dumped row by row, so indexes and views appear in the schema list alone.
 */
#include "DatabaseContents.h"

namespace testing_support {

DatabaseContents ContentsOf(db::Database& db) {
    DatabaseContents contents;
    QStringList tables;
    db::Statement schema = db.prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
    while (schema.step()) {
        contents.schema << QStringLiteral("%1 %2 on %3: %4").arg(schema.text(0), schema.text(1), schema.text(2), schema.text(3));
        if (schema.text(0) == u"table") tables << schema.text(1);
    }
    for (const QString& table : tables) {
        QString quoted = table;
        // Embedded double quotes are doubled so the name stays one quoted identifier. For example,
        // a"b becomes "a""b".
        quoted.replace(u'"', QStringLiteral("\"\""));
        // The names come from the database's own schema.
        db::Statement rows = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quoted));
        while (rows.step()) {
            QStringList values;
            for (int c = 0; c < rows.columnCount(); ++c)
                values << (rows.isNull(c) ? QStringLiteral("NULL")
                                          : QString::fromLatin1(rows.value(c).typeName()) + u':' +
                                                (rows.value(c).typeId() == QMetaType::QByteArray
                                                     ? QString::fromLatin1(rows.value(c).toByteArray().toHex())
                                                     : rows.value(c).toString()));
            contents.rows << table + QStringLiteral(": ") + values.join(QStringLiteral(" | "));
        }
    }
    return contents;
}

}  // namespace testing_support

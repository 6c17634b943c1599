/*
 * Traces each statement run on the database while the work runs, keeping each distinct SQL text
 * once. It then asks the database for the plan of every SELECT, UPDATE, DELETE or INSERT it saw
 * and keeps the plan steps that scan one of the five register tables.
 */
#include "WholeTableReads.h"

#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace testing_support {

namespace {

int collectStatement(unsigned, void* context, void* statement, void*) {
    if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
        static_cast<QSet<QString>*>(context)->insert(QString::fromUtf8(sql));
    return 0;
}

}  // namespace

QStringList WholeTableReads(db::Database& db, const std::function<void()>& work) {
    QSet<QString> statements;
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, collectStatement, &statements);
    try {
        work();
    } catch (...) {
        // The trace is removed on a throw as well, so the callback never writes to statements
        // after it goes out of scope.
        sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);

    // The \b keeps a longer table name that starts with one of these names from matching.
    static const QRegularExpression wholeRead(QStringLiteral("^SCAN TABLE (Students|KeyList|regTC|feereciept|feecollection)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList reads;
    for (const QString& sql : statements) {
        const QString trimmed = sql.trimmed();
        if (!trimmed.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            !trimmed.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) &&
            !trimmed.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive) &&
            !trimmed.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
            continue;
        db::Statement plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        while (plan.step()) {
            // Column 3 of an EXPLAIN QUERY PLAN row holds its detail text.
            const QString step = plan.text(3);
            if (wholeRead.match(step).hasMatch()) reads << sql + QStringLiteral(" => ") + step;
        }
    }
    // Sorted because the set iterates in no fixed order.
    reads.sort();
    return reads;
}

}  // namespace testing_support

/*
 * Holds one template with its parameter values, record selection and printer codes, and turns them
 * into records. Parameter values are coerced to their declared type when set and kept under the
 * lower-cased declared name. fetch fills a temporary key table for each key parameter, binds the
 * :name parameters the query uses, and reads every row with a description of each column. select
 * filters those rows through the selection formula, bound to the columns and parameters.
 * layout(db) chains fetch, select and the layout of records. Page size and orientation come from
 * the printer codes, falling back to the template's page.
 */
#include "platform/report/Report.h"

#include "platform/db/Database.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateReader.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace report {

namespace {

// The :name parameters an SQL text uses, outside its quoted parts, as written.
QStringList sqlParameterNames(const QString& sql) {
    QStringList out;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a quoted run, characters are skipped until the closing character; a doubled quote
        // closes and reopens, so the state stays right.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        // Quotes are ', " and `, and [ opens a run closed by ]. A -- comment is skipped to the end
        // of its line.
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n') ++i;
        } else if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            // The name runs to the first character that is not a letter, digit or underscore. "id
            // = :cod AND x = ':no'" gives ["cod"].
            int j = i + 1;
            while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_')) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // Each name is listed once, in the order of first use.
            if (!out.contains(name)) out << name;
            // The loop's ++i then lands on the character after the name.
            i = j - 1;
        }
    }
    return out;
}

QVariant coerce(const QVariant& v, ParameterSpec::Type type) {
    // Invalid and null values pass through unchanged for every type.
    if (!v.isValid() || v.isNull()) return v;
    switch (type) {
    case ParameterSpec::Type::Number: {
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            // Integers are tried before doubles: "12345" becomes qint64 12345, "12.5" becomes
            // 12.5, and "abc" stays text.
            const qlonglong i = v.toString().trimmed().toLongLong(&ok);
            if (ok) return QVariant(static_cast<qint64>(i));
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok ? QVariant(d) : v;
        }
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Short ||
            v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Long)
            return QVariant(static_cast<qint64>(v.toLongLong()));
        return v;
    }
    case ParameterSpec::Type::Date:
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            // A text that is not a valid date stays text.
            const QDate d = parseFormulaDate(v.toString());
            return d.isValid() ? QVariant(d) : v;
        }
        return v;
    case ParameterSpec::Type::Boolean:
        return QVariant(v.toBool());
    case ParameterSpec::Type::Text:
        // Dates become ISO text, e.g. "2012-06-01". Other non-text values go through toString.
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
        return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toString());
    }
    return v;
}

// What SQL receives for a value: dates as ISO text, everything else as it is.
QVariant forSql(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v;
}

// The table is named rpt_keys_ followed by the parameter's declared name.
QString keyTableName(const ParameterSpec& p) { return QStringLiteral("rpt_keys_") + p.name; }

}  // namespace

Report::Report(Template t) : t_(std::move(t)) {
    // The template's own selection must be valid; it is what an empty formula keeps.
    try {
        selection_ = Formula::parse(t_.data.selection);
    } catch (const FormulaError& e) {
        // A template whose own selection does not parse cannot become a Report at all.
        throw ReportError(QStringLiteral("The record selection of %1 is not valid: %2").arg(t_.name, e.message()));
    }
}

Report Report::open(const QString& nameOrPath, const QString& programFolder) {
    return Report(readTemplateFile(locateTemplate(nameOrPath, programFolder)));
}

void Report::setParameter(const QString& name, const QVariant& value) {
    const ParameterSpec* p = t_.parameter(name);
    if (!p) return;
    // Stored under the declared name lower-cased, so parameterValues finds it whatever case the
    // caller used.
    params_[p->name.toLower()] = QVariantList{coerce(value, p->type)};
}

void Report::setParameterValues(const QString& name, const QVariantList& values) {
    const ParameterSpec* p = t_.parameter(name);
    if (!p) return;
    QVariantList list;
    for (const QVariant& v : values) list << coerce(v, p->type);
    // A single-value parameter keeps the last value: [1, 2, 3] becomes [3].
    if (!p->multiple && list.size() > 1) list = QVariantList{list.last()};
    params_[p->name.toLower()] = list;
}

void Report::addParameterValue(const QString& name, const QVariant& value) {
    const ParameterSpec* p = t_.parameter(name);
    if (!p) return;
    // operator[] creates an empty list for a parameter not set yet.
    QVariantList& list = params_[p->name.toLower()];
    if (!p->multiple) list.clear();
    list << coerce(value, p->type);
}

QVariantList Report::parameterValues(const QString& name) const {
    return params_.value(name.toLower());
}

void Report::setSelectionFormula(const QString& formula) {
    if (formula.trimmed().isEmpty()) return;  // the template's own selection stays in force
    try {
        selection_ = Formula::parse(formula);
        selectionSet_ = true;
        selectionError_.reset();
    } catch (const FormulaError& e) {
        // The error is recorded before rethrowing, while selection_ keeps the previous formula.
        // select refuses to run until a valid formula clears the error.
        selectionError_ = e.message();
        throw;
    }
}

QString Report::selectionFormula() const { return selection_.text(); }

QPageSize Report::templatePageSize() const {
    // Matched without regard to case. Any other text, empty included, gives A4. "custom" takes
    // customSize in millimetres.
    const QString p = t_.page.paper.toLower();
    if (p == u"custom") return QPageSize(t_.page.customSize, QPageSize::Millimeter);
    if (p == u"a3") return QPageSize(QPageSize::A3);
    if (p == u"a5") return QPageSize(QPageSize::A5);
    if (p == u"letter") return QPageSize(QPageSize::Letter);
    if (p == u"legal") return QPageSize(QPageSize::Legal);
    return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation Report::templateOrientation() const {
    return t_.page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageSize Report::pageSize() const {
    // Code 0, or a code with no Qt size, gives the template's page.
    const auto id = pageSizeForCode(codes_.paperSize);
    return id ? QPageSize(*id) : templatePageSize();
}

QPageLayout::Orientation Report::orientation() const {
    return orientationForCode(codes_.orientation).value_or(templateOrientation());
}

QSizeF Report::pageSizeMm() const {
    const QSizeF s = pageSize().size(QPageSize::Millimeter);
    // QPageSize gives the portrait size, so landscape swaps it: A4 210x297 becomes 297x210.
    return orientation() == QPageLayout::Landscape ? s.transposed() : s;
}

RecordTable Report::fetch(db::Database& db) const {
    RecordTable table;
    try {
        // Key parameters fill their own temporary table, one row per value with its position,
        // so a selection by any number of keys needs no bound variable per key.
        for (const ParameterSpec& p : t_.parameters) {
            if (!p.keys) continue;
            const QString name = keyTableName(p);
            // The temporary table lasts for the connection. The DELETE removes keys left by an
            // earlier fetch, and pos records the 1-based order of the values.
            db.execScript(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (pos INTEGER PRIMARY KEY, key)").arg(name));
            db.exec(QStringLiteral("DELETE FROM temp.%1").arg(name));
            db::Statement insert = db.prepare(QStringLiteral("INSERT INTO temp.%1 (pos, key) VALUES (?, ?)").arg(name));
            const QVariantList values = parameterValues(p.name);
            for (int i = 0; i < values.size(); ++i) {
                // reset lets the one prepared insert run again for each value.
                insert.reset();
                insert.bind(1, i + 1).bind(2, forSql(values.at(i)));
                insert.run();
            }
        }
        db::Statement st = db.prepare(t_.data.query);
        // Every :name the query uses must be a declared parameter. Only the first value is bound;
        // a parameter with no value binds null.
        for (const QString& used : sqlParameterNames(t_.data.query)) {
            const ParameterSpec* p = t_.parameter(used);
            if (!p) throw ReportError(QStringLiteral("The query of %1 uses :%2, which is not a parameter.").arg(t_.name, used));
            const QVariantList values = parameterValues(p->name);
            st.bind(QStringLiteral(":") + used, values.isEmpty() ? QVariant() : forSql(values.first()));
        }
        const int n = st.columnCount();
        for (int i = 0; i < n; ++i) {
            Column c;
            c.name = st.columnName(i);
            c.declaredType = st.declaredType(i);
            // Catches declared types such as DATE, DATETIME or TIMESTAMP.
            c.isDate = c.declaredType.contains(QLatin1String("DATE"), Qt::CaseInsensitive) ||
                       c.declaredType.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
            // A column is known as Table.column of the data table, and by every fieldNames alias
            // whose column matches its name case-insensitively.
            if (!t_.data.table.isEmpty()) c.formulaNames << t_.data.table + u'.' + c.name;
            for (const auto& [formula, column] : t_.data.fieldNames)
                if (column.compare(c.name, Qt::CaseInsensitive) == 0) c.formulaNames << formula;
            table.columns.append(c);
        }
        while (st.step()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) row.append(st.value(i));
            table.rows.append(std::move(row));
        }
    } catch (const db::Error& e) {
        throw ReportError(QStringLiteral("The data of %1 cannot be read: %2").arg(t_.name, e.message()));
    }
    return table;
}

RecordTable Report::select(const RecordTable& all) const {
    // A failed selection throws rather than letting every row through.
    if (selectionError_)
        throw ReportError(*selectionError_);
    if (selection_.isEmpty()) return all;
    // Copied because select is const and binding changes the formula.
    Formula f = selection_;
    try {
        // The callback gives nullopt for a name that is not a parameter, a null QVariant for a
        // parameter with no value, and otherwise the first value.
        f.bind(all, [this](const QString& name) -> std::optional<QVariant> {
            if (!t_.parameter(name)) return std::nullopt;
            const QVariantList v = parameterValues(name);
            return v.isEmpty() ? QVariant() : v.first();
        });
    } catch (const FormulaError& e) {
        throw ReportError(e.message());
    }
    RecordTable out;
    // Columns are copied unchanged; only rows are filtered, keeping their order.
    out.columns = all.columns;
    for (const QVariantList& row : all.rows)
        if (f.selects(row)) out.rows.append(row);
    return out;
}

PageModel Report::layout(db::Database& db) const { return layout(select(fetch(db))); }

}  // namespace report

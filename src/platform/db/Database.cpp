/*
 * Turns the SQLite (SQLCipher) C interface into Qt values and exceptions. Database::open makes a
 * connection, sets its key and locking, proves both with a first read, and registers the Val and
 * Year SQL functions. prepare hands out Statements that keep a pointer back to their Database for
 * error text, so a Database must outlive its Statements. Every failure becomes an Error carrying
 * SQLite's message, its result code and, where known, its extended code. Transaction and Savepoint
 * start their SQL in the constructor and roll back in the destructor unless they are committed or
 * released.
 */
#include "platform/db/Database.h"

#include "platform/runtime/VbRuntime.h"

#include <sqlite3.h>

#include <QFileInfo>

#include <cmath>

namespace db {

// An extendedCode of -1 means unknown, so the primary code stands in and callers can always
// compare against extendedCode_.
Error::Error(const QString& message, int code, int extendedCode)
    : std::runtime_error(message.toStdString()),
      message_(message),
      code_(code),
      extendedCode_(extendedCode < 0 ? code : extendedCode) {}

// An Error built without an extended code (from bind, open or rekey) holds a primary code here,
// which never equals these SHM codes, so it answers false.
bool Error::logIndexFailed() const {
    switch (extendedCode_) {
    case SQLITE_IOERR_SHMOPEN:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_SHMMAP:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}

// The moved-from statement keeps a null handle, and sqlite3_finalize on null does nothing, so only
// one destructor finalizes.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

// The self-check matters: without it the statement would be finalized and then kept.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Without a Database there is no connection message, so SQLite's generic text for the code is
// used.
void Statement::fail(int rc) const {
    QString text = db_ ? db_->lastMessage() : QString::fromUtf8(sqlite3_errstr(rc));
    throw Error(text, rc);
}

// An invalid or null QVariant binds NULL and a Bool binds 0 or 1. SQLITE_TRANSIENT makes SQLite
// copy the bytes, which is needed because each buffer is a local that dies at the end of its case.
Statement& Statement::bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, position, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(stmt_, position, static_cast<sqlite3_int64>(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, position, bytes.constData(),
                                     static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            // Dates are kept as ISO text.
            const QString iso = value.toDate().toString(Qt::ISODate);
            // The length is in bytes: UTF-16 code units times two.
            rc = sqlite3_bind_text16(stmt_, position, iso.utf16(),
                                     static_cast<int>(iso.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            // Stored with a space, whole seconds and no zone, so milliseconds are dropped. This
            // matches the "2012-06-01 10:00:00" form that Year() reads.
            const QString iso = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            rc = sqlite3_bind_text16(stmt_, position, iso.utf16(),
                                     static_cast<int>(iso.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        // QString and every other type go through toString().
        default: {
            const QString text = value.toString();
            rc = sqlite3_bind_text16(stmt_, position, text.utf16(),
                                     static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) fail(rc);
    return *this;
}

// The name is tried as written first, then with ":", "@" and "$" in that order when it starts with
// a letter or digit, so bind("id", ...) finds ":id". It returns 0 when nothing matches.
int Statement::bindIndex(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    int index = sqlite3_bind_parameter_index(stmt_, utf8.constData());
    if (index == 0 && !name.isEmpty() && name.at(0).isLetterOrNumber()) {
        for (const char prefix : {':', '@', '$'}) {
            index = sqlite3_bind_parameter_index(stmt_, (QByteArray(1, prefix) + utf8).constData());
            if (index) break;
        }
    }
    return index;
}

Statement& Statement::bind(const QString& name, const QVariant& value) {
    const int index = bindIndex(name);
    if (index == 0) throw Error(QStringLiteral("No parameter named %1").arg(name), SQLITE_RANGE);
    return bind(index, value);
}

// A list longer than the statement's parameters makes bind fail with SQLite's range error; a
// shorter one leaves the later parameters as they were.
Statement& Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values.at(i));
    return *this;
}

void Statement::clearBindings() { sqlite3_clear_bindings(stmt_); }

// Any result other than ROW or DONE throws, including SQLITE_BUSY once the busy timeout has run
// out. The reset lets the statement be run again after the error.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Keep the message before reset() replaces it.
    const QString message = db_->lastMessage();
    const int extended = db_->lastExtendedCode();
    sqlite3_reset(stmt_);
    throw Error(message, rc, extended);
}

// Any rows are stepped over and discarded.
void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() { sqlite3_reset(stmt_); }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

// SQLite owns the returned text, so it is copied into a QString at once.
QString Statement::columnName(int column) const {
    const void* name = sqlite3_column_name16(stmt_, column);
    return name ? QString::fromUtf16(static_cast<const char16_t*>(name)) : QString();
}

QStringList Statement::columnNames() const {
    QStringList names;
    const int n = columnCount();
    names.reserve(n);
    for (int i = 0; i < n; ++i) names << columnName(i);
    return names;
}

QString Statement::declaredType(int column) const {
    const char* type = sqlite3_column_decltype(stmt_, column);
    return type ? QString::fromUtf8(type) : QString();
}

int Statement::columnIndex(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// The value follows the stored type of the current row's column, not the declared type; NULL gives
// an invalid QVariant. text16 is called before bytes16 so the byte count is that of the UTF-16
// form.
QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT: {
        const void* text = sqlite3_column_text16(stmt_, column);
        const int bytes = sqlite3_column_bytes16(stmt_, column);
        return QVariant(QString::fromUtf16(static_cast<const char16_t*>(text), bytes / 2));
    }
    case SQLITE_BLOB: {
        const void* blob = sqlite3_column_blob(stmt_, column);
        const int bytes = sqlite3_column_bytes(stmt_, column);
        return QVariant(QByteArray(static_cast<const char*>(blob), bytes));
    }
    default:
        return QVariant();
    }
}

// The comparison ignores case and the first match wins when names repeat.
QVariant Statement::value(const QString& name) const {
    const int index = columnIndex(name);
    if (index < 0) throw Error(QStringLiteral("Item cannot be found: %1").arg(name), SQLITE_RANGE);
    return value(index);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// A NULL value gives the empty text; an integer gives its decimal digits.
QString Statement::text(int column) const { return isNull(column) ? QString() : value(column).toString(); }

QString Statement::sql() const { return QString::fromUtf8(sqlite3_sql(stmt_)); }

// ---------------------------------------------------------------------------------------------
// SQL functions that let queries read like the rest of the program.

namespace {

// A NULL argument gives a null pointer and so a null QString.
QString argText(sqlite3_value* v) {
    const void* text = sqlite3_value_text16(v);
    const int bytes = sqlite3_value_bytes16(v);
    return text ? QString::fromUtf16(static_cast<const char16_t*>(text), bytes / 2) : QString();
}

// Val(x): the leading number of a text; numbers pass unchanged; NULL gives NULL.
void sqlVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default: {
        const double v = vb::Val(argText(argv[0]));
        // Whole values below 9e15 come back as integers, so Val('12abc') gives 12, not 12.0.
        // Fractions and larger values stay real, because past about 2^53 a double no longer holds
        // every integer.
        if (std::floor(v) == v && std::fabs(v) < 9.0e15)
            sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v));
        else
            sqlite3_result_double(ctx, v);
    }
    }
}

// Year(x): the calendar year of an ISO date ("2012-06-01" or "2012-06-01 10:00:00").
void sqlYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Text is trimmed and its first four characters must parse as a number. "2012-06-01" and
    // "2012" give 2012. "20120601" gives NULL because its fifth character is not '-', and
    // "12-06-01" gives NULL because "12-0" does not parse.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = argText(argv[0]).trimmed();
    bool ok = false;
    const int year = text.left(4).toInt(&ok);
    if (!ok || (text.size() > 4 && text.at(4) != u'-')) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, year);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Database

Database::Database(sqlite3* handle, const QString& path) : db_(handle), path_(path) {}

// sqlite3_close_v2 keeps the handle alive until every statement still open has been finalized.
Database::~Database() { sqlite3_close_v2(db_); }

// The order of steps matters: the key must come before any read, exclusive locking before the
// first read, and the proving read before foreign_keys and the functions. Once the unique_ptr
// exists, any throw closes the handle through ~Database.
std::unique_ptr<Database> Database::open(const QString& path, const QByteArray& key, bool create, Locking locking) {
    if (!create && !QFileInfo::exists(path))
        throw Error(QStringLiteral("Could not find file '%1'.").arg(path), SQLITE_CANTOPEN);
    // SQLite would take an empty file for a new database and build one inside it.
    if (!create && QFileInfo(path).size() == 0)
        throw Error(QStringLiteral("The file '%1' is empty.").arg(path), SQLITE_NOTADB);
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    // SQLite can hand back a handle even when the open fails; it must still be closed, and closing
    // null does nothing.
    if (rc != SQLITE_OK) {
        const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                       : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw Error(message, rc);
    }
    // Another process may hold a lock for a moment: wait for it from the first statement on.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    std::unique_ptr<Database> db(new Database(handle, path));
    if (!key.isEmpty()) {
        // An empty key skips sqlite3_key, so the file is opened without encryption.
        rc = sqlite3_key(handle, key.constData(), static_cast<int>(key.size()));
        if (rc != SQLITE_OK) throw Error(db->lastMessage(), rc);
    }
    // Before the first read, which would otherwise make the log's index.
    if (locking == Locking::Exclusive) db->execScript(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE;"));
    // The first read proves the key and the file: a wrong key or a foreign file fails here.
    db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // Foreign-key enforcement is off on every connection this opens.
    db->execScript(QStringLiteral("PRAGMA foreign_keys=OFF;"));
    db->registerFunctions();
    return db;
}

void Database::useWriteAheadLog() {
    // Only the main file: a database attached for an export keeps its own rollback journal.
    const QString mode = scalar(QStringLiteral("PRAGMA main.journal_mode=WAL")).toString();
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("The database %1 cannot keep a write-ahead log (journal mode %2)").arg(path_, mode),
                    SQLITE_ERROR);
    execScript(QStringLiteral("PRAGMA synchronous=FULL;"));
}

// Deterministic lets SQLite use the functions in indexes and fold constant calls. The functions
// read their arguments as UTF-16, and SQLite converts the values for them.
void Database::registerFunctions() {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db_, "Val", 1, flags, nullptr, sqlVal, nullptr, nullptr);
    sqlite3_create_function(db_, "Year", 1, flags, nullptr, sqlYear, nullptr, nullptr);
}

QString Database::lastMessage() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

int Database::lastExtendedCode() const { return sqlite3_extended_errcode(db_); }

// Only the first statement in sql is compiled and any text after it is ignored, so scripts go
// through execScript.
Statement Database::prepare(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare16_v2(db_, sql.utf16(), static_cast<int>(sql.size() * 2), &stmt,
                                        nullptr);
    if (rc != SQLITE_OK) {
        const QString message = lastMessage();
        const int extended = lastExtendedCode();
        sqlite3_finalize(stmt);
        throw Error(message, rc, extended);
    }
    return Statement(this, stmt);
}

// changes() counts the rows of the last INSERT, UPDATE or DELETE; after any other statement it
// still reports the earlier count.
int Database::exec(const QString& sql, const QVariantList& values) {
    Statement st = prepare(sql);
    st.bindAll(values);
    st.run();
    return changes();
}

// sqlite3_exec runs the statements in order and stops at the first error; the statements before it
// stay done. The message SQLite allocates is freed here.
void Database::execScript(const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : lastMessage();
        sqlite3_free(error);
        throw Error(message, rc, lastExtendedCode());
    }
}

// Only the first row is read and the statement is finalized on return.
QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    Statement st = prepare(sql);
    st.bindAll(values);
    if (!st.step()) return QVariant();
    return st.value(0);
}

// Views count as tables, and the name matches without regard to case.
bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') "
                                 "AND name = ? COLLATE NOCASE"),
                  {table})
               .toLongLong() > 0;
}

QStringList Database::tableColumns(const QString& table) {
    QStringList names;
    // A missing table or view gives an empty list, so columnExists then answers false.
    if (!tableExists(table)) return names;
    // The table name comes from the program's own fixed names, never from input, and is looked
    // up in sqlite_master first; PRAGMA table_info takes no bound value.
    const QString exact = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                                "('table','view') AND name = ? COLLATE NOCASE"),
                                 {table})
                              .toString();
    QString quoted = exact;
    quoted.replace(u'"', QStringLiteral("\"\""));
    Statement st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (st.step()) names << st.value(1).toString();
    return names;
}

bool Database::columnExists(const QString& table, const QString& column) {
    const QStringList names = tableColumns(table);
    for (const QString& n : names)
        if (n.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

qint64 Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

void Database::rekey(const QByteArray& newKey) {
    const int rc = sqlite3_rekey(db_, newKey.constData(), static_cast<int>(newKey.size()));
    if (rc != SQLITE_OK) throw Error(lastMessage(), rc);
}

// ---------------------------------------------------------------------------------------------
// Transactions

Transaction::Transaction(Database& db) : db_(db) { db_.execScript(QStringLiteral("BEGIN")); }

// ROLLBACK goes to sqlite3_exec directly and its error is discarded, so the destructor never
// throws.
Transaction::~Transaction() {
    if (open_) {
        char* error = nullptr;
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, &error);
        sqlite3_free(error);
    }
}

// When COMMIT throws, open_ stays true and the destructor rolls back.
void Transaction::commit() {
    db_.execScript(QStringLiteral("COMMIT"));
    open_ = false;
}

namespace {
// Doubles every quote and wraps the name in quotes, so a"b becomes "a""b".
QString quotedName(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}
}  // namespace

Savepoint::Savepoint(Database& db, const QString& name) : db_(db), name_(quotedName(name)) {
    db_.execScript(QStringLiteral("SAVEPOINT ") + name_);
}

Savepoint::~Savepoint() {
    if (open_) {
        try {
            rollback();
        } catch (const Error&) {
            // Nothing more can be done in a destructor; the outer transaction rolls back.
        }
    }
}

// When RELEASE throws, open_ stays true and the destructor rolls back to the savepoint.
void Savepoint::release() {
    db_.execScript(QStringLiteral("RELEASE ") + name_);
    open_ = false;
}

// open_ is cleared first so a failed script is not tried again from the destructor. ROLLBACK TO
// leaves the savepoint open, so RELEASE follows to end it while the outer transaction goes on.
void Savepoint::rollback() {
    open_ = false;
    db_.execScript(QStringLiteral("ROLLBACK TO ") + name_ + QStringLiteral("; RELEASE ") + name_);
}

}  // namespace db

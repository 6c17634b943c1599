#pragma once
// A thin wrapper over SQLCipher: one encrypted database file, prepared statements with bound
// values, and rows read by column name (without regard to case) or position.
//
// Values travel as QVariant: a null QVariant for NULL, qint64 for integers, double for reals,
// QString for texts and QByteArray for blobs. No value is ever spliced into SQL text.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failed open, prepare or step, carrying SQLite's own message and result code.
class Error : public std::runtime_error {
public:
    // extendedCode: SQLite's extended result code where known, else the code itself.
    Error(const QString& message, int code, int extendedCode = -1);
    const QString& message() const { return message_; }
    int code() const { return code_; }
    // The index of a write-ahead log (<file>-shm) could not be made, grown or mapped, as on a
    // full disk; the file itself may be sound.
    bool logIndexFailed() const;

private:
    QString message_;
    int code_;
    int extendedCode_;
};

class Database;

// One prepared statement. Bind values by position (1-based) or by name (":name", "@name",
// "$name" or "?NNN" as written in the SQL), step through the rows, read columns.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int position, const QVariant& value);
    Statement& bind(const QString& name, const QVariant& value);
    // Binds the values to positions 1, 2, ... in order.
    Statement& bindAll(const QVariantList& values);
    void clearBindings();

    // Runs the statement one step: true while it yields a row, false when done. Throws Error.
    bool step();
    // Runs the statement to its end (for statements that return no rows).
    void run();
    // Makes the statement ready to run again; bound values stay.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    // The declared type of a result column ("TEXT", "DATE", "BOOLEAN"...) or empty.
    QString declaredType(int column) const;
    // -1 when no column has that name (compared without regard to case).
    int columnIndex(const QString& name) const;

    QVariant value(int column) const;
    // Throws Error when no column has that name.
    QVariant value(const QString& name) const;
    bool isNull(int column) const;
    // The column's value as text; NULL reads as the empty text.
    QString text(int column) const;

    QString sql() const;

private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt);
    int bindIndex(const QString& name) const;
    [[noreturn]] void fail(int rc) const;

    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// One database file, opened with its key. Move-only; closes on destruction.
class Database {
public:
    // How the connection locks the file. Exclusive: from the first read until it closes no other
    // connection reads or writes it, and a write-ahead log keeps its index in this process's
    // memory instead of in <file>-shm, so the file opens where that index cannot be made.
    enum class Locking { Shared, Exclusive };

    // Opens (or creates, when create is true) the file under the key and checks it with a
    // first read, so a wrong key, a damaged or a foreign file fails here with an Error. An empty
    // file is opened only with create. A lock held by another connection is waited for up to
    // kBusyTimeoutMs, from the first statement on.
    static constexpr int kBusyTimeoutMs = 5000;
    static std::unique_ptr<Database> open(const QString& path, const QByteArray& key,
                                          bool create = false, Locking locking = Locking::Shared);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(const QString& sql);
    // Prepares, binds the values in order and runs to the end. Returns the number of rows changed.
    int exec(const QString& sql, const QVariantList& values = {});
    // Runs SQL text of one or more statements without values (schema scripts, pragmas).
    void execScript(const QString& sql);
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    // The column names of a table in their order.
    QStringList tableColumns(const QString& table);

    // Puts the file under a write-ahead log: a commit appends to <file>-wal and syncs it once
    // (a rollback journal costs four syncs and a deletion per commit), with synchronous FULL so
    // that a power cut loses nothing committed. The mode stays with the file; the log is folded
    // into it and removed, with its index <file>-shm, when the last connection closes. Whoever
    // removes or replaces such a file takes its -wal and -shm files with it. Throws Error.
    void useWriteAheadLog();

    qint64 lastInsertId() const;
    int changes() const;
    QString path() const { return path_; }
    void rekey(const QByteArray& newKey);

    sqlite3* handle() const { return db_; }
    QString lastMessage() const;
    int lastExtendedCode() const;

private:
    Database(sqlite3* handle, const QString& path);
    void registerFunctions();

    sqlite3* db_;
    QString path_;
};

// A transaction that rolls back unless committed. Nested use goes through Savepoint.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool open_ = true;
};

// A named savepoint inside a transaction: release keeps its work, the destructor without release
// rolls back to it (and releases it) so the outer transaction can go on.
class Savepoint {
public:
    Savepoint(Database& db, const QString& name);
    ~Savepoint();
    void release();
    void rollback();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    Database& db_;
    QString name_;
    bool open_ = true;
};

}  // namespace db

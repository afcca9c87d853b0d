#pragma once
// A small layer over the sqlite3 C API: a database file, the rows of a query
// and prepared statements. Texts go in and come out as UTF-8, untouched.
// Failures are reported through Error()/ErrorMessage() of the database, which
// describe the last operation; nothing here shows or logs anything.

#include "toolkit/FolderItem.h"

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite_detail {
// The outcome of the last operation, shared with the database's record sets
// and statements so that they report into it.
struct Status {
    int code = 0;
    QString message;
};
// An open connection, closed when the database closes it. Record sets and
// statements only watch it, so one that outlives it fails cleanly instead of
// using a closed handle.
struct Connection;
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
} // namespace sqlite_detail

// How a statement parameter is bound.
enum class SQLiteType { Null, Integer, Double, Text, Blob };

// The rows of a query, positioned on the first one.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(RecordSet&&) noexcept = default;
    RecordSet& operator=(RecordSet&&) noexcept = default;
    ~RecordSet() = default;

    // True once there is no current row. (The C library defines EOF as a
    // macro, so the name cannot be used for a method.)
    bool IsEOF() const;
    // The text of column `index` of the current row, counted from 1; a NULL
    // column reads as the empty text. Throws OutOfBoundsException for a column
    // that does not exist or when there is no current row.
    QString IdxField(int index) const;
    int FieldCount() const;
    // Steps to the next row; a failure ends the rows and sets the database's error.
    void MoveNext();

private:
    friend class SQLiteDatabase;
    friend class SQLitePreparedStatement;
    RecordSet(std::weak_ptr<sqlite_detail::Connection> connection, std::weak_ptr<sqlite_detail::Status> status,
              sqlite_detail::StatementHandle statement);
    void Step();

    std::weak_ptr<sqlite_detail::Connection> connection_;
    std::weak_ptr<sqlite_detail::Status> status_;
    sqlite_detail::StatementHandle statement_;
    bool row_ = false;
};

// A statement with parameters, counted from 0. It can be executed again with
// other values.
class SQLitePreparedStatement {
public:
    SQLitePreparedStatement() = default;
    SQLitePreparedStatement(SQLitePreparedStatement&&) noexcept = default;
    SQLitePreparedStatement& operator=(SQLitePreparedStatement&&) noexcept = default;
    ~SQLitePreparedStatement() = default;

    // Declares how parameter `index` is bound; parameters not declared bind as text.
    void BindType(int index, SQLiteType type);
    void Bind(int index, const QString& value);
    // Runs the statement to its end with the values bound; the outcome is the
    // database's Error()/ErrorMessage().
    void SQLExecute();
    // Runs the query with the values bound; its rows take the statement
    // over, so it cannot run again. On failure the record set is empty and
    // the database's Error() is set.
    RecordSet SQLSelect();

private:
    friend class SQLiteDatabase;
    SQLitePreparedStatement(std::weak_ptr<sqlite_detail::Connection> connection,
                            std::weak_ptr<sqlite_detail::Status> status, sqlite_detail::StatementHandle statement,
                            int errorCode, const QString& errorMessage);

    std::weak_ptr<sqlite_detail::Connection> connection_;
    std::weak_ptr<sqlite_detail::Status> status_;
    sqlite_detail::StatementHandle statement_;
    std::vector<SQLiteType> types_;
    // A failure to prepare or bind, reported when the statement is executed.
    int pendingCode_ = 0;
    QString pendingMessage_;
};

class SQLiteDatabase {
public:
    SQLiteDatabase();
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    void SetDatabaseFile(const FolderItem& file);
    FolderItem DatabaseFile() const { return file_; }

    // Opens the existing file for reading and writing. Succeeds only when the
    // file really is a readable SQLite database. Never creates a file, and never
    // writes to one that is not a database (a database's own interrupted write
    // is rolled back by SQLite as usual).
    bool Connect();
    // Creates the file, which must not exist yet, and leaves it open.
    bool CreateDatabaseFile();
    void Close();
    bool IsConnected() const;

    // Runs one or more statements that return no rows.
    void SQLExecute(const QString& sql);
    // Runs a query; on failure the record set is empty and Error() is set.
    RecordSet SQLSelect(const QString& sql);
    // On failure Error() is set and executing the statement reports it again.
    SQLitePreparedStatement Prepare(const QString& sql);
    // Ends an open transaction; without one there is nothing to do.
    void Commit();
    // Ends an open transaction, undoing what it wrote; without one there is
    // nothing to do.
    void Rollback();

    bool Error() const;
    int ErrorCode() const;
    QString ErrorMessage() const;

    // How long a statement waits for another connection's lock before
    // failing. Another running copy holds it only while it records a URL,
    // a millisecond here and well under this on a slow disk; the wait runs on
    // the window's thread, so it stays short enough to pass unnoticed.
    static constexpr int kBusyTimeoutMs = 250;

private:
    bool Open(const QString& path);
    // Runs `sql` (COMMIT or ROLLBACK) when a transaction is open.
    void EndTransaction(const QString& sql);
    // The file's absolute path; empty, with the failure recorded, when none is set.
    QString FilePath();
    void Fail(int code, const QString& message);
    void FailFromConnection(int code);
    void Succeed();
    sqlite3* Handle() const;

    FolderItem file_;
    std::shared_ptr<sqlite_detail::Status> status_;
    std::shared_ptr<sqlite_detail::Connection> connection_;
};

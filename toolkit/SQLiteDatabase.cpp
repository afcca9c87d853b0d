#include "toolkit/SQLiteDatabase.h"

#include "toolkit/Exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace sqlite_detail {

struct Connection {
    explicit Connection(sqlite3* h) : handle(h) {}
    // close_v2 defers the close until a statement still alive is finalized.
    ~Connection() { sqlite3_close_v2(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* const handle;
};

void StatementDeleter::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

} // namespace sqlite_detail

using sqlite_detail::Connection;
using sqlite_detail::StatementHandle;
using sqlite_detail::Status;

namespace {

const QString kClosed = QStringLiteral("The database is not open.");

void Report(const std::weak_ptr<Status>& status, int code, const QString& message)
{
    if (auto s = status.lock()) {
        s->code = code;
        s->message = message;
    }
}

QString LastMessage(sqlite3* handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// Every SQLite file starts with these 16 bytes.
const QByteArray kHeader("SQLite format 3\0", 16);

// Whether the file can be handed to SQLite at all. Before reading, SQLite
// rolls a leftover "-journal" back into whatever the file is, so a file that
// does not look like a database is refused before SQLite sees it. An empty
// file is an empty database to SQLite, and one just created by us is empty.
bool LooksLikeDatabase(const QString& path, QString* why)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *why = QStringLiteral("The database file does not exist.");
        return false;
    }
    if (!info.isFile()) {
        *why = QStringLiteral("The database file is not a regular file.");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (size == 0)
        return true;
    // The header, then the page size; the file holds whole pages of that size.
    const QByteArray head = file.read(kHeader.size() + 2);
    if (head.size() == kHeader.size() + 2 && head.startsWith(kHeader)) {
        int pageSize = (uchar(head[16]) << 8) | uchar(head[17]);
        if (pageSize == 1)
            pageSize = 65536;
        const bool powerOfTwo = (pageSize & (pageSize - 1)) == 0;
        if (pageSize >= 512 && powerOfTwo && size >= pageSize && size % pageSize == 0)
            return true;
    }
    *why = QStringLiteral("The file is not a database.");
    return false;
}

} // namespace

// ---------------------------------------------------------------- RecordSet

RecordSet::RecordSet(std::weak_ptr<Connection> connection, std::weak_ptr<Status> status, StatementHandle statement)
    : connection_(std::move(connection)), status_(std::move(status)), statement_(std::move(statement))
{
    Step();
}

void RecordSet::Step()
{
    row_ = false;
    if (!statement_)
        return;
    if (connection_.expired()) {
        Report(status_, SQLITE_MISUSE, kClosed);
        return;
    }
    const int rc = sqlite3_step(statement_.get());
    if (rc == SQLITE_ROW) {
        row_ = true;
    } else if (rc != SQLITE_DONE) {
        Report(status_, rc, LastMessage(sqlite3_db_handle(statement_.get())));
        // Ends the read so that no lock is held by a failed query.
        sqlite3_reset(statement_.get());
    }
}

bool RecordSet::IsEOF() const
{
    return !row_ || connection_.expired();
}

int RecordSet::FieldCount() const
{
    return statement_ ? sqlite3_column_count(statement_.get()) : 0;
}

QString RecordSet::IdxField(int index) const
{
    if (IsEOF())
        throw OutOfBoundsException(QStringLiteral("The record set has no current row."));
    if (index < 1 || index > FieldCount())
        throw OutOfBoundsException(QStringLiteral("The record set has no column %1.").arg(index));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), index - 1));
    if (!text)
        return QString();
    return QString::fromUtf8(text, sqlite3_column_bytes(statement_.get(), index - 1));
}

void RecordSet::MoveNext()
{
    if (row_)
        Step();
}

// ---------------------------------------------------- SQLitePreparedStatement

SQLitePreparedStatement::SQLitePreparedStatement(std::weak_ptr<Connection> connection, std::weak_ptr<Status> status,
                                                 StatementHandle statement, int errorCode,
                                                 const QString& errorMessage)
    : connection_(std::move(connection)), status_(std::move(status)), statement_(std::move(statement)),
      pendingCode_(errorCode), pendingMessage_(errorMessage)
{
}

void SQLitePreparedStatement::BindType(int index, SQLiteType type)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= types_.size())
        types_.resize(index + 1, SQLiteType::Text);
    types_[index] = type;
}

void SQLitePreparedStatement::Bind(int index, const QString& value)
{
    if (!statement_ || pendingCode_ != SQLITE_OK)
        return;
    if (connection_.expired()) {
        pendingCode_ = SQLITE_MISUSE;
        pendingMessage_ = kClosed;
        return;
    }
    sqlite3_stmt* statement = statement_.get();
    const int parameter = index + 1;
    const SQLiteType type =
        index >= 0 && static_cast<size_t>(index) < types_.size() ? types_[index] : SQLiteType::Text;
    int rc = SQLITE_OK;
    switch (type) {
    case SQLiteType::Null:
        rc = sqlite3_bind_null(statement, parameter);
        break;
    case SQLiteType::Integer:
        rc = sqlite3_bind_int64(statement, parameter, value.toLongLong());
        break;
    case SQLiteType::Double:
        rc = sqlite3_bind_double(statement, parameter, value.toDouble());
        break;
    case SQLiteType::Text: {
        const QByteArray utf8 = value.toUtf8();
        rc = sqlite3_bind_text64(statement, parameter, utf8.constData(), utf8.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    }
    case SQLiteType::Blob: {
        const QByteArray utf8 = value.toUtf8();
        rc = sqlite3_bind_blob64(statement, parameter, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK) {
        pendingCode_ = rc;
        pendingMessage_ = LastMessage(sqlite3_db_handle(statement));
    }
}

void SQLitePreparedStatement::SQLExecute()
{
    if (pendingCode_ != SQLITE_OK) {
        Report(status_, pendingCode_, pendingMessage_);
        // A failed bind is reported once; a statement that never prepared stays failed.
        if (statement_) {
            pendingCode_ = SQLITE_OK;
            pendingMessage_.clear();
        }
        return;
    }
    if (!statement_) {
        Report(status_, SQLITE_OK, QString());
        return;
    }
    if (connection_.expired()) {
        Report(status_, SQLITE_MISUSE, kClosed);
        return;
    }
    sqlite3_stmt* statement = statement_.get();
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    if (rc == SQLITE_DONE)
        Report(status_, SQLITE_OK, QString());
    else
        Report(status_, rc, LastMessage(sqlite3_db_handle(statement)));
    // Ready to run again, and no lock left behind.
    sqlite3_reset(statement);
}

RecordSet SQLitePreparedStatement::SQLSelect()
{
    if (pendingCode_ != SQLITE_OK || !statement_) {
        SQLExecute();
        return RecordSet();
    }
    if (connection_.expired()) {
        Report(status_, SQLITE_MISUSE, kClosed);
        return RecordSet();
    }
    Report(status_, SQLITE_OK, QString());
    // Spent from now on: running it again reports so.
    pendingCode_ = SQLITE_MISUSE;
    pendingMessage_ = QStringLiteral("The statement was handed to its rows.");
    return RecordSet(connection_, status_, std::move(statement_));
}

// ------------------------------------------------------------- SQLiteDatabase

SQLiteDatabase::SQLiteDatabase() : status_(std::make_shared<Status>()) {}

SQLiteDatabase::~SQLiteDatabase()
{
    Close();
}

void SQLiteDatabase::SetDatabaseFile(const FolderItem& file)
{
    file_ = file;
}

sqlite3* SQLiteDatabase::Handle() const
{
    return connection_ ? connection_->handle : nullptr;
}

bool SQLiteDatabase::IsConnected() const
{
    return connection_ != nullptr;
}

void SQLiteDatabase::Close()
{
    connection_.reset();
}

void SQLiteDatabase::Fail(int code, const QString& message)
{
    status_->code = code;
    status_->message = message;
}

void SQLiteDatabase::FailFromConnection(int code)
{
    Fail(code, LastMessage(Handle()));
}

void SQLiteDatabase::Succeed()
{
    Fail(SQLITE_OK, QString());
}

bool SQLiteDatabase::Open(const QString& path)
{
    sqlite3* handle = nullptr;
    // No SQLITE_OPEN_CREATE: opening must never bring a file into being.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc, handle ? LastMessage(handle) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(handle);
        return false;
    }
    auto connection = std::make_shared<Connection>(handle);
    // A second running copy may hold the lock for a moment while it writes.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // The file may come from anywhere: its schema gets no say over functions
    // with side effects, and SQL cannot corrupt it on purpose.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    // Opening reads nothing; a read of the schema proves the file is a usable database.
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(handle, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr);
    StatementHandle probe(raw);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(probe.get());
        if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        Fail(rc, LastMessage(handle));
        return false;
    }
    connection_ = std::move(connection);
    Succeed();
    return true;
}

QString SQLiteDatabase::FilePath()
{
    if (file_.NativePath().isEmpty()) {
        Fail(SQLITE_MISUSE, QStringLiteral("No database file is set."));
        return QString();
    }
    return QFileInfo(file_.NativePath()).absoluteFilePath();
}

bool SQLiteDatabase::Connect()
{
    Close();
    const QString path = FilePath();
    if (path.isEmpty())
        return false;
    QString why;
    if (!LooksLikeDatabase(path, &why)) {
        Fail(SQLITE_NOTADB, why);
        return false;
    }
    return Open(path);
}

bool SQLiteDatabase::CreateDatabaseFile()
{
    Close();
    const QString path = FilePath();
    if (path.isEmpty())
        return false;
    // Created exclusively (O_EXCL), so an existing file, even one that appeared
    // a moment ago or a dangling link, is never opened and overwritten.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Fail(SQLITE_CANTOPEN, file.errorString());
        return false;
    }
    file.close();
    if (!Open(path)) {
        // The empty file is ours; do not leave it behind.
        if (QFileInfo(path).size() == 0)
            QFile::remove(path);
        return false;
    }
    return true;
}

void SQLiteDatabase::SQLExecute(const QString& sql)
{
    sqlite3* handle = Handle();
    if (!handle) {
        Fail(SQLITE_MISUSE, kClosed);
        return;
    }
    char* message = nullptr;
    const int rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        Succeed();
    else
        Fail(rc, message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_free(message);
}

namespace {
StatementHandle Compile(sqlite3* handle, const QString& sql, int* rc)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    *rc = sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &raw, nullptr);
    return StatementHandle(raw);
}
} // namespace

RecordSet SQLiteDatabase::SQLSelect(const QString& sql)
{
    sqlite3* handle = Handle();
    if (!handle) {
        Fail(SQLITE_MISUSE, kClosed);
        return RecordSet();
    }
    int rc = SQLITE_OK;
    StatementHandle statement = Compile(handle, sql, &rc);
    if (rc != SQLITE_OK) {
        FailFromConnection(rc);
        return RecordSet();
    }
    Succeed();
    // Stepping to the first row may still fail; that is reported into the status.
    return RecordSet(connection_, status_, std::move(statement));
}

SQLitePreparedStatement SQLiteDatabase::Prepare(const QString& sql)
{
    sqlite3* handle = Handle();
    if (!handle) {
        Fail(SQLITE_MISUSE, kClosed);
        return SQLitePreparedStatement(connection_, status_, nullptr, SQLITE_MISUSE, kClosed);
    }
    int rc = SQLITE_OK;
    StatementHandle statement = Compile(handle, sql, &rc);
    if (rc != SQLITE_OK) {
        FailFromConnection(rc);
        return SQLitePreparedStatement(connection_, status_, nullptr, status_->code, status_->message);
    }
    Succeed();
    return SQLitePreparedStatement(connection_, status_, std::move(statement), SQLITE_OK, QString());
}

void SQLiteDatabase::EndTransaction(const QString& sql)
{
    sqlite3* handle = Handle();
    if (!handle) {
        Fail(SQLITE_MISUSE, kClosed);
        return;
    }
    if (sqlite3_get_autocommit(handle)) {
        Succeed();
        return;
    }
    SQLExecute(sql);
}

void SQLiteDatabase::Commit()
{
    EndTransaction(QStringLiteral("COMMIT"));
}

void SQLiteDatabase::Rollback()
{
    EndTransaction(QStringLiteral("ROLLBACK"));
}

bool SQLiteDatabase::Error() const
{
    return status_->code != SQLITE_OK;
}

int SQLiteDatabase::ErrorCode() const
{
    return status_->code;
}

QString SQLiteDatabase::ErrorMessage() const
{
    return status_->message;
}

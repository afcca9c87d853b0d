// The preference store over a real SQLite file in a temporary config folder,
// and the few promises of the SQLite layer that the store leans on.

#include "prefs/Pref.h"
#include "toolkit/FolderItem.h"
#include "toolkit/SQLiteDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace {

const QString kFileName = QStringLiteral("Quelbrook.pref");
const QString kCreateTable = QStringLiteral("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)");

void setConfigHome(const QString& path)
{
    // Sets XDG_CONFIG_HOME for this whole process, which SpecialFolder::Preferences follows, as
    // preferencesFolderFollowsConfigHome checks. Every test calls it before Pref::Init, so the
    // store opens its file inside that test's own temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
}

QString prefPath(const QString& folder)
{
    return QDir(folder).filePath(kFileName);
}

using Rows = QList<QStringList>;

// Reads a file with SQLite directly, read-only, so that a fault of the layer
// under test cannot hide in the check.
Rows query(const QString& path, const char* sql)
{
    Rows rows;
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE and read-only, so checking a path can neither create the
    // file nor write into it.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, and sqlite3_close accepts
        // null, so closing here frees it either way.
        sqlite3_close(db);
        // A failure comes back as one marker row rather than an empty list, so a QCOMPARE against
        // expected rows fails with a readable message.
        return {{QStringLiteral("cannot open")}};
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        // A statement that cannot be prepared, such as one naming a missing table, likewise
        // becomes a single row carrying SQLite's own message.
        rows = {{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))}};
    } else {
        // Stops at the first result other than SQLITE_ROW, so an error part-way leaves only the
        // rows read up to then.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                // A NULL column becomes the text "NULL", so it stays distinct from an empty
                // string, which comes back as "". The length comes from sqlite3_column_bytes
                // rather than from a terminating zero.
                row << (text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, c)) : QStringLiteral("NULL"));
            }
            rows << row;
        }
    }
    // sqlite3_finalize accepts a null statement, so this also runs after a failed prepare.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A database file made by someone else, returned as its bytes.
QByteArray foreignDatabase(const char* sql)
{
    // The folder and the database in it are removed when `dir` goes out of scope; only the
    // returned bytes outlive this call.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foreign.db"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closing before reading lets SQLite finish the file, so readAll sees the complete database.
    sqlite3_close(db);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray junk(int size)
{
    QByteArray bytes(size, '\0');
    // Seeded with the size, so each size always gives the same bytes and data rows repeat exactly
    // between runs. junk(8192) and junk(400) still differ.
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The rollback journal of a write that never finished, as a crash leaves it.
QByteArray interruptedWriteJournal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("crashed.db"));
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Fifty rows of 500 random bytes, about 25,000 bytes, fill many pages. The UPDATE then changes
    // every one of them, so the journal holds many original pages.
    sqlite3_exec(db,
                 "CREATE TABLE t (a);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
                 " INSERT INTO t SELECT randomblob(500) FROM n;"
                 // Without syncs the journal is complete as soon as it is written.
                 "PRAGMA synchronous = OFF;"
                 "BEGIN; UPDATE t SET a = zeroblob(500);",
                 nullptr, nullptr, nullptr);
    // Read while the transaction is still open; the ROLLBACK below deletes the journal, and this
    // copy is all that remains of it.
    QFile journal(path + QStringLiteral("-journal"));
    const QByteArray bytes = journal.open(QIODevice::ReadOnly) ? journal.readAll() : QByteArray();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Counts a short write as a failure, so a test cannot go on with a half-written file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry below `root`, with the bytes of each file: a write, a new
// sibling (-journal, -wal) or a new folder anywhere changes it.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    // Hidden and system entries are included so a leftover -journal, -wal or dot-file is caught
    // too.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders get a marker instead of content, so even a new empty folder changes the
        // snapshot.
        QByteArray content("<folder>");
        if (!it.fileInfo().isDir()) {
            QFile file(path);
            // An unreadable file is kept under a marker rather than skipped, so it still counts as
            // an entry.
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        // Keys are relative to `root`, so two snapshots of the same folder compare equal entry by
        // entry.
        entries.insert(QDir(root).relativeFilePath(path), content);
    }
    return entries;
}

// Runs `sql` over a connection of its own, as another running copy of the
// program would; SQLite's result code.
int execute(const QString& path, const char* sql, int busyTimeoutMs = 10000)
{
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file gives an error code instead of a new empty database.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // With the default of 10 s this connection waits out a lock held by the store.
        // noWriteComesBetweenReadAndWrite passes 0 so that it gets SQLITE_BUSY at once instead.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc;
}

// An update that always has a new text to store.
std::optional<QString> newValue(const QVariant&)
{
    // Ignores what was stored, so a test can expect the update to fail whatever the read found.
    return QStringLiteral("new");
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // Returns an empty array on failure, so a missing file and an empty file compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects whatever is logged while it lives: the store fails silently.
class LogCatcher {
public:
    // Replaces the process-wide handler, so messages from any thread land here until the
    // destructor puts the previous one back.
    LogCatcher() { previous_ = qInstallMessageHandler(&LogCatcher::Handler); }
    ~LogCatcher() { qInstallMessageHandler(previous_); }
    QStringList Messages() const { return logged_; }

private:
    // Static because qInstallMessageHandler takes a plain function pointer. This is also why
    // `logged_` is a static shared by every LogCatcher.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& message) { logged_ << message; }
    static inline QStringList logged_;
    QtMessageHandler previous_ = nullptr;
};

using Files = QMap<QString, QByteArray>;

// The two ways unwritableFolderGivesAnEmptyStore makes the config folder unusable: one that cannot
// be created, and one that exists but refuses new files.
enum class Unwritable { FolderIsAFile, ReadOnlyFolder };

} // namespace

// Registers the enum with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Unwritable)

class PrefTest : public QObject {
    Q_OBJECT

    // Where the store looks between tests: a folder that cannot be made, as
    // its path runs through a file, so nothing is created outside the test folders.
    QTemporaryDir scratch_;
    // Lies under the file written in initTestCase, so no folder can ever be made at this path.
    QString nowhere() const { return scratch_.filePath(QStringLiteral("blocker/config")); }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch_.isValid());
        // Must exist before the first setConfigHome(nowhere()), or the store could create the
        // folder instead of failing.
        QVERIFY(writeFile(scratch_.filePath(QStringLiteral("blocker")), "a file, not a folder"));
        // Set before any test runs, so a Pref::Init reached outside a test's own folder never
        // touches the user's real configuration.
        setConfigHome(nowhere());
    }

    void cleanup()
    {
        // Closes the connection to the last test's file.
        setConfigHome(nowhere());
        // Re-initialising against the unusable home is what moves the store off the last test's
        // file.
        Pref::Init();
        // Checks the store did not replace the blocker with a folder; otherwise the next test's
        // `nowhere()` would become usable.
        QVERIFY(QFileInfo(scratch_.filePath(QStringLiteral("blocker"))).isFile());
    }

    void preferencesFolderFollowsConfigHome()
    {
        QTemporaryDir home;
        setConfigHome(home.path());
        QCOMPARE(SpecialFolder::Preferences().NativePath(), home.path());
        QCOMPARE(SpecialFolder::Preferences().Child(kFileName).NativePath(), prefPath(home.path()));
    }

    void firstRunCreatesTheEmptyTable()
    {
        QTemporaryDir home;
        setConfigHome(home.path());
        LogCatcher log;
        Pref::Init();

        // Exactly one entry: no -journal or -wal file and no other file is left beside the store
        // once Init returns.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{kFileName});
        const QString path = prefPath(home.path());
        // Index rows are left out because the UNIQUE constraint adds an automatic index, whose sql
        // column is NULL.
        QCOMPARE(query(path, "SELECT type, name, sql FROM sqlite_master WHERE type <> 'index'"),
                 (Rows{{"table", "Pref", kCreateTable}}));
        QCOMPARE(query(path, "SELECT count(*) FROM Pref"), (Rows{{"0"}}));
        // An invalid QVariant is how the store reports a key that has no row.
        QVERIFY(!Pref::Value(QStringLiteral("URLs")).isValid());

        // The next start finds the empty file and leaves it as it is.
        const auto before = snapshot(home.path());
        Pref::Init();
        QVERIFY(!Pref::Value(QStringLiteral("URLs")).isValid());
        // The second Init finds the table and writes nothing; the snapshot is byte-for-byte the
        // same.
        QCOMPARE(snapshot(home.path()), before);
        QVERIFY(log.Messages().isEmpty());
    }

    void valueIsKeptAsText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const QString urls = QStringLiteral("URLs");
        QTest::newRow("one URL") << urls << QVariant("http://a.test/") << "http://a.test/";
        QTest::newRow("LF") << urls << QVariant("http://a/\nhttp://b/") << "http://a/\nhttp://b/";
        QTest::newRow("CR") << urls << QVariant("http://a/\rhttp://b/") << "http://a/\rhttp://b/";
        QTest::newRow("CRLF") << urls << QVariant("http://a/\r\nhttp://b/\r\n") << "http://a/\r\nhttp://b/\r\n";
        // Every mix of CR and LF comes back unchanged, so the store does no line-ending conversion
        // in either direction.
        QTest::newRow("blank and mixed lines") << urls << QVariant("\n\r\na\r\r\n") << "\n\r\na\r\r\n";
        const QString intl = QString::fromUtf8("https://bücher.test/straße?q=日本語\n🙂");
        QTest::newRow("non-ASCII") << urls << QVariant(intl) << intl;
        QTest::newRow("non-ASCII key") << QString::fromUtf8("Schlüssel キー") << QVariant("v") << "v";
        QTest::newRow("empty text is a value") << urls << QVariant("") << "";
        // The SQL inside the text must come back literally, and the table must survive, which
        // holds only if the value reaches SQLite as data and not as statement text.
        QTest::newRow("quotes are data") << urls << QVariant("it's \"x\"'); DROP TABLE Pref; --")
                                         << "it's \"x\"'); DROP TABLE Pref; --";
        // An integer goes in but a string comes out: 42 is stored as the text "42", checked by
        // typeof below.
        QTest::newRow("number stored as text") << urls << QVariant(42) << "42";
    }
    void valueIsKeptAsText()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QTemporaryDir home;
        setConfigHome(home.path());
        Pref::Init();
        Pref::SetValue(key, value);

        const QVariant now = Pref::Value(key);
        // Checks the type as well as the text, so a value read back as a number would fail even
        // though it prints the same.
        QCOMPARE(now.typeId(), QMetaType::QString);
        QCOMPARE(now.toString(), text);
        QCOMPARE(query(prefPath(home.path()), "SELECT Key, Value, typeof(Value) FROM Pref"),
                 (Rows{{key, text, "text"}}));

        // After a fresh Init the value must still be there, so it was in the file and not only
        // held in this run.
        Pref::Init();
        const QVariant later = Pref::Value(key);
        QCOMPARE(later.typeId(), QMetaType::QString);
        QCOMPARE(later.toString(), text);
    }

    void secondWriteReplacesTheFirst()
    {
        QTemporaryDir home;
        setConfigHome(home.path());
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("first"));
        Pref::SetValue(QStringLiteral("other"), QStringLiteral("kept"));
        // Writing "URLs" a second time replaces the row, since Key is UNIQUE, and leaves "other"
        // untouched.
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("second"));

        const Rows expected{{"URLs", "second"}, {"other", "kept"}};
        QCOMPARE(query(prefPath(home.path()), "SELECT Key, Value FROM Pref ORDER BY Key"), expected);
        QCOMPARE(Pref::Value(QStringLiteral("URLs")).toString(), QStringLiteral("second"));
        Pref::Init();
        QCOMPARE(Pref::Value(QStringLiteral("URLs")).toString(), QStringLiteral("second"));
        QCOMPARE(Pref::Value(QStringLiteral("other")).toString(), QStringLiteral("kept"));
    }

    // A file that is not ours to write: the store stays as the file allows
    // (empty, or what could be read), and no byte of any file changes.
    void foreignFileIsLeftAlone_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<bool>("isDatabase");
        QTest::addColumn<QVariant>("readBack");
        const QString pref = kFileName;
        QTest::newRow("text file") << Files{{pref, "URLs=http://a/\n"}} << false << QVariant();
        QTest::newRow("binary junk") << Files{{pref, junk(8192)}} << false << QVariant();
        const QByteArray database = foreignDatabase("CREATE TABLE t (a); INSERT INTO t VALUES (1);");
        // The first 100 bytes are exactly SQLite's file header, so this file has a valid header
        // and nothing after it.
        QTest::newRow("database header, then nothing") << Files{{pref, database.left(100)}} << false << QVariant();
        QByteArray badPageSize = database;
        // Bytes 16 and 17 of the header hold the page size. 0x1234 (4660) is not a power of two,
        // so SQLite must reject the file.
        badPageSize[16] = '\x12';
        badPageSize[17] = '\x34';
        QTest::newRow("database with a broken header") << Files{{pref, badPageSize}} << false << QVariant();
        QByteArray scrambled = database;
        // Overwrites bytes 100 to 499 of the first page, which hold the schema after the header,
        // so the tables cannot be read.
        scrambled.replace(100, 400, junk(400));
        QTest::newRow("database with a scrambled schema") << Files{{pref, scrambled}} << false << QVariant();
        // What a write cut short leaves beside its file; SQLite would play it
        // back into whatever file it finds.
        QTest::newRow("junk beside a leftover journal")
            << Files{{pref, junk(8192)}, {pref + "-journal", interruptedWriteJournal()}} << false << QVariant();
        // SQLite accepts an empty file as a database, so Connect succeeds, yet the store must
        // still neither create its table nor write a byte.
        QTest::newRow("empty file") << Files{{pref, QByteArray()}} << true << QVariant();
        QTest::newRow("database without the table")
            << Files{{pref, foreignDatabase("CREATE TABLE Other (Key, Value); INSERT INTO Other VALUES ('URLs', 'x');")}}
            << true << QVariant();
        // The extra NOT NULL column makes any row given only Key and Value fail to insert. The
        // store can therefore read "old" but write nothing.
        QTest::newRow("table that refuses the row")
            << Files{{pref, foreignDatabase("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR, Extra NOT NULL);"
                                            "INSERT INTO Pref VALUES ('URLs', 'old', 1);")}}
            << true << QVariant(QStringLiteral("old"));
    }
    void foreignFileIsLeftAlone()
    {
        QFETCH(Files, files);
        QFETCH(bool, isDatabase);
        QFETCH(QVariant, readBack);
        QTemporaryDir home;
        setConfigHome(home.path());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(writeFile(home.filePath(it.key()), it.value()));
        const auto before = snapshot(home.path());
        LogCatcher log;

        {
            // In a block so the connection is destroyed, and the file released, before the
            // snapshot is compared.
            SQLiteDatabase db;
            db.SetDatabaseFile(FolderItem(prefPath(home.path())));
            // Connect succeeds only for files SQLite accepts as databases, and Error reports the
            // opposite for every row.
            QCOMPARE(db.Connect(), isDatabase);
            QCOMPARE(db.Error(), !isDatabase);
        }
        QCOMPARE(snapshot(home.path()), before);

        Pref::Init();
        QCOMPARE(Pref::Value(QStringLiteral("URLs")), readBack);
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("new"));
        Pref::SetValue(QStringLiteral("fresh"), QStringLiteral("x"));
        // UpdateValue returns false when it cannot write, even though `newValue` always has a
        // text.
        QVERIFY(!Pref::UpdateValue(QStringLiteral("URLs"), newValue));
        QVERIFY(!Pref::UpdateValue(QStringLiteral("fresh"), newValue));
        // The failed writes leave the read value as it was: nothing written is kept in memory
        // either.
        QCOMPARE(Pref::Value(QStringLiteral("URLs")), readBack);
        QVERIFY(!Pref::Value(QStringLiteral("fresh")).isValid());
        Pref::Init();
        QCOMPARE(Pref::Value(QStringLiteral("URLs")), readBack);

        // Compared after every call, so no journal, no new row and no created table may remain
        // anywhere in the folder.
        QCOMPARE(snapshot(home.path()), before);
        QVERIFY(log.Messages().isEmpty());
    }

    // A new account without a configuration folder: it is made, and the history kept.
    void missingConfigFolderIsMade()
    {
        QTemporaryDir root;
        // Two levels are missing, and Init has to make both before it can create the file.
        const QString config = root.filePath(QStringLiteral("new/config"));
        setConfigHome(config);
        Pref::Init();
        QVERIFY(QFileInfo::exists(QDir(config).filePath(QStringLiteral("Quelbrook.pref"))));
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("http://a/"));
        Pref::Init();
        QCOMPARE(Pref::Value(QStringLiteral("URLs")).toString(), QStringLiteral("http://a/"));
    }

    void unwritableFolderGivesAnEmptyStore_data()
    {
        QTest::addColumn<Unwritable>("kind");
        QTest::newRow("folder path runs through a file") << Unwritable::FolderIsAFile;
        QTest::newRow("read-only folder") << Unwritable::ReadOnlyFolder;
    }
    void unwritableFolderGivesAnEmptyStore()
    {
        QFETCH(Unwritable, kind);
        QTemporaryDir root;
        QString config;
        switch (kind) {
        case Unwritable::FolderIsAFile:
            QVERIFY(writeFile(root.filePath(QStringLiteral("plain")), "a file, not a folder"));
            config = root.filePath(QStringLiteral("plain/config"));
            break;
        case Unwritable::ReadOnlyFolder:
            config = root.filePath(QStringLiteral("locked"));
            QVERIFY(QDir().mkdir(config));
            // Read and execute for everyone but no write bit, so no file can be created inside.
            QVERIFY(QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
            break;
        }
        // Restores the write bit so QTemporaryDir can remove the folder. Declared after `root`, it
        // runs first on every exit, including QSKIP and failed checks.
        const auto unlock = qScopeGuard([&] {
            if (kind == Unwritable::ReadOnlyFolder)
                QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (kind == Unwritable::ReadOnlyFolder) {
            QFile probe(QDir(config).filePath(QStringLiteral("probe")));
            // NewOnly fails if the file exists. Success means the permission bits were ignored, so
            // the folder is not really read-only for this user.
            if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                probe.remove();
                QSKIP("This user (root) writes into read-only folders; the row whose folder path runs "
                      "through a file covers a folder that cannot be written.");
            }
        }
        setConfigHome(config);
        // Confirms the store will look at the prepared folder before the test relies on it being
        // unusable.
        QCOMPARE(SpecialFolder::Preferences().NativePath(), config);
        // Taken of `root`, not of `config`, so creating the folder itself or anything beside it is
        // also caught.
        const auto before = snapshot(root.path());
        LogCatcher log;

        Pref::Init();
        QVERIFY(!Pref::Value(QStringLiteral("URLs")).isValid());
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("http://a/"));
        QVERIFY(!Pref::UpdateValue(QStringLiteral("URLs"), newValue));
        QVERIFY(!Pref::Value(QStringLiteral("URLs")).isValid());

        QCOMPARE(snapshot(root.path()), before);
        QVERIFY(log.Messages().isEmpty());
    }

    // Another running copy holds the write lock for a moment: the write waits
    // for it instead of failing, whether the file was created or opened.
    void writeWaitsForAnotherWriter_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("file created by this run") << false;
        QTest::newRow("file opened at start") << true;
    }
    void writeWaitsForAnotherWriter()
    {
        QFETCH(bool, restart);
        QTemporaryDir home;
        setConfigHome(home.path());
        Pref::Init();
        if (restart)
            Pref::Init();
        const QByteArray path = QFile::encodeName(prefPath(home.path()));

        std::promise<bool> locked;
        std::future<bool> isLocked = locked.get_future();
        std::atomic<bool> released{false};
        // A jthread joins when destroyed, so even if a check below returns early, the thread
        // finishes before `path` and the promise go away.
        std::jthread other([&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(db, 10000);
            // BEGIN IMMEDIATE takes the write lock at once. The insert gives the transaction
            // something to commit that the final query can see.
            const bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO Pref VALUES ('held', '1');", nullptr,
                                         nullptr, nullptr) == SQLITE_OK;
            // Signalled before the sleep, so the main thread's write starts while the lock is
            // held.
            locked.set_value(ok);
            if (ok) {
                // Holds the lock for a fifth of the store's own busy timeout, so a store that
                // waits leaves four fifths of its timeout to spare.
                std::this_thread::sleep_for(std::chrono::milliseconds(SQLiteDatabase::kBusyTimeoutMs / 5));
                // Set before COMMIT releases the lock. SetValue can finish only after that, so
                // reading true afterwards proves the store's write waited.
                released = true;
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_close(db);
        });
        QVERIFY(isLocked.get());

        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("written after the lock"));
        // Only possible once the other connection let go: the write waited.
        const bool waited = released;
        // Joined before the checks, so the other connection's COMMIT is complete when the file is
        // queried.
        other.join();
        QCOMPARE(Pref::Value(QStringLiteral("URLs")).toString(), QStringLiteral("written after the lock"));
        QVERIFY(waited);
        // Both rows are present: the write that waited did not undo the other connection's commit.
        QCOMPARE(query(prefPath(home.path()), "SELECT Key, Value FROM Pref ORDER BY Key"),
                 (Rows{{"URLs", "written after the lock"}, {"held", "1"}}));
    }

    // An update changes the value as the file holds it, whatever another
    // connection wrote there since start, and the cache follows the file.
    void updateChangesWhatTheFileHolds_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("store");
        QTest::addColumn<QVariant>("seen");
        QTest::addColumn<QVariant>("after");
        const QString written = QStringLiteral("INSERT OR REPLACE INTO Pref (Key, Value) VALUES ('URLs', 'theirs')");
        const QString deleted = QStringLiteral("DELETE FROM Pref WHERE Key = 'URLs'");
        QTest::newRow("another's value") << written << true << QVariant("theirs") << QVariant("theirs+");
        // The callback gets an invalid QVariant; its toString() is empty, so "" + "+" stores "+".
        QTest::newRow("no value") << deleted << true << QVariant() << QVariant("+");
        QTest::newRow("another's value, nothing to store")
            << written << false << QVariant("theirs") << QVariant("theirs");
        // Nothing to store and no row to start with: the key stays missing after the update.
        QTest::newRow("no value, nothing to store") << deleted << false << QVariant() << QVariant();
    }
    void updateChangesWhatTheFileHolds()
    {
        QFETCH(QString, theirs);
        QFETCH(bool, store);
        QFETCH(QVariant, seen);
        QFETCH(QVariant, after);
        QTemporaryDir home;
        setConfigHome(home.path());
        const QString path = prefPath(home.path());
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("ours"));
        Pref::SetValue(QStringLiteral("other"), QStringLiteral("kept"));
        // Changes the file behind the store's back after it wrote "ours", so the update must read
        // the file, not what it last wrote.
        QCOMPARE(execute(path, theirs.toUtf8().constData()), SQLITE_OK);
        const QByteArray before = fileBytes(path);
        LogCatcher log;

        // A marker value, so a callback that is never called fails the comparison with `seen`.
        QVariant saw(QStringLiteral("<not asked>"));
        QVERIFY(Pref::UpdateValue(QStringLiteral("URLs"), [&](const QVariant& stored) -> std::optional<QString> {
            saw = stored;
            if (!store)
                return std::nullopt;
            return stored.toString() + QStringLiteral("+");
        }));
        QCOMPARE(saw, seen);
        // The cached value matches the file afterwards: "theirs+", "+", "theirs", or missing,
        // never the earlier "ours".
        QCOMPARE(Pref::Value(QStringLiteral("URLs")), after);
        Rows rows{{"other", "kept"}};
        if (after.isValid())
            rows.prepend({"URLs", after.toString()});
        QCOMPARE(query(path, "SELECT Key, Value FROM Pref ORDER BY Key"), rows);
        // When the callback declines, the file stays byte-identical: no write happens at all.
        if (!store)
            QCOMPARE(fileBytes(path), before);
        Pref::Init();
        QCOMPARE(Pref::Value(QStringLiteral("URLs")), after);
        QVERIFY(log.Messages().isEmpty());
    }

    // From the read to the write no other connection can write the file: a
    // write in between would be lost.
    void noWriteComesBetweenReadAndWrite()
    {
        QTemporaryDir home;
        setConfigHome(home.path());
        const QString path = prefPath(home.path());
        Pref::Init();
        Pref::SetValue(QStringLiteral("URLs"), QStringLiteral("ours"));
        int between = SQLITE_OK;
        QVERIFY(Pref::UpdateValue(QStringLiteral("URLs"), [&](const QVariant& stored) -> std::optional<QString> {
            // A timeout of 0 makes the write fail at once with SQLITE_BUSY; a waiting one would
            // stall inside the callback until its timeout ran out.
            between = execute(path, "INSERT OR REPLACE INTO Pref (Key, Value) VALUES ('URLs', 'theirs')", 0);
            return stored.toString() + QStringLiteral("+");
        }));
        // SQLITE_BUSY shows the store already held the write lock while its callback ran.
        QCOMPARE(between, SQLITE_BUSY);
        // "theirs" never landed, and "ours+" was built from the value read under the lock.
        QCOMPARE(query(path, "SELECT Key, Value FROM Pref"), (Rows{{"URLs", "ours+"}}));
    }

    // The layer never opens an existing path as a new database.
    void createRefusesAnExistingPath_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("database") << "database";
        QTest::newRow("other file") << "file";
        QTest::newRow("link to nowhere") << "dangling link";
        QTest::newRow("folder") << "folder";
    }
    void createRefusesAnExistingPath()
    {
        QFETCH(QString, existing);
        QTemporaryDir root;
        const QString path = root.filePath(kFileName);
        if (existing == "database")
            QVERIFY(writeFile(path, foreignDatabase("CREATE TABLE t (a);")));
        else if (existing == "file")
            QVERIFY(writeFile(path, "keep me"));
        else if (existing == "dangling link")
            QVERIFY(QFile::link(root.filePath(QStringLiteral("target")), path));
        else
            QVERIFY(QDir().mkdir(path));
        const auto before = snapshot(root.path());

        SQLiteDatabase db;
        db.SetDatabaseFile(FolderItem(path));
        // Refused for every kind of entry already at the path, and the snapshot shows nothing was
        // touched.
        QVERIFY(!db.CreateDatabaseFile());
        QVERIFY(db.Error());
        QVERIFY(!db.IsConnected());
        QCOMPARE(snapshot(root.path()), before);
    }

    void connectNeverCreatesAFile()
    {
        QTemporaryDir root;
        SQLiteDatabase db;
        db.SetDatabaseFile(FolderItem(root.filePath(kFileName)));
        // Connect on a missing path fails and, unlike CreateDatabaseFile, leaves the folder empty.
        QVERIFY(!db.Connect());
        QVERIFY(db.Error());
        QVERIFY(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void rowsOutlivingTheirDatabaseEndSafely()
    {
        QTemporaryDir root;
        // Declared outside the block so the rows outlive the database that produced them.
        RecordSet rows;
        {
            SQLiteDatabase db;
            db.SetDatabaseFile(FolderItem(root.filePath(kFileName)));
            QVERIFY(db.CreateDatabaseFile());
            rows = db.SQLSelect(QStringLiteral("SELECT 'a' UNION ALL SELECT 'b'"));
            QVERIFY(!db.Error());
            // The query has one column, and IdxField(1) returns the first row's value from it.
            QCOMPARE(rows.IdxField(1), QStringLiteral("a"));
        }
        // Once the database is gone, the set reports end instead of yielding "b", and MoveNext
        // past the end leaves it there.
        QVERIFY(rows.IsEOF());
        rows.MoveNext();
        QVERIFY(rows.IsEOF());
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(PrefTest)
#include "pref_test.moc"

#include "prefs/Pref.h"

#include "toolkit/FolderItem.h"
#include "toolkit/SQLiteDatabase.h"

#include <QHash>
#include <QScopeGuard>

#include <exception>
#include <memory>

namespace {

const QString kFileName = QStringLiteral("Quelbrook.pref");

// The open preference file, or none: then nothing is ever written.
std::unique_ptr<SQLiteDatabase> dbv;
// Every value read or written so far, as text.
QHash<QString, QVariant> dic;

} // namespace

namespace Pref {

void Init()
{
    dic = QHash<QString, QVariant>();
    dbv.reset();
    // Preferences are a convenience: whatever fails, the program runs on with
    // an empty store, so nothing here may throw.
    try {
        const FolderItem file = SpecialFolder::Preferences().Child(kFileName);
        auto db = std::make_unique<SQLiteDatabase>();
        db->SetDatabaseFile(file);
        if (file.Exists()) {
            if (db->Connect()) {
                dbv = std::move(db);
                ReadTable();
            }
        } else if (db->CreateDatabaseFile()) {
            db->SQLExecute(QStringLiteral("CREATE TABLE Pref (Key VARCHAR UNIQUE, Value VARCHAR)"));
            db->Commit();
            dbv = std::move(db);
        }
    } catch (const std::exception&) {
    }
}

void ReadTable()
{
    if (!dbv)
        return;
    try {
        RecordSet rows = dbv->SQLSelect(QStringLiteral("SELECT Key,Value FROM Pref"));
        if (dbv->Error())
            return;
        for (; !rows.IsEOF(); rows.MoveNext())
            dic.insert(rows.IdxField(1), QVariant(rows.IdxField(2)));
    } catch (const std::exception&) {
    }
}

QVariant Value(const QString& key)
{
    return dic.value(key);
}

namespace {
// Writes the pair to the file; true when the database reported no error.
bool Write(const QString& key, const QString& text)
{
    SQLitePreparedStatement statement =
        dbv->Prepare(QStringLiteral("INSERT OR REPLACE INTO Pref (Key, Value) VALUES (?,?)"));
    statement.BindType(0, SQLiteType::Text);
    statement.BindType(1, SQLiteType::Text);
    statement.Bind(0, key);
    statement.Bind(1, text);
    statement.SQLExecute();
    return !dbv->Error();
}

// The key's value as the file holds it, nil when it holds none; nothing
// when the read failed.
std::optional<QVariant> Read(const QString& key)
{
    SQLitePreparedStatement statement = dbv->Prepare(QStringLiteral("SELECT Value FROM Pref WHERE Key = ?"));
    statement.BindType(0, SQLiteType::Text);
    statement.Bind(0, key);
    RecordSet rows = statement.SQLSelect();
    if (dbv->Error())
        return std::nullopt;
    return rows.IsEOF() ? QVariant() : QVariant(rows.IdxField(1));
}
} // namespace

void SetValue(const QString& key, const QVariant& value)
{
    if (!dbv)
        return;
    try {
        const QString text = value.toString();
        if (Write(key, text))
            dic.insert(key, QVariant(text));
    } catch (const std::exception&) {
    }
}

bool UpdateValue(const QString& key, const ValueChange& change)
{
    if (!dbv)
        return false;
    try {
        // IMMEDIATE takes the write lock before the read, so that another copy
        // recording at the same moment waits here; had both read first, one
        // of them could only fail to write.
        dbv->SQLExecute(QStringLiteral("BEGIN IMMEDIATE"));
        if (dbv->Error())
            return false;
        bool done = false;
        const auto end = qScopeGuard([&] {
            if (!done)
                dbv->Rollback();
        });
        const std::optional<QVariant> stored = Read(key);
        if (!stored)
            return false;
        const std::optional<QString> changed = change(*stored);
        if (changed && !Write(key, *changed))
            return false;
        dbv->Commit();
        if (dbv->Error())
            return false;
        done = true;
        if (changed)
            dic.insert(key, QVariant(*changed));
        else if (stored->isValid())
            dic.insert(key, *stored);
        else
            dic.remove(key);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Pref

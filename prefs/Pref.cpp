#include "prefs/Pref.h"

#include "toolkit/FolderItem.h"
#include "toolkit/SQLiteDatabase.h"

#include <QHash>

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

void SetValue(const QString& key, const QVariant& value)
{
    if (!dbv)
        return;
    try {
        const QString text = value.toString();
        SQLitePreparedStatement statement =
            dbv->Prepare(QStringLiteral("INSERT OR REPLACE INTO Pref (Key, Value) VALUES (?,?)"));
        statement.BindType(0, SQLiteType::Text);
        statement.BindType(1, SQLiteType::Text);
        statement.Bind(0, key);
        statement.Bind(1, text);
        statement.SQLExecute();
        if (dbv->Error())
            return;
        dic.insert(key, QVariant(text));
    } catch (const std::exception&) {
    }
}

} // namespace Pref

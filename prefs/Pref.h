#pragma once
// The preference store: text-keyed values kept in "Quelbrook.pref", an SQLite
// file in the user's preferences folder, and served from a cache in memory.
// Every database failure is silent.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace Pref {

// Creates the cache, opens or creates the file, and loads its table.
void Init();
// Loads every row of the table into the cache (a step of Init).
void ReadTable();
// The cached value for `key`; an invalid QVariant (nil) when there is none.
QVariant Value(const QString& key);
// Writes the pair to the file and, once that succeeded, to the cache.
void SetValue(const QString& key, const QVariant& value);

// What an update makes of a key's value as the file holds it (nil when it
// holds none): the text to store, or nothing, and then nothing is written.
using ValueChange = std::function<std::optional<QString>(const QVariant& stored)>;
// Reads the key's value from the file, changes it and writes it back in one
// write transaction, so that what another running copy stored meanwhile is
// never written over unseen. True when the transaction went through: the
// cache then holds the key's value as the file does. False when it could not
// (no database, a lock held too long, a failed read or write): the file and
// the cache keep what they held, and whatever `change` made is void.
bool UpdateValue(const QString& key, const ValueChange& change);

} // namespace Pref

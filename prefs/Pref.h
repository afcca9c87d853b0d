#pragma once
// The preference store: text-keyed values kept in "Quelbrook.pref", an SQLite
// file in the user's preferences folder, and served from a cache in memory.
// Every database failure is silent.

#include <QString>
#include <QVariant>

namespace Pref {

// Creates the cache, opens or creates the file, and loads its table.
void Init();
// Loads every row of the table into the cache (a step of Init).
void ReadTable();
// The cached value for `key`; an invalid QVariant (nil) when there is none.
QVariant Value(const QString& key);
// Writes the pair to the file and, once that succeeded, to the cache.
void SetValue(const QString& key, const QVariant& value);

} // namespace Pref

#include "prefs/Pref.h"
// Placeholder until the store lands.
namespace Pref {
void Init() {}
void ReadTable() {}
QVariant Value(const QString&) { return {}; }
void SetValue(const QString&, const QVariant&) {}
}

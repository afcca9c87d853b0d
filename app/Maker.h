#pragma once
// Who makes Quelbrook, in the one place the program says so.

#include <QString>

namespace Maker {
inline QString LongVersion() { return QStringLiteral("Quelbrook 1.5, made by the Quelbrook project"); }
inline QString LinkText() { return QStringLiteral("Quelbrook is made by the Quelbrook project: www.quelbrook.example"); }
inline QString PageURL() { return QStringLiteral("https://www.quelbrook.example/"); }
} // namespace Maker

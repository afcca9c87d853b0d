#pragma once
// The runtime's text functions, as free functions over QString.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Position (from 1) of `find` in `source`; 0 when it does not occur.
qint64 InStr(const QString& source, const QString& find);
// Number of characters.
qint64 Len(const QString& text);
// Code of the first character (a whole code point); 0 for the empty text.
qint64 Asc(const QString& text);
// Cuts `text` at each `separator`. The empty text yields no piece.
QStringList Split(const QString& text, const QString& separator);
QString Join(const QStringList& pieces, const QString& separator);
// Turns every CR LF, CR and LF into `lineEnding`.
QString ReplaceLineEndings(const QString& text, const QString& lineEnding);
// The platform's line ending.
QString EndOfLine();
// Decimal digits of a 64-bit integer.
QString Str(qint64 value);
// The number at the start of `text` (after leading blanks), truncated toward
// zero to a 64-bit integer and clamped to its range; 0 when there is none.
qint64 Val(const QString& text);

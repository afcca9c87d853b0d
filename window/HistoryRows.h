#pragma once
// The rules of the URL history, on its rows as a list of texts: how a stored
// value gives the rows, how the rows are stored, and how a URL is recorded.

#include <QString>
#include <QStringList>
#include <QVariant>

// A recording leaves at most this many rows above those it found.
inline constexpr qint64 kHistoryKept = 10;

// Row 0 is the newest URL.
QStringList HistoryRows(const QVariant& stored);
// The rows joined by EndOfLine, with none after the last.
QString HistoryValue(const QStringList& rows);

// What recording a URL made of the rows.
struct RecordedURL {
    QStringList rows;
    // The row that holds the URL.
    qint64 chosen = 0;
    // Whether the rows changed and are to be stored.
    bool changed = false;
};

// A URL already among the rows is only chosen; otherwise it becomes row 0,
// and when the rows then number more than ten, the eleventh goes.
RecordedURL RecordURL(QStringList rows, const QString& url);
// Records each of `urls` in turn, oldest first; the row chosen is the last
// URL's, and the rows changed when any recording changed them.
RecordedURL RecordURLs(QStringList rows, const QStringList& urls);

/*
 * Implements the URL history rules as plain functions over a list of rows, with the newest first.
 */
#include "window/HistoryRows.h"

#include "toolkit/Text.h"

QStringList HistoryRows(const QVariant& stored)
{
    // A value never stored becomes empty text, which Split turns into no rows.
    const QString value = stored.isValid() ? stored.toString() : QString();
    return Split(ReplaceLineEndings(value, EndOfLine()), EndOfLine());
}

QString HistoryValue(const QStringList& rows)
{
    return Join(rows, EndOfLine());
}

RecordedURL RecordURL(QStringList rows, const QString& url)
{
    const qint64 found = rows.indexOf(url);
    if (found >= 0)
        return {std::move(rows), found, false};
    rows.prepend(url);
    if (rows.size() > kHistoryKept)
        rows.removeAt(kHistoryKept);
    return {std::move(rows), 0, true};
}

RecordedURL RecordURLs(QStringList rows, const QStringList& urls)
{
    RecordedURL recorded{std::move(rows), 0, false};
    for (const QString& url : urls) {
        // Each RecordURL reports only its own change, so the earlier flag is carried along.
        const bool changed = recorded.changed;
        recorded = RecordURL(std::move(recorded.rows), url);
        recorded.changed = recorded.changed || changed;
    }
    return recorded;
}

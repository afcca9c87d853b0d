#include "window/HistoryRows.h"

#include "toolkit/Text.h"

namespace {
constexpr qint64 kKept = 10;
} // namespace

QStringList HistoryRows(const QVariant& stored)
{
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
    if (rows.size() > kKept)
        rows.removeAt(kKept);
    return {std::move(rows), 0, true};
}

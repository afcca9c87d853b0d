// The latest URLs: the rows of the history popup, kept in the preference
// "URLs" across runs and shared with any other running copy of the program.

#include "window/MainWindow.h"

#include "prefs/Pref.h"
#include "window/HistoryRows.h"

#include <algorithm>

namespace {
const QString kKey = QStringLiteral("URLs");

QStringList RowsOf(const PopupMenu& popup)
{
    QStringList rows;
    for (qint64 row = 0; row < popup.ListCount(); ++row)
        rows << popup.List(row);
    return rows;
}
} // namespace

void MainWindow::Event_Open()
{
    PopupMenu* popup = PopupURL();
    for (const QString& url : HistoryRows(Pref::Value(kKey)))
        popup->AddRow(url);
    InitDone = true;
}

void MainWindow::AddURL(const QString& url)
{
    InitDone = false;
    PopupMenu* popup = PopupURL();
    // The stored list is the one to record into: another copy may have
    // changed it since this popup was filled. URLs whose recording failed
    // go in first, in their order, as the popup that kept them holds them.
    const QStringList urls = unstored_ + QStringList{url};
    RecordedURL recorded;
    const bool stored = Pref::UpdateValue(kKey, [&](const QVariant& value) -> std::optional<QString> {
        recorded = RecordURLs(HistoryRows(value), urls);
        if (!recorded.changed)
            return std::nullopt;
        return HistoryValue(recorded.rows);
    });
    if (stored) {
        unstored_.clear();
    } else {
        // Without the store the popup stays the working copy.
        recorded = RecordURL(RowsOf(*popup), url);
        // Only the newest of them can still be among the rows once recorded.
        if (recorded.changed)
            unstored_ = urls.mid(std::max<qsizetype>(0, urls.size() - kHistoryKept));
    }
    if (RowsOf(*popup) != recorded.rows) {
        popup->DeleteAllRows();
        for (const QString& row : recorded.rows)
            popup->AddRow(row);
    }
    popup->SetListIndex(recorded.chosen);
    InitDone = true;
}

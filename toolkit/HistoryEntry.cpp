/*
 * Snapshots the page's current history entry: its index, the history's length, its address and its
 * last visit time.
 */
#include "toolkit/HistoryEntry.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>

HistoryEntry EntryOnShow(const QWebEnginePage& page)
{
    const QWebEngineHistory* history = page.history();
    const QWebEngineHistoryItem item = history->currentItem();
    return {history->currentItemIndex(), history->count(), item.url(), item.lastVisited()};
}

#pragma once
// The entry of a page's history that is on show. A main-frame navigation
// that commits a document replaces it, or visits it again when it loads the
// address on show; the engine records that before the new document's first
// script runs, and reports nothing else at that moment.

#include <QDateTime>
#include <QUrl>

class QWebEnginePage;

struct HistoryEntry {
    int index = -1;
    int count = 0;
    QUrl url;
    QDateTime visited;
    bool operator==(const HistoryEntry&) const = default;
};

HistoryEntry EntryOnShow(const QWebEnginePage& page);

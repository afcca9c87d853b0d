#pragma once
// A renderer that hangs would hold a new page of its own site behind it
// without a word. While a navigation started on a page that shows a
// document has not committed, the watch asks that document's renderer, once
// per bound, whether it still answers: a page may hang after it answered.
// One that has not answered within the bound is ended (never while one of
// its dialogs is on screen) and the navigation made again once the engine
// has seen it end. A navigation that commits, or ends without a document,
// ends the watch: a busy new page is never ended. A page of another site
// commits in a renderer of its own and waits on none: for it nothing is
// watched or ended.

#include "toolkit/HistoryEntry.h"

#include <QUrl>

#include <chrono>
#include <memory>

class PageDialogs;
class QWebEnginePage;

class RendererWatch {
public:
    RendererWatch(QWebEnginePage& page, const PageDialogs& dialogs);

    // A navigation to `url` has started on a page showing a document.
    void Watch(const QUrl& url, std::chrono::milliseconds bound);
    // The navigation watched committed or ended: nothing is ended any more.
    void Stop();

    // Ends the page's renderer and loads `url` once the engine has seen it
    // end; false when there is no renderer to end, or `url` does not wait
    // on it.
    bool EndThenLoad(const QUrl& url);
    // While a renderer is being ended, a newer load takes the place of the
    // one waiting for its end: true when `url` was taken so.
    bool LoadAfterEnd(const QUrl& url);
    // The renderer ended: the load waiting for it goes.
    void RendererEnded();
    // The failure of a navigation that the renderer being ended held up,
    // which is no failure to report.
    bool HeldUp(const QUrl& url) const;

private:
    // Whether a navigation to `url` may wait on the renderer of the document
    // on show, which a page of its site shares.
    bool Holds(const QUrl& url) const;

    void Ask(const QUrl& url, quint64 watch, std::chrono::milliseconds bound);
    void CheckLater(const QUrl& url, quint64 watch, std::shared_ptr<bool> answered, std::chrono::milliseconds bound);
    void Check(const QUrl& url, quint64 watch, std::shared_ptr<bool> answered, std::chrono::milliseconds bound);

    QWebEnginePage& page_;
    const PageDialogs& dialogs_;
    // Counted, so that a late check knows whether it still applies.
    quint64 watch_ = 0;
    // The entry on show when the navigation watched started.
    HistoryEntry shown_;
    // The navigation held up by the renderer being ended, and the load to
    // make once it is gone; both empty when none is being ended.
    QUrl heldUp_;
    QUrl next_;
};

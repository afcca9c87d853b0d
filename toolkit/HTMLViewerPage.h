#pragma once
// The web-engine policy of one web view (private to the platform layer):
// which main-frame navigations go ahead, what a page's dialogs do, and how
// the engine's load reports reach the view.

#include "toolkit/Event.h"
#include "toolkit/HistoryEntry.h"
#include "toolkit/PageDialogs.h"
#include "toolkit/RendererWatch.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>

class PageWait;
class QWebEngineLoadingInfo;

class HTMLViewerPage : public QWebEnginePage {
public:
    // `wait` tells whether the view is waiting for one of the page's answers.
    HTMLViewerPage(const PageWait& wait, QWebEngineProfile* profile, QWidget* view);
    ~HTMLViewerPage() override;

    // Raised at once as the engine reports, for the view to pass on.
    // Asked for every main-frame navigation: true stops it.
    Event<bool(const QUrl&)> NavigationRequested;
    Event<void(const QString&)> NavigationBegun;
    Event<void(const QString&, qint64)> ProgressChanged;
    Event<void(const QString&)> LoadCompleted;
    // A failed load, with a plain-text message for the user.
    Event<void(qint64, const QString&)> LoadFailed;
    // A new document or renderer took the old one's place.
    Event<void()> DocumentReplaced;

    // A document is on show: a page that loaded, or one that failed with a
    // page of its own, or one that has committed and whose images, styles or
    // frames are still loading.
    bool HasDocument() const;
    // A main-frame navigation has begun and not yet ended: its document may
    // still be on its way, or still being parsed.
    bool Loading() const { return loading_; }
    // Loads `url`, with the old document's renderer watched (RendererWatch)
    // for as long as `bound` says. While a renderer is being ended, the load
    // waits for its end.
    void Navigate(const QUrl& url, std::chrono::milliseconds bound);
    // Ends the page's renderer, then loads `url` once the engine has seen it
    // end; false when there is no renderer to end, or `url` is of another
    // site and does not wait on it.
    bool LoadAfterEndingRenderer(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;

private:
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void Progress(int progress);
    void Begin(const QUrl& url);
    void End();
    // A document, or the lack of one after the renderer ended, took the old one's place.
    void NewDocument();

    const PageWait& wait_;
    // Between the start the engine reported and the end of that load.
    bool loading_ = false;
    bool hasDocument_ = false;
    // The history's entry on show when the page last had no document (at
    // its start, and when its renderer ended): a navigation has committed
    // one since once the entry differs.
    HistoryEntry withoutDocument_;
    // The navigation that progress reports belong to.
    QString current_;
    // A navigation CancelLoad refused; the engine still reports its start.
    QUrl refused_;
    PageDialogs dialogs_;
    RendererWatch watch_;
};

// The viewer's widget. It deletes its page before its other children go, so
// that the page never outlives the profile it was made on.
class HTMLViewerView : public QWebEngineView {
public:
    HTMLViewerView() = default;
    ~HTMLViewerView() override;

    void Show(QWebEnginePage* page);

private:
    QPointer<QWebEnginePage> page_;
};

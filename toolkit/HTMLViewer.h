#pragma once
// The embedded web view: loads URLs, reports how each load goes through its
// events, carries a user agent of its own choosing, serves the Edit menu on
// the page, and evaluates scripts in the page synchronously.

#include "toolkit/Control.h"
#include "toolkit/Event.h"

#include <QVariant>

#include <optional>

class QWebEngineView;
class QWebEngineProfile;
class HTMLViewerPage;

class HTMLViewer : public Control {
public:
    HTMLViewer();
    ~HTMLViewer() override;

    // Starts the navigation and returns at once.
    void LoadURL(const QString& url);
    // A non-empty text is the user agent of this and every later navigation.
    QString UserAgent() const;
    void SetUserAgent(const QString& agent);
    int Renderer() const { return renderer_; }
    void SetRenderer(int renderer) { renderer_ = renderer; }

    // True while a document is loaded (one navigation has committed).
    bool HasDocument() const;

    // Runs `script` in the loaded document, in a world of its own that the
    // page's scripts cannot reach, and waits for its value. Nothing when no
    // document is loaded, the script threw, or no answer came in time.
    std::optional<QVariant> EvaluateScript(const QString& script) const;

    // The view's own handlers of the Edit menu; true when the item was handled.
    bool EditClear_Action();
    bool EditCopy_Action();
    bool EditCut_Action();
    bool EditPaste_Action();
    bool EditSelectAll_Action();
    void EnableMenuItems(MenuItem& bar) override;

    Event<void(HTMLViewer&)> Open;
    // True stops the navigation.
    Event<bool(HTMLViewer&, const QString&)> CancelLoad;
    Event<void(HTMLViewer&, const QString&)> DocumentBegin;
    Event<void(HTMLViewer&, const QString&, qint64)> DocumentProgressChanged;
    Event<void(HTMLViewer&, const QString&)> DocumentComplete;
    Event<void(HTMLViewer&, qint64, const QString&)> Error;

    // The Qt view (tests and the platform layer only).
    QWebEngineView* View() const;

private:
    friend class HTMLViewerPage;
    QWebEngineView* view_;
    QWebEngineProfile* profile_;
    HTMLViewerPage* page_;
    int renderer_ = 0;
    QString userAgent_;
};

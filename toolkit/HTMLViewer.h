#pragma once
// The embedded web view: loads URLs, reports how each load goes through its
// events, carries a user agent of its own choosing, serves the Edit menu on
// the page, and evaluates scripts in the page synchronously.

#include "toolkit/Control.h"
#include "toolkit/Event.h"
#include "toolkit/PageWait.h"
#include "toolkit/ScanDeadline.h"

#include <QPointer>
#include <QVariant>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DocumentReader;
class HTMLViewerPage;
class QWebEngineView;
class QWebEngineProfile;

class HTMLViewer : public Control {
public:
    HTMLViewer();
    ~HTMLViewer() override;

    // Starts the navigation to QUrl(url) and returns at once. An address the
    // engine would silently drop raises Error instead, queued like every
    // other event.
    void LoadURL(const QString& url);
    // A text that is not empty is the user agent (HTTP header and
    // navigator.userAgent) of this and every later navigation; an empty text,
    // or one of blanks only, changes nothing. UserAgent() is the agent sent:
    // the last one applied, the engine's own until one is set.
    QString UserAgent() const;
    void SetUserAgent(const QString& agent);
    int Renderer() const { return renderer_; }
    void SetRenderer(int renderer) { renderer_ = renderer; }

    // True once a navigation has committed a document: a page that loaded, a
    // server's page for an HTTP error, or the engine's page for a failed
    // connection. False again when the page's renderer process dies.
    bool HasDocument() const;

    // Runs `script` in the loaded document, in a world of its own that the
    // page's scripts cannot reach and its Content-Security-Policy does not
    // govern, and waits for its value. The script is handed over as a string
    // and evaluated as a whole (indirect eval), so its completion value is the
    // result: numbers, strings, booleans, arrays and plain objects arrive as
    // QVariant, QVariantList and QVariantMap; undefined and null as an invalid
    // QVariant. Nothing (nullopt) when no document is loaded, the page is
    // gone, the script threw, or no answer came in time. Every wait for the
    // page follows the rules of PageWait, and while one runs the view's
    // events are held back and raised afterwards, in order.
    std::optional<QVariant> EvaluateScript(const QString& script);
    // Runs `script` as EvaluateScript does, through the bridge, and takes the
    // text that it wrote to the document's title in the same round trip,
    // keeping it for DocumentTitle(); false when the script did not run.
    bool RunScriptReadingTitle(const QString& script);
    // That text as the last run on this document took it; the engine's own
    // title before any.
    QString DocumentTitle() const;
    // The document's HTML text, empty without an answer.
    QString DocumentHTML();
    // Sees every script that runs through the bridge reading the title, as
    // it is sent.
    void ObserveScripts(std::function<void(const QString&)> observer) { scriptObserver_ = std::move(observer); }

    // How long one wait for the page may last (PageWait::kBound unless set).
    void SetScriptTimeout(std::chrono::milliseconds bound) { wait_.SetBound(bound); }
    // How long a slow page may keep one scan waiting (ScanDeadline::kBudget unless set).
    void SetScanBudget(std::chrono::milliseconds budget) { scanBudget_ = budget; }
    std::chrono::milliseconds ScanBudget() const { return scanBudget_; }

    // What a reading of the document (DocumentReader, a scan) asks of the
    // view. While a reader is set, the document operations that the scans
    // rest on go to it (HTMLViewerExtension), and every wait lets all
    // events through: the reader holds the user's input itself. Gives back
    // the reader set before.
    DocumentReader* SetReader(DocumentReader* reader) { return std::exchange(reader_, reader); }
    DocumentReader* Reader() const { return reader_; }
    using Clock = ScanDeadline::Clock;
    using Answer = PageWait::Answer;
    // Calls a function of the bridge (`call`, a script of our world) and
    // waits for the answer until `until` at the latest. Where the call found
    // no bridge and `install` allows, installs it and calls once more.
    Answer CallBridge(const QString& call, Clock::time_point until, bool install);
    // Hands `script` to the bridge's run function (BridgeRunCall), as
    // CallBridge calls, once the script observer has seen it.
    Answer RunThroughBridge(const QString& script, Clock::time_point until, bool install, bool beginsScan);
    // Keeps `title`, the text a run wrote to the title, for DocumentTitle().
    void KeepTitle(const QString& title) { title_ = title; }
    // Reads the document's HTML text, waiting until `until` at the latest.
    Answer ReadHTML(Clock::time_point until);
    // Lets `time` pass as a wait does; Answered when it lasted.
    PageWait::Outcome Pause(std::chrono::milliseconds time);
    // Ends the wait running, without an answer.
    void Interrupt() { wait_.Interrupt(); }
    // A main-frame navigation has begun and not ended.
    bool Loading() const;
    // LoadURL has started a navigation that the engine has not reported yet;
    // forgotten once it is taken for none.
    bool LoadAsked() const { return loadAsked_; }
    void ForgetLoadAsked() { loadAsked_ = false; }
    // Expires when the view goes.
    std::weak_ptr<void> Alive() const { return alive_; }

    // The view's own handlers of the Edit menu; true when the item was handled,
    // false without a document. Clear erases the selection only, never a
    // character next to a bare caret.
    bool EditClear_Action();
    bool EditCopy_Action();
    bool EditCut_Action();
    bool EditPaste_Action();
    bool EditSelectAll_Action();
    // From what the view already knows of the selection and the focused
    // input, so that opening a menu never waits for the page.
    void EnableMenuItems(MenuItem& bar) override;

    // All events but CancelLoad are raised later, from the event loop, in the
    // order the engine reported them, never inside the engine's own callback
    // and never while a wait for the page runs.
    Event<void(HTMLViewer&)> Open;
    // Raised at once for every main-frame navigation; true stops it. Not
    // raised for a navigation that starts while a wait runs.
    Event<bool(HTMLViewer&, const QString&)> CancelLoad;
    Event<void(HTMLViewer&, const QString&)> DocumentBegin;
    Event<void(HTMLViewer&, const QString&, qint64)> DocumentProgressChanged;
    Event<void(HTMLViewer&, const QString&)> DocumentComplete;
    // A failed load: the engine's error code (an HTTP status of 400 and up
    // when the server refused the page, which the view still shows) and a
    // plain-text message for the user. A load that a newer one replaced, or
    // that CancelLoad stopped, is no failure.
    Event<void(HTMLViewer&, qint64, const QString&)> Error;

    // The Qt view (tests and the platform layer only).
    QWebEngineView* View() const;

private:
    // Passes the page's reports on as the view's events.
    void ConnectPage();
    // A new document or renderer took the old one's place.
    void DocumentReplaced();
    // Tells the document on show that a main-frame navigation has begun
    // away from it.
    void MarkDocumentLeft();
    // Raises an event from the event loop, after those already on their way
    // and once no wait runs.
    void Post(std::function<void()> raise);
    // What a wait lets through: all events while a reader holds the user's
    // input, none of the user's otherwise.
    QEventLoop::ProcessEventsFlags WaitFlags() const;
    // Asks the page through `ask` and waits for the reply, until `until` at
    // the latest. No ask once that has passed, nor without a document.
    Answer Await(const std::function<void(PageWait::Reply)>& ask, Clock::time_point until);
    // Runs `code` as given in the application world.
    Answer RunScript(const QString& code, Clock::time_point until = Clock::time_point::max());
    // Hands `script` to `runner`, a function of the application world, and
    // waits for its answer.
    std::optional<QVariant> CallRunner(QLatin1String runner, const QString& script);
    // The value in a runner's answer; nothing when the script threw, or
    // when no answer came.
    static std::optional<QVariant> RunnerValue(const std::optional<QVariant>& answer);
    void ScheduleDelivery();
    void Deliver();
    // Runs one of the engine's web actions on the document; false without one.
    bool TriggerAction(int action);

    // Both belong to the view, which deletes the page before the profile.
    QPointer<QWebEngineProfile> profile_;
    QPointer<HTMLViewerPage> page_;
    PageWait wait_;
    // Events waiting to be raised, oldest first.
    std::deque<std::function<void()>> held_;
    bool deliveryQueued_ = false;
    int renderer_ = 0;
    // The last non-empty agent applied, as given.
    QString applied_;
    // The title text the last script run took on this document.
    std::optional<QString> title_;
    std::function<void(const QString&)> scriptObserver_;
    // Gone with the view: a wait that outlives it touches nothing of it.
    const std::shared_ptr<void> alive_ = std::make_shared<char>();
    // LoadURL has started a navigation that the engine has not reported yet.
    bool loadAsked_ = false;
    // The reading under way, if any.
    DocumentReader* reader_ = nullptr;
    std::chrono::milliseconds scanBudget_ = ScanDeadline::kBudget;
};

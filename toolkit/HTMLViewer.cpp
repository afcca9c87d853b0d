#include "toolkit/HTMLViewer.h"

#include "toolkit/AddressScreening.h"
#include "toolkit/BridgeWorldScript.h"
#include "toolkit/HTMLViewerPage.h"
#include "toolkit/MenuItem.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
// The engine's code for an address it cannot use.
constexpr qint64 kInvalidAddress = -300;

// `text` as a double-quoted JavaScript string literal, in plain ASCII: every
// other UTF-16 unit is escaped, line terminators and lone surrogates included.
QString JavaScriptStringLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    out += u'"';
    return out;
}

// A call of `function` with `argument` as a string literal.
QString CallOf(QLatin1String function, const QString& argument)
{
    return function + u'(' + JavaScriptStringLiteral(argument) + u')';
}

// The engine's Delete command with a bare caret erases the character before
// it; Clear only ever erases a selection.
const char kDeleteSelection[] = R"JS((function () {
  var s = document.getSelection();
  return !!s && s.type === 'Range' && document.execCommand('delete');
})())JS";
} // namespace

HTMLViewer::HTMLViewer()
    : Control(new HTMLViewerView)
{
    auto* view = static_cast<HTMLViewerView*>(Widget());
    // A profile made without a storage name is off the record: nothing of a
    // page survives the viewer.
    profile_ = new QWebEngineProfile(view);
    // Our script world's part of the bridge, there before the page's scripts.
    QWebEngineScript bridge;
    bridge.setSourceCode(BridgeWorldScript());
    bridge.setWorldId(QWebEngineScript::ApplicationWorld);
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setRunsOnSubFrames(false);
    profile_->scripts()->insert(bridge);
    // The engine adds its GL widget only once the page has started, after
    // the window first shows, and the window's native window would then be
    // made again for GL: the window flickers. A hidden GL widget of our own,
    // there from the start, has it made for GL at once. Never shown, it
    // makes no GL context of its own.
    (new QOpenGLWidget(view))->hide();
    page_ = new HTMLViewerPage(wait_, profile_, view);
    ConnectPage();
    view->Show(page_);
    Post([this] { Open.Raise(*this); });
}

HTMLViewer::~HTMLViewer() = default;

void HTMLViewer::Post(std::function<void()> raise)
{
    if (!page_)
        return;
    held_.push_back(std::move(raise));
    ScheduleDelivery();
}

void HTMLViewer::ScheduleDelivery()
{
    // Queued on the page, so that nothing is raised once the page is gone.
    if (held_.empty() || deliveryQueued_ || !page_)
        return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        page_.data(),
        [this] {
            deliveryQueued_ = false;
            Deliver();
        },
        Qt::QueuedConnection);
}

void HTMLViewer::Deliver()
{
    // A wait that ends schedules the rest; a handler that opens a modal box
    // lets the events after it through that box's loop, still in order.
    while (!held_.empty() && !wait_.Waiting()) {
        const std::function<void()> raise = std::move(held_.front());
        held_.pop_front();
        raise();
    }
}

void HTMLViewer::ConnectPage()
{
    // A navigation the page starts while we wait for one of its answers is
    // not put to CancelLoad, since no handler of ours may run inside the
    // wait: it goes ahead as if no handler had stopped it, and its events
    // follow the wait.
    page_->NavigationRequested.Connect(
        [this](const QUrl& url) { return !wait_.Waiting() && CancelLoad.Raise(*this, url.toString()); });
    page_->NavigationBegun.Connect([this](const QString& url) {
        MarkDocumentLeft();
        Post([this, url] { DocumentBegin.Raise(*this, url); });
    });
    page_->ProgressChanged.Connect([this](const QString& url, qint64 progress) {
        Post([this, url, progress] { DocumentProgressChanged.Raise(*this, url, progress); });
    });
    page_->LoadCompleted.Connect([this](const QString& url) { Post([this, url] { DocumentComplete.Raise(*this, url); }); });
    page_->LoadFailed.Connect([this](qint64 code, const QString& message) {
        Post([this, code, message] { Error.Raise(*this, code, message); });
    });
    page_->DocumentReplaced.Connect([this] { DocumentReplaced(); });
    QObject::connect(page_, &QWebEnginePage::loadingChanged, page_, [this] { loadAsked_ = false; });
}

void HTMLViewer::DocumentReplaced()
{
    wait_.Reset();
    title_.reset();
}

void HTMLViewer::MarkDocumentLeft()
{
    // No answer to wait for: it reaches the document before any later ask.
    page_->runJavaScript(QStringLiteral("window.%1 = true;").arg(QLatin1String(kBridgeLeft)),
                         QWebEngineScript::ApplicationWorld);
}

bool HTMLViewer::Loading() const
{
    return page_ && page_->Loading();
}

void HTMLViewer::LoadURL(const QString& url)
{
    if (!page_)
        return;
    const QUrl address(url);
    if (IsUnusableAddress(address)) {
        const QString message = url.trimmed().isEmpty()
            ? QStringLiteral("There is no address to load.")
            : QStringLiteral("The address cannot be loaded: %1").arg(url);
        Post([this, message] { Error.Raise(*this, kInvalidAddress, message); });
        return;
    }
    loadAsked_ = true;
    // A page known not to answer would hold a new page of its own site
    // behind it, in the same renderer: that renderer goes first.
    if (wait_.Unresponsive() && page_->LoadAfterEndingRenderer(address))
        return;
    page_->Navigate(address, wait_.Bound());
}

QString HTMLViewer::UserAgent() const
{
    if (!applied_.isEmpty())
        return applied_;
    return profile_ ? profile_->httpUserAgent() : QString();
}

void HTMLViewer::SetUserAgent(const QString& agent)
{
    // The engine cannot send an agent of blanks only and would send its own
    // default instead: like the empty text, it changes nothing.
    if (agent.trimmed().isEmpty())
        return;
    // The profile passes it on to its pages for their next navigation.
    applied_ = agent;
    if (profile_)
        profile_->setHttpUserAgent(agent);
}

bool HTMLViewer::HasDocument() const
{
    return page_ && page_->HasDocument();
}

std::optional<QVariant> HTMLViewer::Await(const std::function<void(PageWait::Reply)>& ask)
{
    PageScan* const scan = scan_;
    if (scan && !scan->MayAsk())
        return std::nullopt;
    if (!page_ || !page_->HasDocument()) {
        // The document the scan read went with its renderer.
        if (scan && scan->Reading())
            scan->End(PageScan::Ending::Gone);
        return std::nullopt;
    }

    const std::weak_ptr<void> alive = alive_;
    QElapsedTimer clock;
    clock.start();
    std::optional<QVariant> answer;
    {
        // The window, and this view with it, stays until the wait is over.
        const CloseHold hold(Widget());
        // A scan holds the user's input itself, and lets Escape and the
        // close request through to end it.
        answer = wait_.Ask(*page_, ask, scan ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (alive.expired())
        return std::nullopt;
    if (scan && !scan->Keep(wait_.LastOutcome(), std::chrono::milliseconds(clock.elapsed())))
        answer.reset();
    // What the page reported meanwhile is raised now, in order.
    ScheduleDelivery();
    return answer;
}

std::chrono::milliseconds HTMLViewer::Pause(std::chrono::milliseconds time)
{
    if (!page_)
        return std::chrono::milliseconds(0);
    const std::weak_ptr<void> alive = alive_;
    QElapsedTimer clock;
    clock.start();
    {
        const CloseHold hold(Widget());
        wait_.Pause(*page_, time, scan_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (!alive.expired())
        ScheduleDelivery();
    return std::chrono::milliseconds(clock.elapsed());
}

bool HTMLViewer::AwaitDocument(PageScan& scan)
{
    if (!scan.FirstRead())
        return !scan.CutShort();
    const std::weak_ptr<void> alive = alive_;
    // Whatever a wait did, a view that went meanwhile is touched no more.
    const auto gone = [&alive, &scan] {
        if (alive.expired())
            scan.End(PageScan::Ending::Closed);
        return alive.expired();
    };
    // A load just asked for shows as one only once the engine reports it,
    // moments later. It never reports a move within the same document: one
    // not reported by the time a prompt answer would have come is none.
    QElapsedTimer asked;
    asked.start();
    while (!scan.CutShort() && loadAsked_ && asked.elapsed() < PageScan::kPromptAnswer.count()) {
        Pause(PageScan::kReportPoll);
        if (gone())
            return false;
    }
    loadAsked_ = false;
    // A page at rest is read at once: only a navigation under way costs a look.
    scan.Awaiting(true);
    while (!scan.CutShort() && Loading()) {
        // Until the view has a document, no script has one to run in.
        const std::optional<DocumentState> state = HasDocument() ? AskDocumentState() : std::nullopt;
        if (gone() || scan.TakeDocument(state))
            break;
        const std::chrono::milliseconds paused = Pause(PageScan::kDocumentPoll);
        if (gone())
            break;
        scan.Spend(paused);
    }
    scan.Awaiting(false);
    return !scan.CutShort();
}

std::optional<QVariant> HTMLViewer::RunScript(const QString& code)
{
    return Await([page = page_, &code](const PageWait::Reply& reply) {
        page->runJavaScript(code, QWebEngineScript::ApplicationWorld, reply);
    });
}

std::optional<QVariant> HTMLViewer::CallRunner(QLatin1String runner, const QString& script)
{
    // The script goes in as a string literal, handed to `runner`, which
    // answers [true, value] (even undefined) or [false] for an exception.
    return RunScript(CallOf(runner, script));
}

std::optional<QVariant> HTMLViewer::RunnerValue(const std::optional<QVariant>& answer)
{
    if (!answer || answer->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList pair = answer->toList();
    if (pair.isEmpty() || pair[0].typeId() != QMetaType::Bool || !pair[0].toBool())
        return std::nullopt;
    return pair.value(1);
}

std::optional<QVariant> HTMLViewer::EvaluateScript(const QString& script)
{
    // Indirect eval: the script runs as a whole, in the world's global scope.
    return RunnerValue(CallRunner(QLatin1String("(function (source) {\n"
                                                "  try { return [true, (0, eval)(source)]; }\n"
                                                "  catch (e) { return [false]; }\n"
                                                "})"),
                                  script));
}

bool HTMLViewer::RunScriptReadingTitle(const QString& script)
{
    if (scriptObserver_)
        scriptObserver_(script);
    PageScan* const scan = scan_;
    if (scan && !AwaitDocument(*scan))
        return false;
    const std::optional<QVariant> answer = CallBridge(CallOf(QLatin1String(kBridgeRun), script));
    const std::optional<BridgeRun> run = answer ? ReadBridgeRun(*answer) : std::nullopt;
    if (!run || (scan && !scan->FromItsDocument(run->document, run->ran)) || !run->ran)
        return false;
    title_ = run->title;
    return true;
}

std::optional<QVariant> HTMLViewer::CallBridge(const QString& call)
{
    const std::optional<QVariant> answer = RunScript(call);
    // The bridge answers with a list; anything else comes from a call that
    // found no function of it, and the call itself never ran. So does one
    // that reaches a new document before the engine has put the bridge in.
    if (!answer || answer->typeId() == QMetaType::QVariantList)
        return answer;
    // The document a scan reads has the bridge: this one is another.
    if (scan_ && scan_->Reading()) {
        scan_->End(PageScan::Ending::Gone);
        return std::nullopt;
    }
    return HaveBridge() ? RunScript(call) : answer;
}

bool HTMLViewer::HaveBridge()
{
    // The engine puts the bridge in every new document, moments after it
    // begins, but never in those of a renderer that replaced an ended one.
    const std::optional<QVariant> there = RunScript(
        QStringLiteral("typeof %1 === 'function' || (%2, true)").arg(QLatin1String(kBridgeRun), BridgeWorldScript()));
    return there && there->typeId() == QMetaType::Bool && there->toBool();
}

std::optional<DocumentState> HTMLViewer::AskDocumentState()
{
    const std::optional<QVariant> answer = CallBridge(QLatin1String(kBridgeState) + QStringLiteral("()"));
    return answer ? ReadDocumentState(*answer) : std::nullopt;
}

bool HTMLViewer::OnScansDocument(PageScan& scan)
{
    const std::optional<DocumentState> state = AskDocumentState();
    if (scan.CutShort())
        return false;
    if (!state)
        return !scan.Reading();
    return scan.FromItsDocument(state->document, true);
}

QString HTMLViewer::DocumentTitle() const
{
    if (title_)
        return *title_;
    return page_ ? page_->title() : QString();
}

QString HTMLViewer::DocumentHTML()
{
    PageScan* const scan = scan_;
    if (scan && !AwaitDocument(*scan))
        return QString();
    // A document still being parsed has no HTML text yet that is its own.
    if (scan && scan->Unfinished()) {
        scan->End(PageScan::Ending::Unfinished);
        return QString();
    }
    // The HTML text says nothing of the document it came from: for a scan,
    // the scan's document answers before and after it. A document that went
    // never comes back, so the text is of that one.
    if (scan && !scan->Reading())
        OnScansDocument(*scan);
    const std::optional<QVariant> html = Await([page = page_](const PageWait::Reply& reply) {
        page->toHtml(reply);
    });
    if (!html || (scan && !OnScansDocument(*scan)))
        return QString();
    return html->toString();
}

bool HTMLViewer::EditClear_Action()
{
    if (!HasDocument())
        return false;
    const std::optional<QVariant> done = RunScript(QString::fromUtf8(kDeleteSelection));
    return done && done->typeId() == QMetaType::Bool;
}

// Cut, copy and paste go through the engine's own actions, as from the
// keyboard: pages get no clipboard access from us.
bool HTMLViewer::EditCopy_Action() { return TriggerAction(QWebEnginePage::Copy); }
bool HTMLViewer::EditCut_Action() { return TriggerAction(QWebEnginePage::Cut); }
bool HTMLViewer::EditPaste_Action() { return TriggerAction(QWebEnginePage::Paste); }
bool HTMLViewer::EditSelectAll_Action() { return TriggerAction(QWebEnginePage::SelectAll); }

bool HTMLViewer::TriggerAction(int action)
{
    if (!HasDocument())
        return false;
    page_->triggerAction(static_cast<QWebEnginePage::WebAction>(action));
    return true;
}

void HTMLViewer::EnableMenuItems(MenuItem& bar)
{
    const QString cut = QStringLiteral("EditCut");
    const QString copy = QStringLiteral("EditCopy");
    const QString clear = QStringLiteral("EditClear");
    const QString paste = QStringLiteral("EditPaste");
    const QString selectAll = QStringLiteral("EditSelectAll");
    if (!HasDocument()) {
        for (const QString& name : {cut, copy, clear, paste, selectAll})
            EnableMenuItem(bar, name, false);
        return;
    }
    // The engine keeps the page's selection on our side, and the focused
    // input's state as the input method sees it: editable text, and text
    // hidden from view (a password). Copying needs a selection outside a
    // password field; cutting and clearing also need it to be editable.
    QWidget* input = View()->focusProxy() ? View()->focusProxy() : View();
    const bool selected = page_->hasSelection();
    const bool editable = input->inputMethodQuery(Qt::ImEnabled).toBool();
    const auto hints = Qt::InputMethodHints(input->inputMethodQuery(Qt::ImHints).toInt());
    const bool secret = editable && hints.testFlag(Qt::ImhHiddenText);
    EnableMenuItem(bar, selectAll, true);
    EnableMenuItem(bar, copy, selected && !secret);
    EnableMenuItem(bar, cut, selected && !secret && editable);
    EnableMenuItem(bar, clear, selected && editable);
    // Paste: the caret sits in editable text and the clipboard holds text.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    EnableMenuItem(bar, paste, editable && clip && clip->hasText());
}

QWebEngineView* HTMLViewer::View() const
{
    return static_cast<QWebEngineView*>(Widget());
}

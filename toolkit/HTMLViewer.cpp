#include "toolkit/HTMLViewer.h"

#include "toolkit/AddressScreening.h"
#include "toolkit/BridgeWorldScript.h"
#include "toolkit/CloseHold.h"
#include "toolkit/HTMLViewerPage.h"
#include "toolkit/MenuItem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QOpenGLWidget>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
// The engine's code for an address it cannot use.
constexpr qint64 kInvalidAddress = -300;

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

QEventLoop::ProcessEventsFlags HTMLViewer::WaitFlags() const
{
    // A reader lets Escape and the close request through to end it.
    return reader_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

HTMLViewer::Answer HTMLViewer::Await(const std::function<void(PageWait::Reply)>& ask, Clock::time_point until)
{
    if (!page_ || !page_->HasDocument())
        return {std::nullopt, PageWait::Outcome::Gone};
    std::chrono::milliseconds within = wait_.Bound();
    if (until != Clock::time_point::max()) {
        const Clock::time_point now = Clock::now();
        if (now >= until)
            return {std::nullopt, PageWait::Outcome::Unanswered};
        within = std::min(within, std::chrono::ceil<std::chrono::milliseconds>(until - now));
    }
    const std::weak_ptr<void> alive = alive_;
    Answer answer;
    {
        // The window, and this view with it, stays until the wait is over.
        const CloseHold hold(Widget());
        answer.value = wait_.Ask(*page_, ask, WaitFlags(), within);
    }
    if (alive.expired())
        return {std::nullopt, PageWait::Outcome::Gone};
    answer.outcome = wait_.LastOutcome();
    // What the page reported meanwhile is raised now, in order.
    ScheduleDelivery();
    return answer;
}

PageWait::Outcome HTMLViewer::Pause(std::chrono::milliseconds time)
{
    if (!page_)
        return PageWait::Outcome::Gone;
    const std::weak_ptr<void> alive = alive_;
    PageWait::Outcome outcome = PageWait::Outcome::Answered;
    {
        const CloseHold hold(Widget());
        outcome = wait_.Pause(*page_, time, WaitFlags());
    }
    if (alive.expired())
        return PageWait::Outcome::Gone;
    ScheduleDelivery();
    return outcome;
}

HTMLViewer::Answer HTMLViewer::RunScript(const QString& code, Clock::time_point until)
{
    return Await([page = page_, &code](const PageWait::Reply& reply) {
        page->runJavaScript(code, QWebEngineScript::ApplicationWorld, reply);
    }, until);
}

std::optional<QVariant> HTMLViewer::CallRunner(QLatin1String runner, const QString& script)
{
    // The script goes in as a string literal, handed to `runner`, which
    // answers [true, value] (even undefined) or [false] for an exception.
    return RunScript(CallOf(runner, script)).value;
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
    const Answer answer = RunThroughBridge(script, Clock::time_point::max(), true, false);
    const std::optional<BridgeRun> run = answer.value ? ReadBridgeRun(*answer.value) : std::nullopt;
    if (!run || !run->ran)
        return false;
    title_ = run->title;
    return true;
}

HTMLViewer::Answer HTMLViewer::RunThroughBridge(const QString& script, Clock::time_point until, bool install,
                                                bool beginsScan)
{
    if (scriptObserver_)
        scriptObserver_(script);
    return CallBridge(BridgeRunCall(script, beginsScan), until, install);
}

HTMLViewer::Answer HTMLViewer::CallBridge(const QString& call, Clock::time_point until, bool install)
{
    const Answer answer = RunScript(call, until);
    // The bridge answers with a list; anything else comes from a call that
    // found no function of it, and the call itself never ran. So does one
    // that reaches a new document before the engine has put the bridge in.
    if (!answer.value || answer.value->typeId() == QMetaType::QVariantList || !install)
        return answer;
    // The engine puts the bridge in every new document, moments after it
    // begins, but never in those of a renderer that replaced an ended one.
    const Answer there = RunScript(BridgeInstallation(), until);
    if (!there.value)
        return there;
    return there.value->typeId() == QMetaType::Bool && there.value->toBool() ? RunScript(call, until) : answer;
}

HTMLViewer::Answer HTMLViewer::ReadHTML(Clock::time_point until)
{
    return Await([page = page_](const PageWait::Reply& reply) { page->toHtml(reply); }, until);
}

QString HTMLViewer::DocumentTitle() const
{
    if (title_)
        return *title_;
    return page_ ? page_->title() : QString();
}

QString HTMLViewer::DocumentHTML()
{
    const Answer html = ReadHTML(Clock::time_point::max());
    return html.value ? html.value->toString() : QString();
}

bool HTMLViewer::EditClear_Action()
{
    if (!HasDocument())
        return false;
    const std::optional<QVariant> done = RunScript(QString::fromUtf8(kDeleteSelection)).value;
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

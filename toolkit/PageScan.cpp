#include "toolkit/PageScan.h"

#include "toolkit/BridgeWorldScript.h"
#include "toolkit/HTMLViewer.h"
#include "toolkit/PutOffQueue.h"

#include <QApplication>

#include <utility>

using Clock = ScanDeadline::Clock;

PageScan::PageScan(HTMLViewer& view)
    : view_(view)
    , viewAlive_(view.Alive())
    , outer_(view.SetReader(this))
    , close_(view.Widget())
    , input_([this] { End(Ending::Stopped); })
    , deadline_(view.ScanBudget())
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (DeferredClose* close = close_.Close()) {
        closeRequest_ = QObject::connect(close, &DeferredClose::closeHeld, [this] { End(Ending::Closed); });
        if (close->Pending())
            End(Ending::Closed);
    }
}

PageScan::~PageScan()
{
    QObject::disconnect(closeRequest_);
    if (!viewAlive_.expired())
        view_.SetReader(outer_);
    QApplication::restoreOverrideCursor();
    // Nothing typed into a window that is closing matters any more.
    HeldInput held = input_.Take();
    if (ending_ == Ending::Closed)
        return;
    // The rest is handed on from the event loop, once the code that ran the
    // scan has returned: never from here, where that code still runs.
    if (PutOffQueue* queue = PutOffQueue::Of(close_.Window())) {
        queue->HandOn(std::move(held));
    } else if (!held.Empty()) {
        QMetaObject::invokeMethod(
            qApp,
            [input = std::make_shared<HeldInput>(std::move(held))] {
                while (!input->Empty())
                    input->HandOnNext();
            },
            Qt::QueuedConnection);
    }
}

void PageScan::End(Ending why)
{
    if (ending_ != Ending::None && why != Ending::Closed)
        return;
    ending_ = why;
    if (!viewAlive_.expired())
        view_.Interrupt();
}

bool PageScan::ViewGone()
{
    if (!viewAlive_.expired())
        return false;
    End(Ending::Closed);
    return true;
}

PageScan::Ending PageScan::Ended() const
{
    if (ending_ == Ending::None && unfinished_)
        return Ending::Unfinished;
    return ending_;
}

PageScan::Ending PageScan::OutOfTime() const
{
    return unfinished_ || awaiting_ ? Ending::Unfinished : Ending::Unanswered;
}

bool PageScan::RunReadingTitle(const QString& script)
{
    if (!AwaitDocument())
        return false;
    // The scan's first run starts the count of what changes under it.
    const std::optional<QVariant> answer = AskBridge([&](Clock::time_point until, bool install) {
        return view_.RunThroughBridge(script, until, install, !counting_);
    });
    const std::optional<BridgeRun> run = answer ? ReadBridgeRun(*answer) : std::nullopt;
    if (!run)
        return false;
    counting_ = true;
    if (!FromItsDocument(run->document, run->ran, run->changes))
        return false;
    view_.KeepTitle(run->title);
    return true;
}

QString PageScan::HTML()
{
    if (!AwaitDocument())
        return QString();
    // A document still being parsed has no HTML text yet that is its own.
    if (unfinished_) {
        End(Ending::Unfinished);
        return QString();
    }
    // The HTML text says nothing of the document it came from: the scan's
    // document answers before and after it. A document that went never
    // comes back, so the text is of that one.
    if (!Reading())
        OnItsDocument();
    const std::optional<QVariant> html = Ask([this](Clock::time_point until) { return view_.ReadHTML(until); });
    if (!html || !OnItsDocument())
        return QString();
    return html->toString();
}

bool PageScan::AwaitDocument()
{
    if (std::exchange(begun_, true))
        return !CutShort();
    // A load just asked for shows as one only once the engine reports it,
    // moments later. It never reports a move within the same document: one
    // not reported by the time a prompt answer would have come is none.
    const Clock::time_point reported = Clock::now() + ScanDeadline::kPromptAnswer;
    while (!CutShort() && view_.LoadAsked() && Clock::now() < reported && !deadline_.Passed()) {
        view_.Pause(deadline_.WaitAtMost(kReportPoll));
        if (ViewGone())
            return false;
    }
    view_.ForgetLoadAsked();
    // A page at rest is read at once: only a navigation under way costs a look.
    awaiting_ = true;
    std::optional<DocumentState> state;
    while (!CutShort() && view_.Loading()) {
        if (deadline_.Passed()) {
            ReadWhatThereIs(state);
            break;
        }
        // Until the view has a document, no script has one to run in.
        state = view_.HasDocument() ? AskDocumentState() : std::nullopt;
        // A document that the navigation has not left behind is its new one.
        if (!CutShort() && state && !state->left && state->parsed) {
            document_ = state->document;
            break;
        }
        if (!CutShort())
            view_.Pause(deadline_.WaitAtMost(kDocumentPoll));
        if (ViewGone())
            return false;
    }
    awaiting_ = false;
    if (!unfinished_)
        deadline_.Reading();
    return !CutShort();
}

void PageScan::ReadWhatThereIs(const std::optional<DocumentState>& state)
{
    if (!state || state->left) {
        End(Ending::Unfinished);
        return;
    }
    // Read as long as it answers at once, and the user told it had not
    // finished loading.
    document_ = state->document;
    unfinished_ = true;
    deadline_.PromptOnly();
}

std::optional<QVariant> PageScan::Ask(const std::function<PageWait::Answer(Clock::time_point)>& ask)
{
    if (!MayAsk())
        return std::nullopt;
    if (!view_.HasDocument()) {
        // The document the scan read went with its renderer.
        if (Reading())
            End(Ending::Gone);
        return std::nullopt;
    }
    const PageWait::Answer answer = ask(deadline_.At());
    if (ViewGone() || !Keep(answer.outcome))
        return std::nullopt;
    return answer.value;
}

std::optional<QVariant> PageScan::AskBridge(const std::function<PageWait::Answer(Clock::time_point, bool)>& ask)
{
    // The document a scan reads has the bridge: one without it is another.
    const bool reading = Reading();
    const std::optional<QVariant> answer = Ask([&](Clock::time_point until) { return ask(until, !reading); });
    if (answer && reading && answer->typeId() != QMetaType::QVariantList) {
        End(Ending::Gone);
        return std::nullopt;
    }
    return answer;
}

std::optional<DocumentState> PageScan::AskDocumentState()
{
    const std::optional<QVariant> answer = AskBridge([this](Clock::time_point until, bool install) {
        return view_.CallBridge(BridgeStateCall(), until, install);
    });
    return answer ? ReadDocumentState(*answer) : std::nullopt;
}

bool PageScan::OnItsDocument()
{
    const std::optional<DocumentState> state = AskDocumentState();
    if (CutShort())
        return false;
    if (!state)
        return !Reading();
    return FromItsDocument(state->document, true, 0);
}

bool PageScan::MayAsk()
{
    if (!CutShort() && !awaiting_ && deadline_.Passed())
        End(OutOfTime());
    return !CutShort();
}

bool PageScan::Keep(PageWait::Outcome outcome)
{
    switch (outcome) {
    case PageWait::Outcome::Answered:
        deadline_.Answered();
        return true;
    case PageWait::Outcome::Gone:
        End(Ending::Gone);
        return false;
    case PageWait::Outcome::Interrupted:
        return false; // ended already
    case PageWait::Outcome::Unanswered:
    case PageWait::Outcome::Busy:
        End(deadline_.Passed() ? OutOfTime() : Ending::Unanswered);
        return false;
    }
    return false;
}

bool PageScan::FromItsDocument(const QString& document, bool ran, qint64 changes)
{
    if (document_.isEmpty()) {
        document_ = document;
    } else if (document != document_) {
        End(Ending::Gone);
        return false;
    }
    // The answer is of the new state, and all kept before it of the old one.
    // A document still being parsed may change as it arrives: that ends the
    // scan as its deadline would.
    if (changes > 0) {
        End(unfinished_ ? Ending::Unfinished : Ending::Changed);
        return false;
    }
    if (!ran) {
        if (kept_)
            End(Ending::Changed);
        return false;
    }
    kept_ = true;
    return true;
}

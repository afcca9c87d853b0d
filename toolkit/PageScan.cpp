#include "toolkit/PageScan.h"

#include "toolkit/BridgeWorldScript.h"
#include "toolkit/HTMLViewer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <utility>

PageScan::PageScan(HTMLViewer& view)
    : view_(view)
    , viewAlive_(view.alive_)
    , outer_(view.scan_)
    , close_(view.Widget())
    , input_([this] { End(Ending::Stopped); })
{
    view.scan_ = this;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (auto* frame = qobject_cast<WindowFrame*>(view.Widget()->window())) {
        closeRequest_ = QObject::connect(frame, &WindowFrame::closeHeld, [this] { End(Ending::Closed); });
        if (frame->ClosePending())
            End(Ending::Closed);
    }
}

PageScan::~PageScan()
{
    QObject::disconnect(closeRequest_);
    if (!viewAlive_.expired())
        view_.scan_ = outer_;
    QApplication::restoreOverrideCursor();
    // Nothing typed into a window that is closing matters any more.
    if (ending_ == Ending::Closed)
        input_.Discard();
    else
        input_.Release();
}

void PageScan::End(Ending why)
{
    if (ending_ != Ending::None && why != Ending::Closed)
        return;
    ending_ = why;
    if (!viewAlive_.expired())
        view_.wait_.Interrupt();
}

PageScan::Ending PageScan::Ended() const
{
    if (ending_ == Ending::None && unfinished_)
        return Ending::Unfinished;
    return ending_;
}

bool PageScan::MayAsk()
{
    if (!CutShort() && !awaiting_ && slow_ > view_.scanBudget_)
        End(unfinished_ ? Ending::Unfinished : Ending::Unanswered);
    return !CutShort();
}

bool PageScan::Keep(PageWait::Outcome outcome, std::chrono::milliseconds waited)
{
    switch (outcome) {
    case PageWait::Outcome::Answered:
        if (waited > kPromptAnswer)
            slow_ += waited - kPromptAnswer;
        return true;
    case PageWait::Outcome::Gone:
        End(Ending::Gone);
        return false;
    case PageWait::Outcome::Interrupted:
        return false; // ended already
    case PageWait::Outcome::Unanswered:
    case PageWait::Outcome::Busy:
        End(Ending::Unanswered);
        return false;
    }
    return false;
}

bool PageScan::AwaitDocument()
{
    if (std::exchange(awaited_, true))
        return !CutShort();
    // A load just asked for shows as one only once the engine reports it,
    // moments later. It never reports a move within the same document: one
    // not reported by the time a prompt answer would have come is none.
    QElapsedTimer asked;
    asked.start();
    while (!CutShort() && view_.loadAsked_ && asked.elapsed() < kPromptAnswer.count())
        Pause(kReportPoll);
    if (!CutShort())
        view_.loadAsked_ = false;
    // A page at rest is read at once: only a navigation under way costs a look.
    awaiting_ = true;
    while (!CutShort() && view_.Loading() && !LookForDocument())
        slow_ += Pause(kDocumentPoll);
    awaiting_ = false;
    return !CutShort();
}

bool PageScan::LookForDocument()
{
    // Until the view has a document, no script has one to run in.
    std::optional<DocumentState> state;
    if (view_.HasDocument())
        state = view_.AskDocumentState();
    if (viewAlive_.expired())
        End(Ending::Closed);
    if (CutShort())
        return true;
    // A document that the navigation has not left behind is its new one.
    const bool arrived = state && !state->left;
    if (arrived && state->parsed) {
        document_ = state->document;
        return true;
    }
    if (slow_ <= view_.scanBudget_)
        return false;
    if (!arrived) {
        End(Ending::Unfinished);
        return true;
    }
    // The budget is spent: what there is of the document is read, as long
    // as it answers at once, and the user told it had not finished loading.
    document_ = state->document;
    unfinished_ = true;
    slow_ = view_.scanBudget_;
    return true;
}

std::chrono::milliseconds PageScan::Pause(std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    view_.Pause(time);
    if (viewAlive_.expired())
        End(Ending::Closed);
    return std::chrono::milliseconds(clock.elapsed());
}

bool PageScan::FromItsDocument(const QString& document, bool ran)
{
    if (document_.isEmpty()) {
        document_ = document;
    } else if (document != document_) {
        End(Ending::Gone);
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

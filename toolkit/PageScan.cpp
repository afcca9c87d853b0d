#include "toolkit/PageScan.h"

#include "toolkit/BridgeWorldScript.h"
#include "toolkit/HTMLViewer.h"
#include "toolkit/PutOffQueue.h"

#include <QApplication>

PageScan::PageScan(HTMLViewer& view)
    : view_(view)
    , viewAlive_(view.alive_)
    , outer_(view.scan_)
    , close_(view.Widget())
    , input_([this] { End(Ending::Stopped); })
{
    view.scan_ = this;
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
        view_.scan_ = outer_;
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

bool PageScan::TakeDocument(const std::optional<DocumentState>& state)
{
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

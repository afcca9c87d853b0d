#include "toolkit/PageScan.h"

#include "toolkit/HTMLViewer.h"

#include <QApplication>

PageScan::PageScan(HTMLViewer& view)
    : view_(view)
    , viewAlive_(view.alive_)
    , outer_(view.scan_)
    , close_(view.Widget())
    , input_([this] { End(Ending::Stopped); })
    , document_(view.documents_)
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
    HeldInput held = input_.Take();
    if (ending_ == Ending::Closed)
        return;
    // The rest is handed on from the event loop, once the code that ran the
    // scan has returned: never from here, where that code still runs.
    if (WindowFrame* frame = close_.Frame()) {
        frame->HandOn(std::move(held));
    } else if (!held.Empty()) {
        QMetaObject::invokeMethod(
            qApp, [input = std::make_shared<HeldInput>(std::move(held))] { input->HandOn(); }, Qt::QueuedConnection);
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

bool PageScan::MayAsk()
{
    if (!CutShort() && view_.documents_ != document_)
        End(Ending::Gone);
    if (!CutShort() && slow_ > view_.scanBudget_)
        End(Ending::Unanswered);
    return !CutShort();
}

bool PageScan::Keep(PageWait::Outcome outcome, std::chrono::milliseconds waited, bool sameDocument)
{
    if (!sameDocument) {
        // The answer may come from the next document already.
        End(Ending::Gone);
        return false;
    }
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

#include "toolkit/PutOffQueue.h"

#include "toolkit/CloseHold.h"
#include "toolkit/WindowPart.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {
// What is on top, and takes the input that comes: an open menu, a modal
// dialog, the window with the focus.
struct OnTop {
    QWidget* popup;
    QWidget* modal;
    QWindow* focus;

    static OnTop Now()
    {
        return {QApplication::activePopupWidget(), QApplication::activeModalWidget(), QGuiApplication::focusWindow()};
    }
    bool operator==(const OnTop&) const = default;
};
} // namespace

PutOffQueue::PutOffQueue(QWidget& window, DeferredClose& close)
    : QObject(&window)
    , close_(close)
{
    // Nothing put off is meant for a window that is going.
    connect(&close, &DeferredClose::closeHeld, this, &PutOffQueue::Drop);
    connect(&close, &DeferredClose::released, this, [this] {
        if ((HasInput() && !close_.HoldsInputBack()) || (!work_.empty() && !close_.Held()))
            Schedule();
    });
}

PutOffQueue::~PutOffQueue() = default;

PutOffQueue* PutOffQueue::Of(QWidget* widget)
{
    return WindowPart<PutOffQueue>(widget);
}

void PutOffQueue::PutOff(std::function<void()> work)
{
    if (close_.Closing())
        return;
    work_.push_back(std::move(work));
    Schedule();
}

void PutOffQueue::HandOn(HeldInput input)
{
    if (close_.Closing() || input.Empty())
        return;
    // From now on, what the user does waits behind it.
    if (!holding_)
        holding_.emplace();
    holding_->Held().Append(std::move(input));
    Schedule();
}

void PutOffQueue::Settle(QWidget* aim, std::function<void()> settle)
{
    if (close_.Closing())
        return;
    settles_.push_back({aim, std::move(settle)});
    Schedule();
}

bool PutOffQueue::HasInput() const
{
    return holding_ || !settles_.empty();
}

void PutOffQueue::Schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &PutOffQueue::Step, Qt::QueuedConnection);
}

void PutOffQueue::Step()
{
    scheduled_ = false;
    ++steps_;
    if (close_.Closing()) {
        Drop();
        holding_.reset();
        return;
    }
    const QPointer<PutOffQueue> alive(this);
    if (HasInput()) {
        // Nothing goes in while a scan or a wait for the page runs; once it
        // is over, `released` brings this back.
        if (close_.HoldsInputBack())
            return;
        if (HandOnStep()) {
            if (alive)
                Schedule();
            return;
        }
    }
    // Work that spins a loop of its own (a context menu) does not run the
    // rest inside it: the queue goes on once it is back.
    if (close_.Held() || working_ || work_.empty())
        return;
    const std::function<void()> work = std::move(work_.front());
    work_.pop_front();
    working_ = true;
    work();
    if (!alive)
        return;
    working_ = false;
    Schedule();
}

bool PutOffQueue::HandOnStep()
{
    if (RunDueSettle())
        return true;
    if (!holding_ || holding_->Held().Empty()) {
        // All handed on: the user's input reaches the window at once again.
        holding_.reset();
        return false;
    }
    // As Qt takes a burst of input from the window system, the events go in
    // one after another, until one changes what is on top (opens or closes
    // a menu or a dialog), something holds the input back, or a settle is
    // due: then the event loop turns first. The next step is asked for
    // before the first event goes, so that a dialog's loop that it opens
    // takes what follows inside it.
    Schedule();
    const QPointer<PutOffQueue> alive(this);
    const quint64 step = steps_;
    const OnTop before = OnTop::Now();
    ++handingOn_;
    for (;;) {
        holding_->Held().HandOnNext();
        if (!alive)
            return true;
        if (steps_ != step || close_.Closing() || close_.HoldsInputBack() || holding_->Held().Empty()
            || !(OnTop::Now() == before) || DueSettle() != settles_.end())
            break;
    }
    --handingOn_;
    return true;
}

std::vector<PutOffQueue::Settling>::iterator PutOffQueue::DueSettle()
{
    if (settles_.empty())
        return settles_.end();
    const bool left = holding_ && !holding_->Held().Empty();
    QWidget* const next = left ? holding_->Held().NextAim() : nullptr;
    return std::find_if(settles_.begin(), settles_.end(), [left, next](const Settling& s) {
        return !s.aim || !left || (next && next != s.aim && !s.aim->isAncestorOf(next));
    });
}

bool PutOffQueue::RunDueSettle()
{
    const auto due = DueSettle();
    if (due == settles_.end())
        return false;
    const QPointer<QWidget> aim = due->aim;
    const std::function<void()> settle = std::move(due->settle);
    settles_.erase(due);
    if (aim)
        settle();
    return true;
}

void PutOffQueue::Drop()
{
    // Input flows again at once, to whatever box is still up; the hold
    // itself goes at the next step, not from inside the event that asked
    // for the close.
    if (holding_)
        (void)holding_->Take();
    settles_.clear();
    work_.clear();
}

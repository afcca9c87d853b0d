#include "toolkit/PutOffQueue.h"

#include "toolkit/CloseHold.h"
#include "toolkit/WindowPart.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

PutOffQueue::PutOffQueue(QWidget& window, DeferredClose& close)
    : QObject(&window)
    , close_(close)
{
    // Nothing put off is meant for a window that is going.
    connect(&close, &DeferredClose::closeHeld, this, [this] { work_.clear(); });
    connect(&close, &DeferredClose::released, this, [this] {
        if (!close_.Held() && !work_.empty())
            Schedule();
    });
}

PutOffQueue* PutOffQueue::Of(QWidget* widget)
{
    return WindowPart<PutOffQueue>(widget);
}

void PutOffQueue::PutOff(std::function<void()> work)
{
    if (close_.Closing())
        return;
    work_.push_back(std::move(work));
    if (!close_.Held())
        Schedule();
}

void PutOffQueue::HandOn(HeldInput input)
{
    if (input.Empty())
        return;
    PutOff([this, held = std::make_shared<HeldInput>(std::move(input))] {
        const QPointer<PutOffQueue> alive(this);
        ++handingOn_;
        // An event may close the window: what came after it is for no one.
        held->HandOn([alive] { return !alive || alive->close_.Closing(); });
        if (alive)
            --handingOn_;
    });
}

void PutOffQueue::Schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // From the event loop: the code that held the window is still on its way out.
    QMetaObject::invokeMethod(this, &PutOffQueue::Run, Qt::QueuedConnection);
}

void PutOffQueue::Run()
{
    scheduled_ = false;
    // Work that spins a loop of its own (a context menu) does not run the
    // rest inside it: this loop goes on once it is back.
    if (running_)
        return;
    const QPointer<PutOffQueue> alive(this);
    running_ = true;
    while (alive && !close_.Held() && !close_.Closing() && !work_.empty()) {
        const std::function<void()> work = std::move(work_.front());
        work_.pop_front();
        work();
    }
    if (alive)
        running_ = false;
}

/*
 * Holds count up on the DeferredClose of a widget's window: each CloseHold adds one while it
 * lives, the event filter turns a Close away while any hold remains and remembers it, and the
 * Release of the last hold asks the window to close again from the event loop.
 */
#include "toolkit/CloseHold.h"

#include "toolkit/WindowPart.h"

#include <QCloseEvent>
#include <QWidget>

DeferredClose::DeferredClose(QWidget& window)
    : QObject(&window)
{
    window.installEventFilter(this);
}

DeferredClose* DeferredClose::Of(QWidget* widget)
{
    return WindowPart<DeferredClose>(widget);
}

QWidget* DeferredClose::Window() const
{
    return static_cast<QWidget*>(parent());
}

bool DeferredClose::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || watched != parent())
        return false;
    if (holds_ > 0) {
        event->ignore();
        // closeHeld fires once per held close, not again for each repeated request.
        if (!pending_) {
            pending_ = true;
            emit closeHeld();
        }
        return true;
    }
    pending_ = false;
    closed_ = true;
    return false;
}

void DeferredClose::Release()
{
    --holds_;
    emit released();
    // closeQueued_ keeps several Releases from queueing more than one close.
    if (holds_ > 0 || !pending_ || closeQueued_)
        return;
    closeQueued_ = true;
    // From the event loop: the code that held the window is still on its way out.
    QMetaObject::invokeMethod(this, [this] {
        closeQueued_ = false;
        if (holds_ == 0 && pending_)
            Window()->close();
    }, Qt::QueuedConnection);
}

CloseHold::CloseHold(QWidget* widget, HandOn handOn)
    : close_(DeferredClose::Of(widget))
    , goesOn_(handOn == HandOn::GoesOn)
{
    if (!close_)
        return;
    ++close_->holds_;
    if (goesOn_)
        ++close_->goesOn_;
}

CloseHold::~CloseHold()
{
    if (!close_)
        return;
    if (goesOn_)
        --close_->goesOn_;
    close_->Release();
}

QWidget* CloseHold::Window() const
{
    return close_ ? close_->Window() : nullptr;
}

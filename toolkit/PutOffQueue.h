#pragma once
// What a window puts off until the code that holds it (CloseHold) is done:
// the input held during a scan, and work such as a box that must come after
// that input. Both are carried out from the event loop, never from inside
// the code that held the window, and are dropped once a close is asked for.

#include "toolkit/InputHold.h"

#include <QObject>

#include <deque>
#include <functional>

class DeferredClose;
class QWidget;

class PutOffQueue : public QObject {
    Q_OBJECT
public:
    // The queue of `window`, whose child it becomes; `close` is that
    // window's deferred close.
    PutOffQueue(QWidget& window, DeferredClose& close);

    // The queue of the window that `widget` is in, or is; null when none.
    static PutOffQueue* Of(QWidget* widget);

    // Runs `work` from the event loop once no code holds the window, after
    // the work put off before it.
    void PutOff(std::function<void()> work);
    // Puts off handing `input` on, event by event, until the window is closing.
    void HandOn(HeldInput input);
    // True while held input is being handed on.
    bool HandingOn() const { return handingOn_ > 0; }

private:
    void Schedule();
    void Run();

    DeferredClose& close_;
    std::deque<std::function<void()>> work_;
    bool scheduled_ = false;
    bool running_ = false;
    int handingOn_ = 0;
};

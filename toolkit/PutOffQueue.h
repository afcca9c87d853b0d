#pragma once
// What a window puts off until the code that holds it (CloseHold) is done:
// the input held during a scan, and work such as a box that must come after
// that input. Both go on from the event loop, never from inside the code
// that held the window, and are dropped once a close is asked for.
//
// Held input comes first, each event routed as the window system would
// route it then. The events go in bursts, as Qt takes input from the window
// system, and the event loop turns whenever one opens or closes a menu or a
// dialog: the menu is up, the dialog shown, before the next event comes.
// What the user does while it is handed on is held too and follows it, in
// order. A scan or a wait for the page stops the hand-on until it is over; a
// box of ours does not: its loop takes what follows.
// Work waits until no input is left and nothing holds the window.

#include "toolkit/InputHold.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class DeferredClose;
class QWidget;

class PutOffQueue : public QObject {
    Q_OBJECT
public:
    // The queue of `window`, whose child it becomes; `close` is that
    // window's deferred close.
    PutOffQueue(QWidget& window, DeferredClose& close);
    ~PutOffQueue() override;

    // The queue of the window that `widget` is in, or is; null when none.
    static PutOffQueue* Of(QWidget* widget);

    // Runs `work` once the input held before it is handed on and nothing
    // holds the window, after the work put off before it.
    void PutOff(std::function<void()> work);
    // Hands `input` on after the input already waiting.
    void HandOn(HeldInput input);
    // True while an event of the held input is being handed on.
    bool HandingOn() const { return handingOn_ > 0; }
    // Runs `settle` once the held input aimed at `aim` is through: before an
    // event aimed elsewhere is handed on, or once no held input is left.
    // Dropped when `aim` goes first, or a close is asked for.
    void Settle(QWidget* aim, std::function<void()> settle);

private:
    struct Settling {
        QPointer<QWidget> aim;
        std::function<void()> settle;
    };

    // Held input or a settle waits.
    bool HasInput() const;
    void Schedule();
    void Step();
    // Hands on the next held events, or runs a settle that is due; false
    // when there is none of either.
    bool HandOnStep();
    // The first settle that is due before the next held event; end() when none.
    std::vector<Settling>::iterator DueSettle();
    bool RunDueSettle();
    void Drop();

    DeferredClose& close_;
    // Holds what the user does while held input waits, after it.
    std::optional<InputHold> holding_;
    std::vector<Settling> settles_;
    std::deque<std::function<void()>> work_;
    // Steps begun so far: one that begins inside an event's delivery runs
    // in a loop that the event opened.
    quint64 steps_ = 0;
    bool scheduled_ = false;
    bool working_ = false;
    int handingOn_ = 0;
};

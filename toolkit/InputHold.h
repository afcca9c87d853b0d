#pragma once
// Holds the user's input back at the window system's door, before Qt has
// routed any of it: keys, clicks, wheel turns, pointer moves, touches, and
// the pointer entering and leaving a window are kept in the order they came.
// Escape is the exception: it is kept by no one, and reported at once.
// What was held is handed on later (HeldInput), event by event, each one
// routed as the window system would route it at that moment: a menu that an
// earlier event opened takes the clicks and keys that follow, a modal dialog
// takes the keys, and what lands on a window that a dialog blocks is dropped,
// as the dialog would drop it.

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QWidget;
class QWindow;
struct HeldEvent;

// Input that was held back, in the order it came.
class HeldInput {
public:
    HeldInput();
    ~HeldInput();
    HeldInput(HeldInput&&) noexcept;
    HeldInput& operator=(HeldInput&&) noexcept;

    bool Empty() const { return events_.empty(); }
    // Puts what `later` holds after what this holds.
    void Append(HeldInput&& later);

    // The widget that the next event would reach were it handed on now;
    // null when it reaches none in particular (the pointer crossing a
    // window's edge) or nothing is left.
    QWidget* NextAim() const;
    // Hands the next event on, routed as the window system would route it
    // now. Delivering it may open a menu or run a dialog's loop, and may
    // destroy this: nothing of it is touched after the delivery.
    void HandOnNext();

private:
    friend class InputHold;
    std::deque<std::unique_ptr<HeldEvent>> events_;
    // The window that took a press, and the widget under it: like the
    // window system, it gets the pointer's events until the buttons are up.
    QPointer<QWindow> grab_;
    QPointer<QWidget> grabAim_;
};

// Holds input while it lives. A hold taken while another lives holds what
// comes meanwhile; when it goes, the older one holds again.
class InputHold {
public:
    // Escape presses are reported through `escape`; without one, Escape is
    // held like any other key.
    explicit InputHold(std::function<void()> escape = {});
    // Stops holding; what was held and not taken is dropped.
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // What was held so far; what comes while it holds is added at the end.
    HeldInput& Held();
    // Stops holding and hands over what was held; nothing when an older
    // hold still holds, which keeps it, after what it held before.
    HeldInput Take();

private:
    struct Door;
    std::unique_ptr<Door> door_;
};

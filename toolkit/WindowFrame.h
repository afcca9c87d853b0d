#pragma once
// The Qt top-level widget behind a Window. It owns the Window object: closing
// the frame destroys both. Code that must not see the window go holds it
// (CloseHold): a scan, a wait for the page, a box of ours. A close asked for
// meanwhile, and work put off until nothing holds the window, are carried
// out from the event loop once the last hold is gone.

#include "toolkit/InputHold.h"

#include <QColor>
#include <QMainWindow>

#include <QPointer>

#include <deque>
#include <functional>
#include <optional>

class Window;

class WindowFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit WindowFrame(Window* window);
    ~WindowFrame() override;

    // Lets `window` go without deleting it; false when the frame had already
    // let it go (the frame itself is going).
    bool Release(const Window* window);
    // The window it holds, until it is closed.
    Window* OpenWindow() const { return closed_ ? nullptr : window_; }

    // Sizes are the content area's, below the menu bar.
    void ResizeContent(QSize size);
    void LimitContent(QSize minimum, QSize maximum);
    void SetButtons(bool close, bool minimize, bool maximize);
    // Fills the content area with `color`; nothing leaves the style's own.
    void SetContentBackground(std::optional<QColor> color);

    // True once a close was asked for while held; it follows the last hold.
    bool ClosePending() const { return closePending_; }
    // A close is pending, or the frame has closed.
    bool Closing() const { return closePending_ || closed_; }

    // Runs `work` from the event loop once no code holds the frame, after
    // the work put off before it. Work still waiting when a close is asked
    // for is dropped.
    void PutOff(std::function<void()> work);
    // Puts off handing `input` on, event by event, until the frame is closing.
    void HandOn(HeldInput input);
    // True while held input is being handed on.
    bool HandingOnInput() const { return handingOn_ > 0; }

signals:
    // A close was asked for while held.
    void closeHeld();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int MenuBarHeight() const;
    // Once nothing holds the frame: the work put off, then a pending close.
    void SchedulePutOff();
    void RunPutOff();

    friend class CloseHold;

    Window* window_;
    bool closed_ = false;
    int holds_ = 0;
    bool closePending_ = false;
    std::deque<std::function<void()>> putOff_;
    bool putOffQueued_ = false;
    bool runningPutOff_ = false;
    int handingOn_ = 0;
};

// The frame that `widget` is in, or is; null when none.
WindowFrame* FrameOf(QWidget* widget);

// Keeps the window of `widget` open while it lives: the frame, and all the
// window's controls with it, go only once the code that holds it is done. A
// close asked for meanwhile is kept, told through closeHeld(), and carried
// out from the event loop once the last hold is gone.
class CloseHold {
public:
    explicit CloseHold(QWidget* widget);
    ~CloseHold();
    CloseHold(const CloseHold&) = delete;
    CloseHold& operator=(const CloseHold&) = delete;

    // The frame held; null when `widget` was in none.
    WindowFrame* Frame() const { return frame_; }

private:
    QPointer<WindowFrame> frame_;
};

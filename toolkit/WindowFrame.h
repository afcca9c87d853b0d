#pragma once
// The Qt top-level widget behind a Window. It owns the Window object: closing
// the frame destroys both. It holds the window's deferred close (CloseHold)
// and the queue of what the window puts off (PutOffQueue).

#include <QColor>
#include <QMainWindow>

#include <optional>

class DeferredClose;
class PutOffQueue;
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
    Window* OpenWindow() const;
    // Its close, put off while code holds the window.
    DeferredClose& Closes() const { return *close_; }

    // Sizes are the content area's, below the menu bar.
    void ResizeContent(QSize size);
    void LimitContent(QSize minimum, QSize maximum);
    void SetButtons(bool close, bool minimize, bool maximize);
    // Fills the content area with `color`; nothing leaves the style's own.
    void SetContentBackground(std::optional<QColor> color);

private:
    int MenuBarHeight() const;

    Window* window_;
    DeferredClose* close_;
    PutOffQueue* putOff_;
};

/*
 * Implements the top-level frame that owns a Window along with its deferred close and put-off
 * queue. The frame deletes itself when closed. It converts requested content sizes into frame
 * sizes by adding the menu bar's height.
 */
#include "toolkit/WindowFrame.h"

#include "toolkit/CloseHold.h"
#include "toolkit/PutOffQueue.h"
#include "toolkit/Window.h"

#include <QMenuBar>

#include <algorithm>
#include <utility>

WindowFrame::WindowFrame(Window* window)
    : window_(window)
    , close_(new DeferredClose(*this))
    , putOff_(new PutOffQueue(*this, *close_))
{
    // Closing deletes the frame, and its destructor deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
}

WindowFrame::~WindowFrame()
{
    // window_ is cleared first, so the window's destructor gets false from Release and does not
    // delete this frame again.
    delete std::exchange(window_, nullptr);
    // The queue refers to the close, so it goes first.
    delete putOff_;
    delete close_;
}

bool WindowFrame::Release(const Window* window)
{
    if (window_ != window)
        return false;
    window_ = nullptr;
    return true;
}

Window* WindowFrame::OpenWindow() const
{
    // Once the close has gone through, the window is no longer reported, so Window::Live passes it
    // over.
    return close_->Closed() ? nullptr : window_;
}

int WindowFrame::MenuBarHeight() const
{
    QMenuBar* bar = menuBar();
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void WindowFrame::ResizeContent(QSize size)
{
    resize(size.width(), size.height() + MenuBarHeight());
}

void WindowFrame::LimitContent(QSize minimum, QSize maximum)
{
    const int extra = MenuBarHeight();
    setMinimumSize(minimum.width(), minimum.height() + extra);
    // Both limits are capped at QWIDGETSIZE_MAX after the menu bar's height is added.
    setMaximumSize(std::min(maximum.width(), QWIDGETSIZE_MAX), std::min(maximum.height() + extra, QWIDGETSIZE_MAX));
}

void WindowFrame::SetButtons(bool close, bool minimize, bool maximize)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (close)
        flags |= Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool shown = isVisible();
    // setWindowFlags hides a shown widget, so it is shown again afterwards.
    setWindowFlags(flags);
    if (shown)
        show();
}

void WindowFrame::SetContentBackground(std::optional<QColor> color)
{
    QWidget* content = centralWidget();
    content->setAutoFillBackground(color.has_value());
    QPalette palette;
    if (color) {
        palette = content->palette();
        palette.setColor(QPalette::Window, *color);
    }
    content->setPalette(palette);
}

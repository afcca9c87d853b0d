#include "toolkit/WindowFrame.h"

#include "toolkit/Window.h"

#include <QCloseEvent>
#include <QMenuBar>

#include <algorithm>
#include <utility>

WindowFrame::WindowFrame(Window* window)
    : window_(window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

WindowFrame::~WindowFrame()
{
    delete std::exchange(window_, nullptr);
}

bool WindowFrame::Release(const Window* window)
{
    if (window_ != window)
        return false;
    window_ = nullptr;
    return true;
}

void WindowFrame::closeEvent(QCloseEvent* event)
{
    // Nothing put off is meant for a window that is going.
    putOff_.clear();
    if (holds_ > 0) {
        event->ignore();
        if (!closePending_) {
            closePending_ = true;
            emit closeHeld();
        }
        return;
    }
    closed_ = true;
    closePending_ = false;
    event->accept();
}

void WindowFrame::PutOff(std::function<void()> work)
{
    if (Closing())
        return;
    putOff_.push_back(std::move(work));
    if (holds_ == 0)
        SchedulePutOff();
}

void WindowFrame::HandOn(HeldInput input)
{
    if (input.Empty())
        return;
    PutOff([this, held = std::make_shared<HeldInput>(std::move(input))] {
        const QPointer<WindowFrame> alive(this);
        ++handingOn_;
        // An event may close the window: what came after it is for no one.
        held->HandOn([alive] { return !alive || alive->Closing(); });
        if (alive)
            --handingOn_;
    });
}

void WindowFrame::SchedulePutOff()
{
    if (putOffQueued_)
        return;
    putOffQueued_ = true;
    // From the event loop: the code that held the frame is still on its way out.
    QMetaObject::invokeMethod(this, &WindowFrame::RunPutOff, Qt::QueuedConnection);
}

void WindowFrame::RunPutOff()
{
    putOffQueued_ = false;
    // Work that spins a loop of its own (a context menu) does not run the
    // rest inside it: this loop goes on once it is back.
    if (runningPutOff_)
        return;
    const QPointer<WindowFrame> alive(this);
    runningPutOff_ = true;
    while (alive && holds_ == 0 && !Closing() && !putOff_.empty()) {
        const std::function<void()> work = std::move(putOff_.front());
        putOff_.pop_front();
        work();
    }
    if (!alive)
        return;
    runningPutOff_ = false;
    if (holds_ == 0 && closePending_)
        close();
}

WindowFrame* FrameOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<WindowFrame*>(w))
            return frame;
    }
    return nullptr;
}

CloseHold::CloseHold(QWidget* widget)
    : frame_(FrameOf(widget))
{
    if (frame_)
        ++frame_->holds_;
}

CloseHold::~CloseHold()
{
    if (!frame_ || --frame_->holds_ > 0)
        return;
    if (frame_->closePending_ || !frame_->putOff_.empty())
        frame_->SchedulePutOff();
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

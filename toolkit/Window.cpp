/*
 * Implements the document window on a WindowFrame that owns it, with a content widget, an anchor
 * layout, a control registry and a menu view. Constructor runs the four construction steps with
 * building_ set, guarding each so that a throwing step is reported and the rest still run. While
 * building_ is set, Visible and FullScreen only record their values; after it, they act on the
 * frame directly. The size setters keep the requested content size and apply it to both the frame
 * and the layout.
 */
#include "toolkit/Window.h"

#include "toolkit/AnchorLayout.h"
#include "toolkit/CloseHold.h"
#include "toolkit/Control.h"
#include "toolkit/ControlRegistry.h"
#include "toolkit/MenuView.h"
#include "toolkit/UnhandledException.h"
#include "toolkit/WindowFrame.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

Window::Window(const QString& className)
    : className_(className)
{
    frame_ = new WindowFrame(this);
    content_ = new QWidget(frame_);
    layout_ = new AnchorLayout(content_);
    frame_->setCentralWidget(content_);
    controls_ = std::make_unique<ControlRegistry>(*content_);
    // The menu view asks for the focused control only when it needs it, so it always sees the
    // current focus.
    menus_ = std::make_unique<MenuView>(*frame_->menuBar(), [this] { return controls_->Focused(frame_); });
    // Applies the default 300 by 300 size, so the frame and the layout start from the same size.
    ApplySize();
}

Window::~Window()
{
    // Controls go first, while the content and frame they sit in still exist.
    controls_.reset();
    // Release returns false when the frame is already being destroyed and is deleting this window,
    // so the frame is deleted here only when the window goes first.
    if (frame_->Release(this))
        delete frame_;
}

Window* Window::Live(const QString& className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<WindowFrame*>(w))
            if (Window* window = frame->OpenWindow(); window && window->className_ == className)
                return window;
    return nullptr;
}

void Window::DestroyAll()
{
    // A frame takes top-level widgets of its own along (its menus), so the
    // list of top-level widgets is stale after the first delete.
    QList<QPointer<WindowFrame>> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<WindowFrame*>(w))
            frames << frame;
    // A QPointer turns null when an earlier delete already took its frame, and deleting null does
    // nothing.
    for (const QPointer<WindowFrame>& frame : frames)
        delete frame.data();
}

void Window::Constructor()
{
    const auto raise = [](auto&& step) {
        try {
            step();
        } catch (...) {
            UnhandledException(std::current_exception());
        }
    };
    building_ = true;
    raise([this] { Layout(); });
    raise([this] { CreateControls(); });
    // Tab order is built from the controls registered by CreateControls.
    controls_->UpdateTabOrder();
    raise([this] { AddMenuHandlers(); });
    EnableMenuItems();
    raise([this] { Event_Open(); });
    building_ = false;
    if (visible_)
        Show();
}

void Window::AddControl(const QString& name, std::unique_ptr<Control> control)
{
    controls_->Add(name, std::move(control));
}

Control* Window::ControlByName(const QString& name) const
{
    return controls_->ByName(name);
}

const std::vector<Control*>& Window::Controls() const
{
    return controls_->InOrder();
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    menus_->AddHandler(itemName, std::move(handler));
}

void Window::MenuItemChosen(MenuItem& item)
{
    menus_->Choose(item);
}

void Window::EnableMenuItems()
{
    menus_->EnableItems();
}

std::shared_ptr<MenuBar> Window::GetMenuBar() const
{
    return menus_->Bar();
}

void Window::SetMenuBar(std::shared_ptr<MenuBar> bar)
{
    menus_->SetBar(std::move(bar));
    frame_->menuBar()->setVisible(menuBarVisible_);
}

// The content area's size now; before the frame shows, the size asked for.
int Window::Width() const { return frame_->isVisible() ? content_->width() : width_; }
int Window::Height() const { return frame_->isVisible() ? content_->height() : height_; }

void Window::SetWidth(int width)
{
    width_ = width;
    ApplySize();
}

void Window::SetHeight(int height)
{
    height_ = height;
    ApplySize();
}

void Window::ApplySize()
{
    // The frame adds the menu bar's height, so width_ and height_ stay the content area's size.
    frame_->ResizeContent(QSize(width_, height_));
    layout_->SetDesignSize(QSize(width_, height_));
}

void Window::ApplySizeLimits()
{
    // A window that cannot be resized is pinned to its requested size by setting equal minimum and
    // maximum sizes.
    if (resizeable_)
        frame_->LimitContent(QSize(minWidth_, minHeight_), QSize(maxWidth_, maxHeight_));
    else
        frame_->LimitContent(QSize(width_, height_), QSize(width_, height_));
}

void Window::ApplyFlags()
{
    frame_->SetButtons(closeButton_, minimizeButton_, maximizeButton_);
}

QString Window::Title() const
{
    return frame_->windowTitle();
}

void Window::SetTitle(const QString& title)
{
    frame_->setWindowTitle(title);
}

bool Window::Visible() const
{
    // Before the first show the frame is still hidden, so the recorded request is returned
    // instead.
    return building_ ? visible_ : frame_->isVisible();
}

void Window::SetVisible(bool on)
{
    visible_ = on;
    if (building_)
        return;
    if (on)
        Show();
    else
        frame_->hide();
}

void Window::Show()
{
    if (fullScreen_)
        frame_->showFullScreen();
    else
        frame_->show();
}

void Window::SetFullScreen(bool on)
{
    fullScreen_ = on;
    if (building_)
        return;
    if (on)
        frame_->showFullScreen();
    else if (frame_->isFullScreen())
        frame_->showNormal();
}

void Window::SetHasBackColor(bool on)
{
    hasBackColor_ = on;
    frame_->SetContentBackground(on ? std::optional<QColor>(backColor_) : std::nullopt);
}

void Window::SetBackColor(const QColor& color)
{
    backColor_ = color;
    // The color is applied only while the background is on; otherwise it waits for
    // SetHasBackColor(true).
    if (hasBackColor_)
        SetHasBackColor(true);
}

void Window::SetMenuBarVisible(bool on)
{
    menuBarVisible_ = on;
    frame_->menuBar()->setVisible(on);
}

void Window::Close()
{
    frame_->close();
}

bool Window::Closing() const
{
    return frame_->Closes().Pending();
}

QWidget* Window::FrameWidget() const
{
    return frame_;
}

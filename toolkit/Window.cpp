#include "toolkit/Window.h"

#include "toolkit/AnchorLayout.h"
#include "toolkit/Control.h"
#include "toolkit/MenuItem.h"
#include "toolkit/MenuView.h"
#include "toolkit/UnhandledException.h"
#include "toolkit/WindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
// The toolkit's live windows, by class name.
QHash<QString, Window*>& liveWindows()
{
    static QHash<QString, Window*> windows;
    return windows;
}

void forget(const QString& className, const Window* window)
{
    auto& live = liveWindows();
    if (live.value(className) == window)
        live.remove(className);
}
} // namespace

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
    emit closing();
    event->accept();
}

Window::Window(const QString& className)
    : className_(className)
{
    frame_ = new WindowFrame(this);
    content_ = new QWidget(frame_);
    layout_ = new AnchorLayout(content_);
    frame_->setCentralWidget(content_);
    menus_ = std::make_unique<MenuView>(*frame_->menuBar(), [this] { return FocusedControl(); });
    QObject::connect(frame_, &WindowFrame::closing, frame_, [this] { forget(className_, this); });
    ApplySize();
    liveWindows().insert(className_, this);
}

Window::~Window()
{
    forget(className_, this);
    // Controls on a container's pages go before the container.
    byName_.clear();
    order_.clear();
    while (!controls_.empty())
        controls_.pop_back();
    if (frame_->Release(this))
        delete frame_;
}

Window* Window::Live(const QString& className)
{
    return liveWindows().value(className);
}

void Window::DestroyAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<WindowFrame*>(w))
            delete frame;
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
    raise([this] { Layout(); });
    raise([this] { CreateControls(); });
    UpdateTabOrder();
    raise([this] { AddMenuHandlers(); });
    EnableMenuItems();
    raise([this] { Event_Open(); });
}

void Window::AddControl(const QString& name, std::unique_ptr<Control> control)
{
    if (!control)
        throw NilObjectException();
    Control* c = control.get();
    c->SetName(name);
    byName_.insert(name, c);
    order_.push_back(c);
    controls_.push_back(std::move(control));
    c->SetHost(content_);
    if (c->InitialParent().isEmpty())
        return;
    Control* container = ControlByName(c->InitialParent());
    QWidget* page = container ? container->PageHost(c->TabPanelIndex()) : nullptr;
    if (!page)
        throw NilObjectException(QStringLiteral("No page %1 on a container named %2.")
                                     .arg(c->TabPanelIndex())
                                     .arg(c->InitialParent()));
    c->SetHost(page);
}

Control* Window::ControlByName(const QString& name) const
{
    return byName_.value(name, nullptr);
}

Control* Window::FocusedControl() const
{
    for (QWidget* w = QApplication::focusWidget(); w && w != frame_; w = w->parentWidget())
        for (Control* c : order_)
            if (c->Widget() == w)
                return c;
    return nullptr;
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

namespace {
int menuBarExtra(QMainWindow* frame)
{
    QMenuBar* bar = frame->menuBar();
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}
} // namespace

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
    frame_->resize(width_, height_ + menuBarExtra(frame_));
    layout_->SetDesignSize(QSize(width_, height_));
}

void Window::ApplySizeLimits()
{
    const int extra = menuBarExtra(frame_);
    if (!resizeable_) {
        frame_->setFixedSize(width_, height_ + extra);
        return;
    }
    frame_->setMinimumSize(minWidth_, minHeight_ + extra);
    frame_->setMaximumSize(std::min(maxWidth_, QWIDGETSIZE_MAX), std::min(maxHeight_ + extra, QWIDGETSIZE_MAX));
}

void Window::ApplyFlags()
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (closeButton_)
        flags |= Qt::WindowCloseButtonHint;
    if (minimizeButton_)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeButton_)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool shown = frame_->isVisible();
    frame_->setWindowFlags(flags);
    if (shown)
        frame_->show();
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
    return frame_->isVisible();
}

void Window::SetVisible(bool on)
{
    frame_->setVisible(on);
}

void Window::SetFullScreen(bool on)
{
    fullScreen_ = on;
    if (on)
        frame_->showFullScreen();
    else if (frame_->isFullScreen())
        frame_->showNormal();
}

void Window::SetHasBackColor(bool on)
{
    hasBackColor_ = on;
    content_->setAutoFillBackground(on);
    if (on) {
        QPalette p = content_->palette();
        p.setColor(QPalette::Window, backColor_);
        content_->setPalette(p);
    } else {
        content_->setPalette(QPalette());
    }
}

void Window::SetBackColor(const QColor& color)
{
    backColor_ = color;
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

QWidget* Window::FrameWidget() const
{
    return frame_;
}

QWidget* Window::Content() const
{
    return content_;
}

void Window::UpdateTabOrder()
{
    // The window's controls by tab index, each followed by the controls on its
    // pages, page by page; equal indexes keep the order of creation.
    const auto inside = [this](const QString& container) {
        std::vector<Control*> found;
        std::copy_if(order_.begin(), order_.end(), std::back_inserter(found),
                     [&](const Control* c) { return c->InitialParent() == container; });
        std::stable_sort(found.begin(), found.end(), [](const Control* a, const Control* b) {
            return std::pair(a->TabPanelIndex(), a->TabIndex()) < std::pair(b->TabPanelIndex(), b->TabIndex());
        });
        return found;
    };
    std::vector<Control*> chain;
    for (Control* c : inside(QString())) {
        chain.push_back(c);
        const std::vector<Control*> onPages = inside(c->Name());
        chain.insert(chain.end(), onPages.begin(), onPages.end());
    }
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1]->Widget() && chain[i]->Widget())
            QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

#include "toolkit/Window.h"

#include "toolkit/Control.h"
#include "toolkit/Event.h"
#include "toolkit/MenuItem.h"
#include "toolkit/TabPanel.h"
#include "toolkit/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {
// The toolkit's live windows, by class name.
QHash<QString, Window*>& liveWindows()
{
    static QHash<QString, Window*> windows;
    return windows;
}
} // namespace

WindowFrame::WindowFrame(Window* window)
    : window_(window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

WindowFrame::~WindowFrame()
{
    Window* window = window_;
    window_ = nullptr;
    if (window) {
        window->frame_ = nullptr;
        delete window;
    }
}

void WindowFrame::closeEvent(QCloseEvent* event)
{
    if (window_) {
        auto& live = liveWindows();
        if (live.value(window_->className_) == window_)
            live.remove(window_->className_);
    }
    event->accept();
}

WindowContent::WindowContent(Window* window, QWidget* parent)
    : QWidget(parent)
    , window_(window)
{
}

void WindowContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (window_)
        window_->ContentResized();
}

Window::Window(const QString& className)
    : className_(className)
{
    frame_ = new WindowFrame(this);
    content_ = new WindowContent(this, frame_);
    frame_->setCentralWidget(content_);
    liveWindows().insert(className_, this);
}

Window::~Window()
{
    auto& live = liveWindows();
    if (live.value(className_) == this)
        live.remove(className_);
    if (content_)
        static_cast<WindowContent*>(content_)->window_ = nullptr;
    byName_.clear();
    order_.clear();
    controls_.clear();
    if (frame_) {
        frame_->window_ = nullptr;
        delete frame_;
    }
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
    c->AttachTo(this);
    c->SetName(name);
    if (QWidget* w = c->Widget())
        w->setParent(content_);
    c->UpdateShown();
    byName_.insert(name, c);
    order_.push_back(c);
    controls_.push_back(std::move(control));
}

Control* Window::ControlByName(const QString& name) const
{
    return byName_.value(name, nullptr);
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    menuHandlers_.insert(itemName, std::move(handler));
    EnableMenuItems();
}

Control* Window::FocusedControl() const
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        for (Control* c : order_)
            if (c->Widget() == w)
                return c;
        if (w == frame_)
            break;
    }
    return nullptr;
}

void Window::MenuItemChosen(MenuItem& item)
{
    const QString name = item.Name();
    if (Control* focused = FocusedControl()) {
        if (focused->RunMenuHandler(name) || focused->BuiltInMenuAction(name))
            return;
    }
    const auto it = menuHandlers_.constFind(name);
    if (it != menuHandlers_.constEnd()) {
        Event<bool()> event;
        event.Connect(*it);
        if (event.Raise())
            return;
    }
    try {
        item.DefaultAction();
    } catch (...) {
        UnhandledException(std::current_exception());
    }
}

void Window::EnableMenuItems()
{
    if (!menuBar_)
        return;
    std::function<void(MenuItem&)> walk = [&](MenuItem& item) {
        for (qsizetype i = 0; i < item.Count(); ++i) {
            MenuItem& child = *item.Item(i);
            if (child.AutoEnable()) {
                const bool serves = child.Count() > 0 || dynamic_cast<QuitMenuItem*>(&child)
                    || menuHandlers_.contains(child.Name());
                child.SetEnabled(serves);
            }
            walk(child);
        }
    };
    walk(*menuBar_);
    if (Control* focused = FocusedControl()) {
        try {
            focused->EnableMenuItems(*menuBar_);
        } catch (...) {
            // Enabling is cosmetic; a control that fails at it leaves the items as they are.
        }
    }
}

void Window::SetMenuBar(std::shared_ptr<MenuBar> bar)
{
    menuBar_ = std::move(bar);
    BuildMenuView();
}

void Window::BuildMenuView()
{
    QMenuBar* view = frame_->menuBar();
    view->clear();
    if (!menuBar_)
        return;
    std::function<void(QMenu*, MenuItem&)> fill = [&](QMenu* menu, MenuItem& parent) {
        for (qsizetype i = 0; i < parent.Count(); ++i) {
            std::shared_ptr<MenuItem> item = parent.Item(i);
            QAction* action = nullptr;
            if (item->Count() > 0) {
                QMenu* sub = menu->addMenu(item->Text());
                fill(sub, *item);
                action = sub->menuAction();
            } else {
                action = menu->addAction(item->Text());
                std::weak_ptr<MenuItem> weak = item;
                QObject::connect(action, &QAction::triggered, frame_, [this, weak] {
                    if (auto chosen = weak.lock())
                        MenuItemChosen(*chosen);
                });
            }
            item->SetAction(action);
        }
    };
    for (qsizetype i = 0; i < menuBar_->Count(); ++i) {
        std::shared_ptr<MenuItem> top = menuBar_->Item(i);
        QMenu* menu = view->addMenu(top->Text());
        QObject::connect(menu, &QMenu::aboutToShow, frame_, [this] { EnableMenuItems(); });
        fill(menu, *top);
        top->SetAction(menu->menuAction());
    }
    view->setVisible(menuBarVisible_);
}

// The content area's size now; before the frame shows, the size asked for.
int Window::Width() const { return frame_ && frame_->isVisible() ? content_->width() : width_; }
int Window::Height() const { return frame_ && frame_->isVisible() ? content_->height() : height_; }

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
    frame_->resize(width_, height_ + menuBarExtra(frame_));
}

void Window::SetHeight(int height)
{
    height_ = height;
    frame_->resize(width_, height_ + menuBarExtra(frame_));
}

void Window::ContentResized()
{
    for (Control* c : order_)
        AnchorToCurrentSize(*c);
}

void Window::AnchorToCurrentSize(Control& control)
{
    // Until the frame shows, the content area has no size of its own yet.
    if (!frame_ || !content_ || !frame_->isVisible())
        return;
    control.ApplyAnchoring(content_->width() - width_, content_->height() - height_);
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
    return frame_ && frame_->isVisible();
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
    if (frame_)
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
    auto byTabIndex = [this](const Control* a, const Control* b) {
        if (a->TabIndex() != b->TabIndex())
            return a->TabIndex() < b->TabIndex();
        return std::find(order_.begin(), order_.end(), a) < std::find(order_.begin(), order_.end(), b);
    };
    std::vector<Control*> top;
    for (Control* c : order_)
        if (c->InitialParent().isEmpty())
            top.push_back(c);
    std::stable_sort(top.begin(), top.end(), byTabIndex);
    std::vector<Control*> chain;
    for (Control* c : top) {
        chain.push_back(c);
        if (!dynamic_cast<TabPanel*>(c))
            continue;
        std::vector<Control*> onPages;
        for (Control* p : order_)
            if (p->InitialParent() == c->Name())
                onPages.push_back(p);
        std::stable_sort(onPages.begin(), onPages.end(), [&](const Control* a, const Control* b) {
            if (a->TabPanelIndex() != b->TabPanelIndex())
                return a->TabPanelIndex() < b->TabPanelIndex();
            return byTabIndex(a, b);
        });
        chain.insert(chain.end(), onPages.begin(), onPages.end());
    }
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1]->Widget() && chain[i]->Widget())
            QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

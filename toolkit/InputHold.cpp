#include "toolkit/InputHold.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <optional>
#include <utility>

using WindowSystem = QWindowSystemInterfacePrivate;

struct HeldEvent {
    std::unique_ptr<WindowSystem::WindowSystemEvent> event;
};

namespace {
template <class T>
std::unique_ptr<WindowSystem::WindowSystemEvent> copyOf(const WindowSystem::WindowSystemEvent& event)
{
    return std::make_unique<T>(static_cast<const T&>(event));
}

// A copy of `event` when it is input that the user made, to be held; null
// for anything else: a close request, an exposure, a change of screen.
std::unique_ptr<WindowSystem::WindowSystemEvent> inputCopy(const WindowSystem::WindowSystemEvent& event)
{
    switch (event.type) {
    case WindowSystem::Mouse: return copyOf<WindowSystem::MouseEvent>(event);
    case WindowSystem::Wheel: return copyOf<WindowSystem::WheelEvent>(event);
    case WindowSystem::Key: return copyOf<WindowSystem::KeyEvent>(event);
    case WindowSystem::Touch: return copyOf<WindowSystem::TouchEvent>(event);
    case WindowSystem::Tablet: return copyOf<WindowSystem::TabletEvent>(event);
    case WindowSystem::TabletEnterProximity: return copyOf<WindowSystem::TabletEnterProximityEvent>(event);
    case WindowSystem::TabletLeaveProximity: return copyOf<WindowSystem::TabletLeaveProximityEvent>(event);
    case WindowSystem::Enter: return copyOf<WindowSystem::EnterEvent>(event);
    case WindowSystem::Leave: return copyOf<WindowSystem::LeaveEvent>(event);
    case WindowSystem::ContextMenu: return copyOf<WindowSystem::ContextMenuEvent>(event);
    case WindowSystem::Gesture: return copyOf<WindowSystem::GestureEvent>(event);
    case WindowSystem::PlatformPanel: return copyOf<WindowSystem::PlatformPanelEvent>(event);
    default: return nullptr;
    }
}

const WindowSystem::KeyEvent* asEscape(const WindowSystem::WindowSystemEvent& event)
{
    if (event.type != WindowSystem::Key)
        return nullptr;
    const auto& key = static_cast<const WindowSystem::KeyEvent&>(event);
    return key.key == Qt::Key_Escape ? &key : nullptr;
}

QWidget* widgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window)
            return w;
    }
    return nullptr;
}

QWindow* popupWindow()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->windowHandle() : nullptr;
}

// The widget of `window` under `global`.
QWidget* widgetAt(const QWindow* window, QPointF global)
{
    QWidget* top = widgetOf(window);
    if (!top)
        return nullptr;
    QWidget* child = top->childAt(top->mapFromGlobal(global.toPoint()));
    return child ? child : top;
}

// Where a key goes now: to the window with the focus, or, without one, to
// the window it first came to, as the platform sends it; to the modal
// window that blocks that one, to which a window manager gives the focus.
// A menu open over the window takes it from there.
QWindow* keyTarget(QWindow* cameTo)
{
    QWindow* to = QGuiApplication::focusWindow();
    if (!to)
        to = cameTo;
    QWindow* blocking = nullptr;
    if (to && QGuiApplicationPrivate::instance()->isWindowBlocked(to, &blocking) && blocking)
        to = blocking;
    return to;
}

// The point on screen that a pointer event is at, if it is one.
std::optional<QPointF> pointerAt(const WindowSystem::WindowSystemEvent& event)
{
    switch (event.type) {
    case WindowSystem::Mouse: {
        const auto& mouse = static_cast<const WindowSystem::MouseEvent&>(event);
        if (mouse.nonClientArea)
            return std::nullopt; // on the frame of the window it came to
        return mouse.globalPos;
    }
    case WindowSystem::Wheel: return static_cast<const WindowSystem::WheelEvent&>(event).globalPos;
    case WindowSystem::Tablet: return static_cast<const WindowSystem::TabletEvent&>(event).global;
    default: return std::nullopt;
    }
}

// Points `event`, which came at `global`, at `to`.
void pointAt(WindowSystem::WindowSystemEvent& event, QWindow* to, QPointF global)
{
    const QPointF local = to->mapFromGlobal(global);
    switch (event.type) {
    case WindowSystem::Mouse: static_cast<WindowSystem::MouseEvent&>(event).localPos = local; break;
    case WindowSystem::Wheel: static_cast<WindowSystem::WheelEvent&>(event).localPos = local; break;
    case WindowSystem::Tablet: static_cast<WindowSystem::TabletEvent&>(event).local = local; break;
    default: break;
    }
    static_cast<WindowSystem::UserEvent&>(event).window = to;
}

// The window an event was for still exists (or it was for none).
bool stillThere(const WindowSystem::WindowSystemEvent& event)
{
    switch (event.type) {
    case WindowSystem::Enter: return static_cast<const WindowSystem::EnterEvent&>(event).enter;
    case WindowSystem::Leave: return static_cast<const WindowSystem::LeaveEvent&>(event).leave;
    case WindowSystem::ContextMenu: return static_cast<const WindowSystem::ContextMenuEvent&>(event).window;
    case WindowSystem::PlatformPanel: return static_cast<const WindowSystem::PlatformPanelEvent&>(event).window;
    default: {
        const auto& user = static_cast<const WindowSystem::UserEvent&>(event);
        return user.window || user.nullWindow();
    }
    }
}
} // namespace

HeldInput::HeldInput() = default;
HeldInput::~HeldInput() = default;
HeldInput::HeldInput(HeldInput&&) noexcept = default;
HeldInput& HeldInput::operator=(HeldInput&&) noexcept = default;

void HeldInput::Append(HeldInput&& later)
{
    for (std::unique_ptr<HeldEvent>& event : later.events_)
        events_.push_back(std::move(event));
    later.events_.clear();
}

QWidget* HeldInput::NextAim() const
{
    if (events_.empty())
        return nullptr;
    const WindowSystem::WindowSystemEvent& event = *events_.front()->event;
    QWidget* popup = QApplication::activePopupWidget();
    if (event.type == WindowSystem::Key) {
        if (popup)
            return popup->focusWidget() ? popup->focusWidget() : popup;
        QWindow* to = keyTarget(static_cast<const WindowSystem::KeyEvent&>(event).window);
        return to ? qobject_cast<QWidget*>(to->focusObject()) : nullptr;
    }
    const std::optional<QPointF> at = pointerAt(event);
    if (!at)
        return nullptr;
    if (popup)
        return widgetAt(popup->windowHandle(), *at);
    if (grab_ && grab_->isVisible())
        return grabAim_;
    return widgetAt(QGuiApplication::topLevelAt(at->toPoint()), *at);
}

void HeldInput::HandOnNext()
{
    if (events_.empty())
        return;
    const std::unique_ptr<HeldEvent> next = std::move(events_.front());
    events_.pop_front();
    WindowSystem::WindowSystemEvent& event = *next->event;
    if (event.type == WindowSystem::Key) {
        auto& key = static_cast<WindowSystem::KeyEvent&>(event);
        key.window = keyTarget(key.window);
        if (!key.window)
            return;
    } else if (const std::optional<QPointF> at = pointerAt(event)) {
        // An open menu holds the pointer; otherwise the window that took a
        // press does until the buttons are up, or else the pointer's
        // events go to the window under it.
        if (grab_ && !grab_->isVisible())
            grab_ = nullptr;
        QWindow* to = popupWindow();
        if (!to)
            to = grab_ ? grab_.data() : QGuiApplication::topLevelAt(at->toPoint());
        if (!to)
            return; // on no window of the program's
        if (event.type == WindowSystem::Mouse) {
            const auto& mouse = static_cast<const WindowSystem::MouseEvent&>(event);
            if (mouse.buttons == Qt::NoButton) {
                grab_ = nullptr;
                grabAim_ = nullptr;
            } else if (!grab_) {
                grab_ = to;
                grabAim_ = widgetAt(to, *at);
            }
        }
        pointAt(event, to, *at);
    } else if (!stillThere(event)) {
        // Touches, gestures and the pointer crossing a window's edge go to
        // the window they came to, while it is there.
        return;
    }
    // As Qt takes an event from the window system; this may destroy `this`.
    QGuiApplicationPrivate::processWindowSystemEvent(&event);
}

// The door that input passes on its way from the window system into Qt:
// while a hold lives, input stays at it. Doors stack: the youngest hold's
// comes first, and passes whatever it does not hold to the one below.
struct InputHold::Door : QWindowSystemEventHandler {
    explicit Door(std::function<void()> onEscape)
        : escape(std::move(onEscape))
        , below(WindowSystem::eventHandler)
    {
        WindowSystem::eventHandler = this;
    }
    ~Door() override { Open(); }

    bool sendEvent(WindowSystem::WindowSystemEvent* event) override
    {
        if (holding) {
            if (const WindowSystem::KeyEvent* key = asEscape(*event); key && escape) {
                if (key->keyType == QEvent::KeyPress)
                    escape();
                return true;
            }
            if (std::unique_ptr<WindowSystem::WindowSystemEvent> copy = inputCopy(*event)) {
                held.events_.push_back(std::make_unique<HeldEvent>(HeldEvent{std::move(copy)}));
                return true;
            }
        }
        return below ? below->sendEvent(event) : QWindowSystemEventHandler::sendEvent(event);
    }

    // Lets input pass again: takes this door out of the stack. Returns the
    // door below it, which holds still, if there is one.
    Door* Open()
    {
        if (!std::exchange(holding, false))
            return nullptr;
        QWindowSystemEventHandler* const next = std::exchange(below, nullptr);
        if (WindowSystem::eventHandler == this) {
            WindowSystem::eventHandler = next;
        } else {
            // A younger hold still holds: it passes on to what this passed to.
            for (auto* door = dynamic_cast<Door*>(WindowSystem::eventHandler); door;
                 door = dynamic_cast<Door*>(door->below)) {
                if (door->below == this) {
                    door->below = next;
                    break;
                }
            }
        }
        return dynamic_cast<Door*>(next);
    }

    std::function<void()> escape;
    QWindowSystemEventHandler* below;
    HeldInput held;
    bool holding = true;
};

InputHold::InputHold(std::function<void()> escape)
    : door_(std::make_unique<Door>(std::move(escape)))
{
}

InputHold::~InputHold() = default;

HeldInput& InputHold::Held()
{
    return door_->held;
}

HeldInput InputHold::Take()
{
    Door* const older = door_->Open();
    HeldInput held = std::exchange(door_->held, HeldInput());
    // It came while an older hold held: it stays held there, after what
    // that one held before it.
    if (older) {
        older->held.Append(std::move(held));
        return HeldInput();
    }
    return held;
}

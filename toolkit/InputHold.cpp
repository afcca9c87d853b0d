#include "toolkit/InputHold.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace {
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}
} // namespace

InputHold::InputHold(std::function<void()> escape)
    : escape_(std::move(escape))
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    Stop();
}

bool InputHold::eventFilter(QObject* receiver, QEvent* event)
{
    if (!holding_ || !isInput(event->type()))
        return false;
    // What the user did arrives spontaneously, at its window first; what a
    // shortcut then triggers comes as a Shortcut event. Anything the
    // program sends itself passes.
    if (!event->spontaneous() && event->type() != QEvent::Shortcut)
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress && escape_)
                escape_();
            return true;
        }
    }
    held_.events_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

void InputHold::Stop()
{
    if (!holding_)
        return;
    holding_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
}

HeldInput InputHold::Take()
{
    Stop();
    return std::exchange(held_, HeldInput());
}

void HeldInput::HandOn(const std::function<bool()>& stop)
{
    // Delivering may start another hold, or hand this input on again.
    std::vector<Held> events = std::exchange(events_, {});
    for (Held& h : events) {
        if (stop && stop())
            return;
        if (h.receiver)
            QCoreApplication::sendEvent(h.receiver, h.event.get());
    }
}

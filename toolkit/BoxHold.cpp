#include "toolkit/BoxHold.h"

#include "toolkit/WindowFrame.h"

#include <QApplication>

namespace {
QWidget* ownerFor(QWidget* owner)
{
    if (owner)
        return owner;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // Without an active window (the focus is elsewhere on the desktop, or
    // the window is closing) the box still belongs to the program's window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<WindowFrame*>(w); frame && (frame->isVisible() || frame->Closes().Closing()))
            return frame;
    }
    return nullptr;
}
} // namespace

BoxHold::BoxHold(QWidget* owner)
    : owner_(ownerFor(owner))
    , hold_(owner_)
{
}

bool BoxHold::MayOpen() const
{
    const DeferredClose* close = hold_.Close();
    return !close || !close->Closing();
}

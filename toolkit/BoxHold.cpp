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
    // The box takes the input held during a scan that comes while it is up,
    // as a box would that a slow window showed.
    , hold_(owner_, CloseHold::HandOn::GoesOn)
{
}

bool BoxHold::MayOpen() const
{
    const DeferredClose* close = hold_.Close();
    return !close || !close->Closing();
}

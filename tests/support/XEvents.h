#pragma once
// Real X events for a window of the program, sent through the X server the
// way a keyboard or the window manager sends them, so that they take the
// same road as the user's: queued, and held back where the program holds
// its input.

#include <QList>

class QWidget;

// Presses and releases each key, given by its keysym (X11/keysymdef.h).
void SendKeys(QWidget* window, const QList<unsigned>& keysyms);
// Asks the window to close, as the window manager does for its close button.
void SendCloseRequest(QWidget* window);

namespace Keysym {
inline constexpr unsigned Escape = 0xff1b;
inline constexpr unsigned Return = 0xff0d;
inline constexpr unsigned Left = 0xff51;
inline constexpr unsigned Right = 0xff53;
} // namespace Keysym

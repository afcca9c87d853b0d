#pragma once
// Real X events for a window, sent through the X server the way a keyboard,
// a mouse or the window manager sends them, so that they take the same road
// as the user's: queued, and held back where the program holds its input.
// The window may be one of this process or of another program on the same
// display.

#include <QList>
#include <QPoint>
#include <QString>
#include <QtGlobal>

class QWidget;

// An X window, by its id on the display.
using XWindow = quint32;

// The X window of `widget`'s top-level window.
XWindow XWindowOf(QWidget* widget);
// The top-level window that process `pid` has on screen titled `title`;
// 0 when it has none (yet).
XWindow FindXWindow(qint64 pid, const QString& title);

// Presses and releases each key, given by its keysym (X11/keysymdef.h), with
// `modifiers` held (Shift, Control, Alt).
void SendKeys(XWindow window, const QList<unsigned>& keysyms, Qt::KeyboardModifiers modifiers = {});
void SendKeys(QWidget* window, const QList<unsigned>& keysyms, Qt::KeyboardModifiers modifiers = {});
// Types `text` (printable ASCII), with Shift wherever the keyboard needs it.
void SendText(XWindow window, const QString& text);
// Clicks the left button at `at`, in `window`'s coordinates.
void SendClick(XWindow window, QPoint at);
// Clicks the left button at `at`, in `widget`'s own coordinates.
void SendClick(QWidget* widget, QPoint at);
// Asks the window to close, as the window manager does for its close button.
void SendCloseRequest(XWindow window);
void SendCloseRequest(QWidget* window);

namespace Keysym {
inline constexpr unsigned Escape = 0xff1b;
inline constexpr unsigned Return = 0xff0d;
inline constexpr unsigned Left = 0xff51;
inline constexpr unsigned Right = 0xff53;
inline constexpr unsigned Down = 0xff54;
inline constexpr unsigned Alt = 0xffe9; // the left one
} // namespace Keysym

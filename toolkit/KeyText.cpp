#include "toolkit/KeyText.h"

#include <QKeyEvent>

QString KeyText(const QKeyEvent& event)
{
    const auto code = [](char16_t c) { return QString(QChar(c)); };
    switch (event.key()) {
    case Qt::Key_Return: return code(13);
    case Qt::Key_Enter: return code(3);
    case Qt::Key_Tab: return code(9);
    case Qt::Key_Backtab: return code(9);
    case Qt::Key_Backspace: return code(8);
    case Qt::Key_Escape: return code(27);
    case Qt::Key_Left: return code(28);
    case Qt::Key_Right: return code(29);
    case Qt::Key_Up: return code(30);
    case Qt::Key_Down: return code(31);
    case Qt::Key_Delete: return code(127);
    case Qt::Key_Home: return code(1);
    case Qt::Key_End: return code(4);
    case Qt::Key_PageUp: return code(11);
    case Qt::Key_PageDown: return code(12);
    default: break;
    }
    // With Ctrl, Alt or Meta held a key is a command (Ctrl+C gives the text "\x03"),
    // not typing: it must not pass for the Enter key.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    return event.text();
}

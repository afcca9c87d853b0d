#pragma once
#include <QString>

class QKeyEvent;

// The key as KeyDown hands it over: its text, or for keys without text the
// control code that stands for them (13 Return, 3 Enter, 9 Tab, 8 Backspace,
// 27 Escape, 28-31 the arrows, 127 Delete ...). Empty for a lone modifier and
// for command keys (Ctrl, Alt or Meta with a character key).
QString KeyText(const QKeyEvent& event);

#pragma once
#include <QString>

class Control;

// Shows `text` (always as plain text) in a modal message box; none when the
// window is closing.
void MsgBox(const QString& text);

// Shows `text` as MsgBox does, over the window of `control`, once the code
// that runs now has returned and nothing holds the window any more (see
// PutOffQueue): so the box comes after the input held meanwhile, over the
// window as that input left it. No box when the window closes first, or
// when `control` is no longer on screen by then.
void MsgBoxOver(const Control& control, const QString& text);

#pragma once
#include <QString>

// Shows `text` (always as plain text) in a modal message box; none when the
// window is closing.
void MsgBox(const QString& text);

#pragma once
#include <QString>

// Shows `text` (always as plain text) in a modal message box.
void MsgBox(const QString& text);

#pragma once
// The Edit menu's items as a text control serves them by itself.

#include <QString>

class MenuItem;

struct TextEditState {
    bool readOnly = false;
    bool hasSelection = false;
    bool hasText = false;
    bool canUndo = false;
};

// Enables the Edit items that a text control in `state` can carry out.
void EnableTextEditItems(MenuItem& bar, const TextEditState& state);

enum class EditCommand { None, Undo, Cut, Copy, Paste, Clear, SelectAll };
// The editing command behind an Edit item's name.
EditCommand EditCommandFor(const QString& itemName);

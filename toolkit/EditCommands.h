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

// Carries out an Edit item on a Qt text editor; `clearSelection` erases the
// selected text. False when the item is no editing command.
template <class Editor, class ClearSelection>
bool RunTextEditCommand(Editor& edit, const QString& itemName, ClearSelection&& clearSelection)
{
    switch (EditCommandFor(itemName)) {
    case EditCommand::Undo: edit.undo(); return true;
    case EditCommand::Cut: edit.cut(); return true;
    case EditCommand::Copy: edit.copy(); return true;
    case EditCommand::Paste: edit.paste(); return true;
    case EditCommand::Clear:
        if (!edit.isReadOnly())
            clearSelection();
        return true;
    case EditCommand::SelectAll: edit.selectAll(); return true;
    case EditCommand::None: break;
    }
    return false;
}

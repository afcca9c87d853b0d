/*
 * Both functions key on the same Edit item names, so a text control can enable its items and then
 * map the chosen one to a command.
 */
#include "toolkit/EditCommands.h"

#include "toolkit/Control.h"
#include "toolkit/MenuItem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void EnableTextEditItems(MenuItem& bar, const TextEditState& s)
{
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Paste needs text on the clipboard, whatever else it holds.
    const bool canPaste = clip && clip->hasText();
    // A read-only control keeps only Copy and Select All available.
    EnableMenuItem(bar, QStringLiteral("EditUndo"), s.canUndo && !s.readOnly);
    EnableMenuItem(bar, QStringLiteral("EditCut"), s.hasSelection && !s.readOnly);
    EnableMenuItem(bar, QStringLiteral("EditCopy"), s.hasSelection);
    EnableMenuItem(bar, QStringLiteral("EditPaste"), canPaste && !s.readOnly);
    EnableMenuItem(bar, QStringLiteral("EditClear"), s.hasSelection && !s.readOnly);
    EnableMenuItem(bar, QStringLiteral("EditSelectAll"), s.hasText);
}

EditCommand EditCommandFor(const QString& itemName)
{
    if (itemName == QLatin1String("EditUndo"))
        return EditCommand::Undo;
    if (itemName == QLatin1String("EditCut"))
        return EditCommand::Cut;
    if (itemName == QLatin1String("EditCopy"))
        return EditCommand::Copy;
    if (itemName == QLatin1String("EditPaste"))
        return EditCommand::Paste;
    if (itemName == QLatin1String("EditClear"))
        return EditCommand::Clear;
    if (itemName == QLatin1String("EditSelectAll"))
        return EditCommand::SelectAll;
    // Any other name, the empty one included, maps to None.
    return EditCommand::None;
}

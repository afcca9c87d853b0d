#include "toolkit/TextArea.h"

#include "toolkit/EditCommands.h"

#include <QPlainTextEdit>
#include <QTextCursor>

TextArea::TextArea()
    : Control(new QPlainTextEdit)
    , edit_(static_cast<QPlainTextEdit*>(Widget()))
{
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit_->setTabChangesFocus(true);
}

QString TextArea::Text() const { return edit_->toPlainText(); }
void TextArea::SetText(const QString& text) { edit_->setPlainText(text); }
bool TextArea::ReadOnly() const { return edit_->isReadOnly(); }
void TextArea::SetReadOnly(bool on) { edit_->setReadOnly(on); }

bool TextArea::BuiltInMenuAction(const QString& itemName)
{
    switch (EditCommandFor(itemName)) {
    case EditCommand::Undo: edit_->undo(); return true;
    case EditCommand::Cut: edit_->cut(); return true;
    case EditCommand::Copy: edit_->copy(); return true;
    case EditCommand::Paste: edit_->paste(); return true;
    case EditCommand::Clear:
        if (!edit_->isReadOnly())
            edit_->textCursor().removeSelectedText();
        return true;
    case EditCommand::SelectAll: edit_->selectAll(); return true;
    case EditCommand::None: break;
    }
    return false;
}

void TextArea::EnableMenuItems(MenuItem& bar)
{
    EnableTextEditItems(bar, {edit_->isReadOnly(), edit_->textCursor().hasSelection(),
                              !edit_->document()->isEmpty(), edit_->document()->isUndoAvailable()});
}

/*
 * Wraps a QPlainTextEdit as a control that wraps lines at its width with no horizontal scrolling,
 * and routes the shared edit-menu commands and their enabling to that edit.
 */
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
    // Tab moves the focus on to the next control instead of typing a tab character.
    edit_->setTabChangesFocus(true);
}

QString TextArea::Text() const { return edit_->toPlainText(); }
void TextArea::SetText(const QString& text) { edit_->setPlainText(text); }
bool TextArea::ReadOnly() const { return edit_->isReadOnly(); }
void TextArea::SetReadOnly(bool on) { edit_->setReadOnly(on); }

bool TextArea::BuiltInMenuAction(const QString& itemName)
{
    return RunTextEditCommand(*edit_, itemName, [this] { edit_->textCursor().removeSelectedText(); });
}

void TextArea::EnableMenuItems(MenuItem& bar)
{
    EnableTextEditItems(bar, {edit_->isReadOnly(), edit_->textCursor().hasSelection(),
                              !edit_->document()->isEmpty(), edit_->document()->isUndoAvailable()});
}

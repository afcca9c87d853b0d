#include "toolkit/TextField.h"

#include "toolkit/EditCommands.h"
#include "toolkit/KeyText.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
class LineEdit : public QLineEdit {
public:
    explicit LineEdit(TextField& owner) : owner_(owner) {}

protected:
    // Through event() rather than keyPressEvent() so that Tab is offered too.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const QString text = KeyText(*key);
            if (!text.isEmpty() && owner_.KeyDown.Raise(owner_, text)) {
                e->accept();
                return true;
            }
        }
        return QLineEdit::event(e);
    }

private:
    TextField& owner_;
};
} // namespace

TextField::TextField()
    : Control(new LineEdit(*this))
    , edit_(static_cast<QLineEdit*>(Widget()))
{
}

QString TextField::Text() const { return edit_->text(); }
void TextField::SetText(const QString& text) { edit_->setText(text); }
bool TextField::ReadOnly() const { return edit_->isReadOnly(); }
void TextField::SetReadOnly(bool on) { edit_->setReadOnly(on); }

bool TextField::BuiltInMenuAction(const QString& itemName)
{
    switch (EditCommandFor(itemName)) {
    case EditCommand::Undo: edit_->undo(); return true;
    case EditCommand::Cut: edit_->cut(); return true;
    case EditCommand::Copy: edit_->copy(); return true;
    case EditCommand::Paste: edit_->paste(); return true;
    case EditCommand::Clear:
        if (edit_->hasSelectedText() && !edit_->isReadOnly())
            edit_->del();
        return true;
    case EditCommand::SelectAll: edit_->selectAll(); return true;
    case EditCommand::None: break;
    }
    return false;
}

void TextField::EnableMenuItems(MenuItem& bar)
{
    EnableTextEditItems(bar, {edit_->isReadOnly(), edit_->hasSelectedText(), !edit_->text().isEmpty(),
                              edit_->isUndoAvailable()});
}

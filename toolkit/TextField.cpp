/*
 * Wraps a QLineEdit subclass as a one-line field. Each typed key is first offered to the field's
 * KeyDown event, and the edit handles only the keys no handler took. Shared edit-menu commands are
 * routed to the edit.
 */
#include "toolkit/TextField.h"

#include "toolkit/EditCommands.h"
#include "toolkit/KeyText.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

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
            // A key that KeyText turns into no text always goes to the edit; a true result from
            // KeyDown swallows the key completely.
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
    // Any length, as an address bar takes; Qt's own limit cut text at 32767.
    edit_->setMaxLength(std::numeric_limits<int>::max());
}

QString TextField::Text() const { return edit_->text(); }
void TextField::SetText(const QString& text) { edit_->setText(text); }
bool TextField::ReadOnly() const { return edit_->isReadOnly(); }
void TextField::SetReadOnly(bool on) { edit_->setReadOnly(on); }

bool TextField::BuiltInMenuAction(const QString& itemName)
{
    return RunTextEditCommand(*edit_, itemName, [this] {
        // With no selection, del() would delete the character after the cursor, so the command
        // does nothing then.
        if (edit_->hasSelectedText())
            edit_->del();
    });
}

void TextField::EnableMenuItems(MenuItem& bar)
{
    EnableTextEditItems(bar, {edit_->isReadOnly(), edit_->hasSelectedText(), !edit_->text().isEmpty(),
                              edit_->isUndoAvailable()});
}

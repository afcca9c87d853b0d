#include "toolkit/PopupMenu.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Text.h"

#include <QComboBox>
#include <QWheelEvent>

namespace {
class Combo : public QComboBox {
public:
    explicit Combo(PopupMenu& owner) : owner_(owner)
    {
        // The wheel takes no focus here; without the focus it chooses nothing.
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QComboBox::currentIndexChanged, this, [this](int) { owner_.Change.Raise(owner_); });
        // A choice of the row already chosen changes no index; the user still chose it.
        connect(this, &QComboBox::activated, this, [this](int index) {
            if (index == indexAtPopup_ && index == currentIndex())
                owner_.Change.Raise(owner_);
            indexAtPopup_ = -2;
        });
    }

    void showPopup() override
    {
        indexAtPopup_ = currentIndex();
        QComboBox::showPopup();
    }

protected:
    // The wheel over a popup that lacks the focus is the user scrolling past
    // it, not choosing a row.
    void wheelEvent(QWheelEvent* event) override
    {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }

private:
    PopupMenu& owner_;
    int indexAtPopup_ = -2;
};
} // namespace

PopupMenu::PopupMenu()
    : Control(new Combo(*this))
    , combo_(static_cast<QComboBox*>(Widget()))
{
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void PopupMenu::AddRow(const QString& text)
{
    combo_->addItem(text);
}

void PopupMenu::InsertRow(qint64 row, const QString& text)
{
    if (row < 0 || row > combo_->count())
        throw OutOfBoundsException();
    combo_->insertItem(static_cast<int>(row), text);
}

void PopupMenu::RemoveRow(qint64 row)
{
    if (row < 0 || row >= combo_->count())
        throw OutOfBoundsException();
    combo_->removeItem(static_cast<int>(row));
}

void PopupMenu::DeleteAllRows()
{
    combo_->clear();
}

QString PopupMenu::List(qint64 row) const
{
    if (row < 0 || row >= combo_->count())
        throw OutOfBoundsException();
    return combo_->itemText(static_cast<int>(row));
}

qint64 PopupMenu::ListCount() const
{
    return combo_->count();
}

qint64 PopupMenu::ListIndex() const
{
    return combo_->currentIndex();
}

void PopupMenu::SetListIndex(qint64 row)
{
    if (row < -1 || row >= combo_->count()) {
        // No rows yet: nothing can be chosen, and that is no error.
        if (combo_->count() == 0)
            return;
        throw OutOfBoundsException();
    }
    combo_->setCurrentIndex(static_cast<int>(row));
}

void PopupMenu::SetInitialValue(const QString& rows)
{
    for (const QString& row : Split(ReplaceLineEndings(rows, EndOfLine()), EndOfLine()))
        combo_->addItem(row);
}

/*
 * Shows one line of plain, non-selectable text and raises Label's MouseEnter, MouseDown and
 * MouseUp events from the wrapped QLabel; a MouseUp is raised only for a press whose MouseDown
 * handler returned true.
 */
#include "toolkit/Label.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {
class LabelWidget : public QLabel {
public:
    explicit LabelWidget(Label& owner) : owner_(owner)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setTextInteractionFlags(Qt::NoTextInteraction);
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QLabel::enterEvent(event);
        owner_.MouseEnter.Raise(owner_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        wantsUp_ = owner_.MouseDown.Raise(owner_, p.x(), p.y());
        // An accepted press makes this widget receive the matching release; an ignored one goes on
        // to the parent.
        event->setAccepted(wantsUp_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release not asked for gets QLabel's own handling.
        if (!wantsUp_)
            return QLabel::mouseReleaseEvent(event);
        wantsUp_ = false;
        const QPoint p = event->position().toPoint();
        owner_.MouseUp.Raise(owner_, p.x(), p.y());
    }

private:
    Label& owner_;
    bool wantsUp_ = false;
};
} // namespace

Label::Label()
    : Control(new LabelWidget(*this))
    , label_(static_cast<QLabel*>(Widget()))
{
    SetTabStop(false);
}

QString Label::Text() const { return label_->text(); }
void Label::SetText(const QString& text) { label_->setText(text); }

void Label::SetTextAlign(int align)
{
    textAlign_ = align;
    // Any value other than 1 or 2, e.g. 5, aligns left.
    const Qt::Alignment h = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
    label_->setAlignment(h | Qt::AlignVCenter);
}

void Label::SetTransparent(bool on)
{
    transparent_ = on;
    // Without its own background fill, the parent shows through.
    label_->setAutoFillBackground(!on);
}

#include "toolkit/AnchorLayout.h"

#include <QWidget>

#include <algorithm>

AnchorLayout::AnchorLayout(QWidget* host)
    : QLayout(host)
{
    setContentsMargins(0, 0, 0, 0);
}

AnchorLayout::~AnchorLayout()
{
    for (const Entry& entry : entries_)
        delete entry.item;
}

AnchorLayout* AnchorLayout::Of(const QWidget* widget)
{
    const QWidget* host = widget ? widget->parentWidget() : nullptr;
    return host ? qobject_cast<AnchorLayout*>(host->layout()) : nullptr;
}

void AnchorLayout::SetDesignSize(QSize size)
{
    designSize_ = size;
    Replace();
}

void AnchorLayout::Add(QWidget* widget, const Anchoring* anchoring)
{
    if (AnchorLayout* previous = Of(widget))
        previous->removeWidget(widget);
    widget->setParent(parentWidget());
    entries_.push_back({new QWidgetItem(widget), anchoring});
    Replace();
}

const AnchorLayout& AnchorLayout::WindowLayout() const
{
    const AnchorLayout* outermost = this;
    // A widget that is no window always has a parent.
    for (const QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (const auto* layout = qobject_cast<const AnchorLayout*>(w->parentWidget()->layout()))
            outermost = layout;
    return *outermost;
}

QSize AnchorLayout::Growth() const
{
    const AnchorLayout& window = WindowLayout();
    return window.laidOut_ ? *window.laidOut_ - window.designSize_ : QSize(0, 0);
}

QRect AnchorLayout::Followed(const Anchoring& anchoring) const
{
    return anchoring.Followed(Growth());
}

void AnchorLayout::Replace()
{
    invalidate();
    if (parentWidget() && parentWidget()->isVisible())
        activate();
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const bool windowsOwn = &WindowLayout() == this;
    if (windowsOwn)
        laidOut_ = rect.size();
    const QSize growth = Growth();
    const QPoint origin = parentWidget()->mapTo(WindowLayout().parentWidget(), QPoint(0, 0));
    for (const Entry& entry : entries_)
        if (QWidget* widget = entry.item->widget(); widget && entry.anchoring)
            widget->setGeometry(entry.anchoring->Followed(growth).translated(-origin));
    // A page keeps its size when its container does not follow the window;
    // its controls still follow the window.
    if (windowsOwn)
        for (AnchorLayout* inner : parentWidget()->findChildren<AnchorLayout*>())
            if (inner != this)
                inner->Replace();
}

void AnchorLayout::addItem(QLayoutItem* item)
{
    entries_.push_back({item, nullptr});
    invalidate();
}

QLayoutItem* AnchorLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? entries_[static_cast<size_t>(index)].item : nullptr;
}

QLayoutItem* AnchorLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = entries_[static_cast<size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    return item;
}

int AnchorLayout::count() const
{
    return static_cast<int>(entries_.size());
}

QSize AnchorLayout::sizeHint() const
{
    return designSize_.isValid() ? designSize_ : QSize(0, 0);
}

QSize AnchorLayout::minimumSize() const
{
    return QSize(0, 0);
}

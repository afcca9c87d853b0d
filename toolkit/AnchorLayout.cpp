/*
 * Places the host's widgets from their Anchoring, given in window coordinates. The outermost
 * AnchorLayout in the window measures growth as its last laid-out size minus its design size. Each
 * layout shifts places by its host's origin in that window. When Qt sets the window layout's
 * geometry, it records the size, places its own widgets, then has every nested layout follow, and
 * a nested layout places again only when growth or origin changed.
 */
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
    // The layout owns every item it holds; deleting a QWidgetItem leaves its widget alive.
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
    // A widget taken from another AnchorLayout leaves that one first, so no two layouts place it.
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
    // Example: designed at 400x300 and last laid out at 500x350 gives a growth of 100x50. Before
    // the first layout the growth is zero, so places stay as designed.
    return window.laidOut_ ? *window.laidOut_ - window.designSize_ : QSize(0, 0);
}

QRect AnchorLayout::Followed(const Anchoring& anchoring) const
{
    return anchoring.Followed(Growth());
}

void AnchorLayout::Replace()
{
    if (parentWidget() && parentWidget()->isVisible())
        PlaceAll();
    else
        invalidate(); // Qt lays the host out as it shows
}

void AnchorLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Only the outermost layout records the size, since Growth reads it there alone.
    if (&WindowLayout() == this)
        laidOut_ = rect.size();
    PlaceAll();
}

void AnchorLayout::PlaceAll()
{
    Place();
    // Nested layouts place only their own widgets here; the window layout also makes the pages
    // follow.
    if (&WindowLayout() != this)
        return;
    // A page keeps its size when its container does not follow the window;
    // its controls still follow the window.
    for (AnchorLayout* inner : parentWidget()->findChildren<AnchorLayout*>())
        if (inner != this)
            inner->Follow();
}

void AnchorLayout::Follow()
{
    if (!parentWidget()->isVisible())
        invalidate();
    else if (placedFor_ != Frame())
        Place();
}

AnchorLayout::PlacingFrame AnchorLayout::Frame() const
{
    return {Growth(), parentWidget()->mapTo(WindowLayout().parentWidget(), QPoint(0, 0))};
}

void AnchorLayout::Place()
{
    placedFor_ = Frame();
    for (const Entry& entry : entries_)
        if (QWidget* widget = entry.item->widget(); widget && entry.anchoring)
            widget->setGeometry(entry.anchoring->Followed(placedFor_->growth).translated(-placedFor_->origin));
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

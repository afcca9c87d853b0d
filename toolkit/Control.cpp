/*
 * Control keeps each property it owns in its own fields and passes it to the widget when there is
 * one, so a control whose widget is gone still answers with its stored values or defaults.
 * Placement goes through the AnchorLayout of the widget's host when there is one, and through the
 * widget's geometry otherwise.
 */
#include "toolkit/Control.h"

#include "toolkit/AnchorLayout.h"
#include "toolkit/Event.h"
#include "toolkit/Exceptions.h"
#include "toolkit/MenuItem.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

Control::Control(QWidget* widget)
    : widget_(widget)
{
}

Control::~Control()
{
    // widget_ turns null once the widget is destroyed elsewhere, and deleting null does nothing.
    delete widget_.data();
}

QWidget* Control::Widget() const
{
    return static_cast<QWidget*>(widget_.data());
}

void Control::SetName(const QString& name)
{
    name_ = name;
    if (widget_)
        Widget()->setObjectName(name);
}

QRect Control::Place() const
{
    const AnchorLayout* layout = AnchorLayout::Of(Widget());
    // Without a layout the control sits where SetBounds put it; with one, the layout works out the
    // place from the anchoring at the window's present size.
    return layout ? layout->Followed(anchoring_) : anchoring_.placed;
}

int Control::Left() const { return Place().left(); }
int Control::Top() const { return Place().top(); }
int Control::Width() const { return Place().width(); }
int Control::Height() const { return Place().height(); }

void Control::SetBounds(int left, int top, int width, int height)
{
    anchoring_.placed = QRect(left, top, width, height);
    Replace();
}

void Control::SetLocks(bool left, bool top, bool right, bool bottom)
{
    anchoring_.lockLeft = left;
    anchoring_.lockTop = top;
    anchoring_.lockRight = right;
    anchoring_.lockBottom = bottom;
    Replace();
}

void Control::Replace()
{
    // The layout does the placing; without one the widget takes its designed rectangle as it is.
    if (AnchorLayout* layout = AnchorLayout::Of(Widget()))
        layout->Replace();
    else if (widget_)
        Widget()->setGeometry(anchoring_.placed);
}

QWidget* Control::PageHost(int) const
{
    return nullptr;
}

void Control::SetHost(QWidget* host)
{
    auto* layout = host ? qobject_cast<AnchorLayout*>(host->layout()) : nullptr;
    // A host without an AnchorLayout throws even when the widget is gone, naming the control in
    // the message.
    if (!layout)
        throw NilObjectException(QStringLiteral("%1 has nothing to be placed on.").arg(name_));
    if (!widget_)
        return;
    layout->Add(Widget(), &anchoring_);
    // A widget given a new parent is hidden until shown again.
    Widget()->setVisible(visible_);
}

void Control::SetTabStop(bool on)
{
    tabStop_ = on;
    // Only switching off touches the focus policy; switching back on leaves it as set.
    if (widget_ && !on)
        Widget()->setFocusPolicy(Qt::NoFocus);
}

void Control::SetVisible(bool on)
{
    visible_ = on;
    // Without a parent the widget would show as a window of its own.
    if (widget_ && Widget()->parentWidget())
        Widget()->setVisible(on);
}

bool Control::Enabled() const
{
    return widget_ && Widget()->isEnabled();
}

void Control::SetEnabled(bool on)
{
    if (widget_)
        Widget()->setEnabled(on);
}

MouseCursor Control::GetMouseCursor() const
{
    return widget_ ? Widget()->cursor().shape() : Cursors::StandardPointer;
}

void Control::SetMouseCursor(MouseCursor cursor)
{
    if (widget_)
        Widget()->setCursor(cursor);
}

void Control::SetTextFont(const QString& font, int size)
{
    if (!widget_)
        return;
    QFont f = QApplication::font();
    if (font == QLatin1String("SmallSystem")) {
        f = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
        // The smallest readable font is kept only when smaller than the application font;
        // otherwise it gets 85% of that size, so a 10 pt application font gives 8.5 pt.
        if (f.pointSizeF() >= QApplication::font().pointSizeF())
            f.setPointSizeF(QApplication::font().pointSizeF() * 0.85);
    } else if (font == QLatin1String("Courier")) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Courier is tried first, the system fixed font's family after it.
        f.setFamilies({QStringLiteral("Courier"), f.family()});
        f.setStyleHint(QFont::TypeWriter);
    } else if (font != QLatin1String("System") && !font.isEmpty()) {
        f.setFamily(font);
    }
    if (size > 0)
        f.setPointSize(size);
    Widget()->setFont(f);
}

void Control::AddMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    menuHandlers_.insert(itemName, std::move(handler));
}

bool Control::RunMenuHandler(const QString& itemName)
{
    const auto it = menuHandlers_.constFind(itemName);
    if (it == menuHandlers_.constEnd())
        return false;
    // Raised through an Event, so a handler that throws reports to UnhandledException and the call
    // gives false.
    Event<bool()> event;
    event.Connect(*it);
    return event.Raise();
}

bool Control::BuiltInMenuAction(const QString&)
{
    return false;
}

void Control::EnableMenuItems(MenuItem&)
{
}

void EnableMenuItem(MenuItem& bar, const QString& name, bool on)
{
    if (auto item = bar.FindItem(name))
        item->SetEnabled(on);
}

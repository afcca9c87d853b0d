#include "toolkit/Control.h"

#include "toolkit/Event.h"
#include "toolkit/MenuItem.h"
#include "toolkit/TabPanel.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

Control::Control(QWidget* widget)
    : widget_(widget)
{
}

Control::~Control()
{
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

int Control::Left() const { return widget_ ? Widget()->x() : placed_.x(); }
int Control::Top() const { return widget_ ? Widget()->y() : placed_.y(); }
int Control::Width() const { return widget_ ? Widget()->width() : placed_.width(); }
int Control::Height() const { return widget_ ? Widget()->height() : placed_.height(); }

void Control::SetBounds(int left, int top, int width, int height)
{
    placed_ = QRect(left, top, width, height);
    if (widget_)
        Widget()->setGeometry(placed_);
    if (owner_)
        owner_->AnchorToCurrentSize(*this);
}

void Control::SetLocks(bool left, bool top, bool right, bool bottom)
{
    lockLeft_ = left;
    lockTop_ = top;
    lockRight_ = right;
    lockBottom_ = bottom;
    if (owner_)
        owner_->AnchorToCurrentSize(*this);
}

void Control::ApplyAnchoring(int dw, int dh)
{
    if (!widget_)
        return;
    QRect r = placed_;
    if (lockRight_) {
        if (lockLeft_)
            r.setWidth(placed_.width() + dw);
        else
            r.moveLeft(placed_.left() + dw);
    }
    if (lockBottom_) {
        if (lockTop_)
            r.setHeight(placed_.height() + dh);
        else
            r.moveTop(placed_.top() + dh);
    }
    r.setWidth(std::max(0, r.width()));
    r.setHeight(std::max(0, r.height()));
    Widget()->setGeometry(r);
}

void Control::SetTabStop(bool on)
{
    tabStop_ = on;
    if (widget_ && !on)
        Widget()->setFocusPolicy(Qt::NoFocus);
}

void Control::SetVisible(bool on)
{
    visible_ = on;
    UpdateShown();
}

void Control::SetPageShown(bool shown)
{
    pageShown_ = shown;
    UpdateShown();
}

void Control::UpdateShown()
{
    if (widget_)
        Widget()->setVisible(visible_ && pageShown_);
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

void Control::SetInitialParent(const QString& name)
{
    initialParent_ = name;
    if (name.isEmpty() || !owner_)
        return;
    auto* panel = dynamic_cast<TabPanel*>(owner_->ControlByName(name));
    if (!panel)
        throw NilObjectException(QStringLiteral("No tab panel named %1.").arg(name));
    panel->AttachControl(*this);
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
        if (f.pointSizeF() >= QApplication::font().pointSizeF())
            f.setPointSizeF(QApplication::font().pointSizeF() * 0.85);
    } else if (font == QLatin1String("Courier")) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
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

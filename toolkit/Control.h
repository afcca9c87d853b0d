#pragma once
// Base of every control: its name, its place in window coordinates, its
// anchoring to the window's edges, its tab page and tab order, its own
// visibility, and the menu handlers it brings along.

#include "toolkit/Cursors.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class MenuItem;
class QWidget;
class TabPanel;
class Window;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QString Name() const { return name_; }
    void SetName(const QString& name);

    // The Qt widget that shows the control (tests and the platform layer only).
    QWidget* Widget() const;
    Window* Owner() const { return owner_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Places the control in window coordinates; this is also where the
    // anchoring measures from.
    void SetBounds(int left, int top, int width, int height);

    bool LockLeft() const { return lockLeft_; }
    bool LockTop() const { return lockTop_; }
    bool LockRight() const { return lockRight_; }
    bool LockBottom() const { return lockBottom_; }
    void SetLocks(bool left, bool top, bool right, bool bottom);

    // 0: on the window itself; 1..n: the page of the container tab panel.
    int TabPanelIndex() const { return tabPanelIndex_; }
    void SetTabPanelIndex(int page) { tabPanelIndex_ = page; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);

    // The control's own visibility; on a tab page it shows only while its page is selected too.
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);

    // Names the container: a tab panel of the same window, or empty for the window.
    QString InitialParent() const { return initialParent_; }
    void SetInitialParent(const QString& name);

    MouseCursor GetMouseCursor() const;
    void SetMouseCursor(MouseCursor cursor);

    // "System", "SmallSystem" or a family name; size 0 keeps the font's own size.
    void SetTextFont(const QString& font, int size = 0);

    // The control's own handlers for menu items, bound by item name.
    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool HasMenuHandler(const QString& itemName) const { return menuHandlers_.contains(itemName); }
    // Runs the control's handler for the item; false when it has none or it did not handle it.
    bool RunMenuHandler(const QString& itemName);
    // The control's built-in handling of a menu item (text controls edit); false when none.
    virtual bool BuiltInMenuAction(const QString& itemName);
    // Enables the menu items the control serves while it has the focus.
    virtual void EnableMenuItems(MenuItem& bar);

protected:
    explicit Control(QWidget* widget);

private:
    friend class Window;
    friend class TabPanel;
    void AttachTo(Window* owner) { owner_ = owner; }
    void ApplyAnchoring(int dw, int dh);
    void SetPageShown(bool shown);
    void UpdateShown();

    QPointer<QObject> widget_; // a QWidget
    Window* owner_ = nullptr;
    QString name_;
    QRect placed_;
    bool lockLeft_ = true;
    bool lockTop_ = true;
    bool lockRight_ = false;
    bool lockBottom_ = false;
    int tabPanelIndex_ = 0;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool visible_ = true;
    bool pageShown_ = true;
    QString initialParent_;
    QHash<QString, std::function<bool()>> menuHandlers_;
};

// Enables `name` in `bar` when it exists there.
void EnableMenuItem(MenuItem& bar, const QString& name, bool on = true);

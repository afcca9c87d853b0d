#pragma once
// Base of every control: its name, its place in window coordinates and its
// anchoring to the window's edges, its tab page and tab order, its own
// visibility, and the menu handlers it brings along.

#include "toolkit/Anchoring.h"
#include "toolkit/Cursors.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class MenuItem;
class QWidget;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QString Name() const { return name_; }
    void SetName(const QString& name);

    // The Qt widget that shows the control (tests and the platform layer only).
    QWidget* Widget() const;

    // Where the control is now, in window coordinates: its place followed to
    // the window's present size.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Places the control in window coordinates, for the window's size as
    // designed; this is also where the anchoring measures from.
    void SetBounds(int left, int top, int width, int height);

    bool LockLeft() const { return anchoring_.lockLeft; }
    bool LockTop() const { return anchoring_.lockTop; }
    bool LockRight() const { return anchoring_.lockRight; }
    bool LockBottom() const { return anchoring_.lockBottom; }
    void SetLocks(bool left, bool top, bool right, bool bottom);

    // 0: on the window itself; 1..n: the page of its container.
    int TabPanelIndex() const { return tabPanelIndex_; }
    void SetTabPanelIndex(int page) { tabPanelIndex_ = page; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);

    // The control's own visibility. On a page it shows while its page does;
    // a control on no window never shows by itself.
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);

    // Names the container, a control of the same window, or empty for the
    // window itself. The window reads it as the control is added to it.
    QString InitialParent() const { return initialParent_; }
    void SetInitialParent(const QString& name) { initialParent_ = name; }

    // A container's page `page` (1..n), which holds the controls placed on it;
    // null when there is no such page.
    virtual QWidget* PageHost(int page) const;
    // Puts the control on `host`, the window's content area or a container's
    // page, whose layout places it by its window coordinates.
    void SetHost(QWidget* host);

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
    QRect Place() const;
    void Replace();

    QPointer<QObject> widget_; // a QWidget
    QString name_;
    Anchoring anchoring_;
    int tabPanelIndex_ = 0;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool visible_ = true;
    QString initialParent_;
    QHash<QString, std::function<bool()>> menuHandlers_;
};

// Enables `name` in `bar` when it exists there.
void EnableMenuItem(MenuItem& bar, const QString& name, bool on = true);

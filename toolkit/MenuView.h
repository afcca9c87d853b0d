#pragma once
// Shows a tree of MenuItems in a Qt menu bar: builds its menus and actions,
// enables the items as a menu opens, and carries out the item chosen.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class Control;
class MenuBar;
class MenuItem;
class QMenu;
class QMenuBar;

class MenuView {
public:
    // `focused` answers the control that has the focus, or null.
    MenuView(QMenuBar& view, std::function<Control*()> focused);

    std::shared_ptr<MenuBar> Bar() const { return bar_; }
    // Shows `bar` in place of what the view showed.
    void SetBar(std::shared_ptr<MenuBar> bar);

    // Binds a handler to the item named `itemName`.
    void AddHandler(const QString& itemName, std::function<bool()> handler);
    // Carries out a chosen item: the focused control first, then the handler
    // bound to its name, then the item's own action.
    void Choose(MenuItem& item);
    // Sets Enabled of every auto-enabled item for the present focus.
    void EnableItems();

private:
    void Fill(QMenu& menu, MenuItem& parent);

    QMenuBar& view_;
    std::function<Control*()> focused_;
    std::shared_ptr<MenuBar> bar_;
    QHash<QString, std::function<bool()>> handlers_;
};

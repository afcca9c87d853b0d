/*
 * Builds Qt menus from a MenuBar tree and carries out the item chosen. SetBar adds one Qt menu per
 * top-level item, fills it recursively and links every item to its action; opening any top menu
 * reruns EnableItems. Choosing an item tries the focused control, then the handler stored under
 * the item's name, then the item's DefaultAction, and stops at the first that reports the choice
 * handled.
 */
#include "toolkit/MenuView.h"

#include "toolkit/Control.h"
#include "toolkit/Event.h"
#include "toolkit/MenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MenuView::MenuView(QMenuBar& view, std::function<Control*()> focused)
    : view_(view)
    , focused_(std::move(focused))
{
}

void MenuView::SetBar(std::shared_ptr<MenuBar> bar)
{
    bar_ = std::move(bar);
    // Clearing first removes the former bar's menus, so a null bar leaves the view empty.
    view_.clear();
    if (!bar_)
        return;
    for (qsizetype i = 0; i < bar_->Count(); ++i) {
        std::shared_ptr<MenuItem> top = bar_->Item(i);
        QMenu* menu = view_.addMenu(top->Text());
        QObject::connect(menu, &QMenu::aboutToShow, &view_, [this] { EnableItems(); });
        Fill(*menu, *top);
        top->SetAction(menu->menuAction());
    }
}

void MenuView::Fill(QMenu& menu, MenuItem& parent)
{
    for (qsizetype i = 0; i < parent.Count(); ++i) {
        std::shared_ptr<MenuItem> item = parent.Item(i);
        QAction* action = nullptr;
        // An item with children becomes a submenu and gets no triggered connection: only leaves
        // can be chosen.
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(item->Text());
            Fill(*sub, *item);
            action = sub->menuAction();
        } else {
            action = menu.addAction(item->Text());
            // The connection holds a weak pointer, so the action does not keep a dropped item
            // alive, and a trigger after the item is gone does nothing.
            std::weak_ptr<MenuItem> weak = item;
            QObject::connect(action, &QAction::triggered, &view_, [this, weak] {
                if (auto chosen = weak.lock())
                    Choose(*chosen);
            });
        }
        item->SetAction(action);
    }
}

void MenuView::AddHandler(const QString& itemName, std::function<bool()> handler)
{
    handlers_.insert(itemName, std::move(handler));
    // Enabling is redone at once so an item bound now shows as enabled without waiting for a menu
    // to open.
    EnableItems();
}

void MenuView::Choose(MenuItem& item)
{
    const QString name = item.Name();
    if (Control* focused = focused_()) {
        if (focused->RunMenuHandler(name) || focused->BuiltInMenuAction(name))
            return;
    }
    const auto it = handlers_.constFind(name);
    if (it != handlers_.constEnd()) {
        Event<bool()> event;
        event.Connect(*it);
        if (event.Raise())
            return;
    }
    try {
        // An exception from the item's own action is passed to UnhandledException and goes no
        // further.
        item.DefaultAction();
    } catch (...) {
        UnhandledException(std::current_exception());
    }
}

void MenuView::EnableItems()
{
    if (!bar_)
        return;
    const std::function<void(MenuItem&)> walk = [&](MenuItem& item) {
        for (qsizetype i = 0; i < item.Count(); ++i) {
            MenuItem& child = *item.Item(i);
            if (child.AutoEnable()) {
                // An auto-enabled item is enabled when it opens a submenu, quits the application
                // or has a handler under its name; every other auto-enabled leaf is disabled.
                const bool serves = child.Count() > 0 || dynamic_cast<QuitMenuItem*>(&child)
                    || handlers_.contains(child.Name());
                child.SetEnabled(serves);
            }
            walk(child);
        }
    };
    walk(*bar_);
    // The focused control runs after the walk, so its choices override what the walk set.
    if (Control* focused = focused_()) {
        try {
            focused->EnableMenuItems(*bar_);
        } catch (...) {
            // Enabling is cosmetic; a control that fails at it leaves the items as they are.
        }
    }
}

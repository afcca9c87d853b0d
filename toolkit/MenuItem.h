#pragma once
// Menu items as a tree of our own; MenuView shows them in Qt menus.

#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;

class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    MenuItem() = default;
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }

    QString Text() const { return text_; }
    void SetText(const QString& text);
    bool IsSeparator() const { return text_ == QStringLiteral("-"); }

    // Not set (nullopt) differs from set to the empty text.
    std::optional<QString> KeyboardShortcut() const { return shortcut_; }
    void SetKeyboardShortcut(const QString& shortcut);

    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool on) { autoEnable_ = on; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    QVariant Tag() const { return tag_; }
    void SetTag(const QVariant& tag) { tag_ = tag; }

    // Adds `item` as the last child.
    void Append(std::shared_ptr<MenuItem> item);
    // The direct child named `name`, or null.
    std::shared_ptr<MenuItem> Child(const QString& name) const;
    // The first item named `name` below this one, at any depth, or null.
    std::shared_ptr<MenuItem> FindItem(const QString& name) const;
    qsizetype Count() const { return static_cast<qsizetype>(children_.size()); }
    // The child at `index`; OutOfBoundsException outside 0 .. Count()-1.
    std::shared_ptr<MenuItem> Item(qsizetype index) const;
    MenuItem* Parent() const { return parent_; }

    // What the item does by itself when chosen and nobody handled it.
    // Returns true when it did something.
    virtual bool DefaultAction() { return false; }

    // The Qt action that shows this item, while one does.
    QAction* Action() const;
    void SetAction(QAction* action);

private:
    QString name_;
    QString text_;
    std::optional<QString> shortcut_;
    bool autoEnable_ = true;
    bool visible_ = true;
    bool enabled_ = true;
    QVariant tag_;
    std::vector<std::shared_ptr<MenuItem>> children_;
    MenuItem* parent_ = nullptr;
    QPointer<QObject> action_; // a QAction
};

// The menu bar: a MenuItem whose children are the menus.
class MenuBar : public MenuItem {};

// An item whose own action ends the application.
class QuitMenuItem : public MenuItem {
public:
    bool DefaultAction() override;
};

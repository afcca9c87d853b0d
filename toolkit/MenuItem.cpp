/*
 * Keeps a menu item's own state (text, shortcut, visibility, enabling) and copies each change onto
 * the Qt action that shows it, while there is one. SetAction copies the whole stored state onto a
 * newly attached action, so a setter called before or after attaching gives the same result. Items
 * form a tree: each parent owns its children through shared pointers, and each child points back
 * at its parent without owning it.
 */
#include "toolkit/MenuItem.h"

#include "toolkit/Exceptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

MenuItem::~MenuItem() = default;

QAction* MenuItem::Action() const
{
    // action_ is a QPointer, so once the QAction is destroyed this returns null and the setters
    // only store their value.
    return static_cast<QAction*>(action_.data());
}


void MenuItem::SetText(const QString& text)
{
    text_ = text;
    if (action_) {
        Action()->setText(text);
        // A text of "-" makes the action a separator, so the separator flag is reset on every text
        // change.
        Action()->setSeparator(IsSeparator());
    }
}

void MenuItem::SetKeyboardShortcut(const QString& shortcut)
{
    shortcut_ = shortcut;
    if (action_)
        Action()->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
}

void MenuItem::SetVisible(bool on)
{
    visible_ = on;
    if (action_)
        Action()->setVisible(on);
}

void MenuItem::SetEnabled(bool on)
{
    enabled_ = on;
    if (action_)
        Action()->setEnabled(on);
}

void MenuItem::Append(std::shared_ptr<MenuItem> item)
{
    // A null item is refused before parent_ is set, so children_ never holds null.
    if (!item)
        throw NilObjectException();
    item->parent_ = this;
    children_.push_back(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::Child(const QString& name) const
{
    for (const auto& child : children_)
        if (child->Name() == name)
            return child;
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::FindItem(const QString& name) const
{
    for (const auto& child : children_) {
        if (child->Name() == name)
            return child;
        // Depth first: a child's whole subtree is searched before its later siblings.
        if (auto found = child->FindItem(name))
            return found;
    }
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Item(qsizetype index) const
{
    if (index < 0 || index >= Count())
        throw OutOfBoundsException();
    return children_[static_cast<size_t>(index)];
}

void MenuItem::SetAction(QAction* action)
{
    action_ = action;
    if (!action)
        return;
    action->setText(text_);
    action->setSeparator(IsSeparator());
    action->setVisible(visible_);
    action->setEnabled(enabled_);
    // An unset shortcut leaves the action's shortcut alone; one set to the empty text is applied
    // and clears it.
    if (shortcut_)
        action->setShortcut(QKeySequence(*shortcut_, QKeySequence::PortableText));
}

bool QuitMenuItem::DefaultAction()
{
    QCoreApplication::quit();
    return true;
}

#pragma once
// Finding a part that a window holds (its deferred close, its put-off work)
// from any widget in it.

#include <QString>
#include <QWidget>

// The part of type T held by the window that `widget` is in, or is: the
// nearest window at or above `widget` that holds one, so that the widgets of
// a dialog find the part of the window the dialog belongs to. Null when none.
template <class T>
T* WindowPart(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->isWindow())
            continue;
        if (T* part = w->findChild<T*>(QString(), Qt::FindDirectChildrenOnly))
            return part;
    }
    return nullptr;
}

#pragma once
// Held by every box of ours (message boxes, questions, the page's dialogs,
// the open-file dialog) while it runs. The box belongs to a window, which
// it holds open: a close asked for while the box is up is carried out after
// the box, never inside its loop, and never deletes the box under it. No
// box opens for a window that is closing. Input held during a scan goes on
// being handed on while the box is up, inside its loop: the box takes what
// reaches it, and drops what lands on the window it blocks.

#include "toolkit/CloseHold.h"

#include <QPointer>
#include <QWidget>

class BoxHold {
public:
    // The box is to belong to `owner`; when none is given, to the active
    // window, or else to the program's window.
    explicit BoxHold(QWidget* owner = nullptr);

    // False when the window is closing: the box must not open.
    bool MayOpen() const;
    // The parent for the box; null when there is no window.
    QWidget* Owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
    CloseHold hold_;
};

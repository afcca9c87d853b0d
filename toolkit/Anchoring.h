#pragma once
// Where a control was placed, in window coordinates for the size the window
// was designed at, and which of the window's edges it keeps its distance to.

#include <QRect>
#include <QSize>

#include <algorithm>

struct Anchoring {
    QRect placed;
    bool lockLeft = true;
    bool lockTop = true;
    bool lockRight = false;
    bool lockBottom = false;

    // The place once the window has grown by `delta` (shrunk where negative):
    // locked to both edges of a side it stretches, to the far one it moves.
    QRect Followed(QSize delta) const
    {
        QRect r = placed;
        if (lockRight) {
            if (lockLeft)
                r.setWidth(placed.width() + delta.width());
            else
                r.moveLeft(placed.left() + delta.width());
        }
        if (lockBottom) {
            if (lockTop)
                r.setHeight(placed.height() + delta.height());
            else
                r.moveTop(placed.top() + delta.height());
        }
        r.setWidth(std::max(0, r.width()));
        r.setHeight(std::max(0, r.height()));
        return r;
    }
};

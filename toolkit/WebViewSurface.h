#pragma once
// A web view draws into a GL widget that the engine adds only once the view's
// page has started, after the view first shows. A window whose native window
// was made for plain drawing then has to be made again for GL: Qt destroys and
// re-creates it, and the window flickers.

class QWidget;

// Readies `window` for the web views in it before its native window is made:
// a hidden GL widget has Qt make that native window for GL from the start.
void ReadyForWebViews(QWidget& window);

#pragma once
// The one menu bar, with its File and Edit menus, shared by the application
// and the main window.

#include "toolkit/MenuItem.h"

#include <memory>

class MenuBar1 : public MenuBar {
public:
    // The shared menu bar, built on the first call.
    static std::shared_ptr<MenuBar1> Instance();

    void Constructor();
    // Builds the File menu.
    void Untitled0();
    // Builds the Edit menu.
    void Untitled1();
};

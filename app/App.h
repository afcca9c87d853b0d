#pragma once
#include "toolkit/Application.h"

#include <memory>

class App : public Application {
public:
    void Event_Open() override;
    void Constructor() {}
};

// The start-up chain, in the order main() runs it.
std::shared_ptr<App> NewAppInstance();
void LateStartup();
void MakeDefaultView();
// Runs the chain from the early start-up to the end of the event loop.
int Main();

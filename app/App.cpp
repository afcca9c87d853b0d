/*
 * Builds the application object, gives it its version data and the shared menu bar, then runs it,
 * with the main window created as the late start-up step. Any exception that escapes the run goes
 * to UnhandledException.
 */
#include "app/App.h"

#include "app/Maker.h"
#include "app/MenuBar1.h"
#include "prefs/Pref.h"
#include "toolkit/UnhandledException.h"
#include "window/MainWindow.h"

void App::Event_Open()
{
    Pref::Init();
    SetAutoQuit(true);
}

namespace {
// The program declares no document file types and binds no menu handler of
// the application's own.
void InitFileTypes() {}
void ApplicationAddMenuHandlers() {}
} // namespace

std::shared_ptr<App> NewAppInstance()
{
    InitFileTypes();
    auto app = std::make_shared<App>();
    app->Constructor();
    app->SetVersionData({1, 5, 0, 0, 0, Maker::LongVersion(), QStringLiteral("1.5"), QString()});
    app->SetMenuBar(MenuBar1::Instance());
    ApplicationAddMenuHandlers();
    return app;
}

void MakeDefaultView()
{
    MainWindow::Instance();
}

void LateStartup()
{
    MakeDefaultView();
}

int Main()
{
    try {
        return Application::Run(NewAppInstance(), LateStartup);
    } catch (...) {
        UnhandledException(std::current_exception());
    }
    // Reached only after Run threw and the exception was reported; the process then exits with 1.
    return 1;
}

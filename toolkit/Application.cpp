/*
 * Keeps one process-wide Application in a static shared_ptr. It raises that object's Open event,
 * runs the event loop, and destroys all windows once the loop ends. AutoQuit maps onto Qt's
 * quit-on-last-window-closed setting.
 */
#include "toolkit/Application.h"

#include "toolkit/MenuItem.h"
#include "toolkit/UnhandledException.h"
#include "toolkit/Window.h"

#include <QApplication>

#include <unistd.h>

namespace {
// The runtime's registration of the application object.
std::shared_ptr<Application>& registered()
{
    static std::shared_ptr<Application> app;
    return app;
}
} // namespace

Application::~Application() = default;

void Application::SetVersionData(const VersionData& data)
{
    version_ = data;
    QCoreApplication::setApplicationVersion(data.shortVersion);
}

bool Application::AutoQuit() const
{
    return QGuiApplication::quitOnLastWindowClosed();
}

void Application::SetAutoQuit(bool on)
{
    QGuiApplication::setQuitOnLastWindowClosed(on);
}

Application* Application::Current()
{
    return registered().get();
}

void Application::Start(std::shared_ptr<Application> app, const std::function<void()>& lateStartup)
{
    // Registered before Open, so Current() already answers inside the handler.
    registered() = std::move(app);
    try {
        registered()->Event_Open();
    } catch (...) {
        // An exception from Open is reported here, and startup still goes on to lateStartup.
        UnhandledException(std::current_exception());
    }
    if (lateStartup)
        lateStartup();
}

int Application::Run(std::shared_ptr<Application> app, const std::function<void()>& lateStartup)
{
    Start(std::move(app), lateStartup);
    const int code = QApplication::exec();
    // Windows are destroyed after the loop returns, while the application object is still
    // registered.
    Window::DestroyAll();
    return code;
}

void PrepareWebEngineEnvironment()
{
    // The engine refuses to run as root with its sandbox on; containers and CI run as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt reads this attribute only when it is set before the application object is built.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

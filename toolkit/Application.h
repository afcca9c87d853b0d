#pragma once
// The application object: version data, the shared menu bar, AutoQuit and
// the Open event. Exactly one is registered per process.

#include <QString>

#include <functional>
#include <memory>

class MenuBar;

class Application {
public:
    Application() = default;
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    struct VersionData {
        int majorVersion = 0;
        int minorVersion = 0;
        int bugVersion = 0;
        int nonReleaseVersion = 0;
        int stageCode = 0;
        QString longVersion;
        QString shortVersion;
        QString packageInfo;
    };
    void SetVersionData(const VersionData& data);
    const VersionData& Version() const { return version_; }

    std::shared_ptr<MenuBar> GetMenuBar() const { return menuBar_; }
    void SetMenuBar(std::shared_ptr<MenuBar> bar) { menuBar_ = std::move(bar); }

    bool AutoQuit() const;
    void SetAutoQuit(bool on);

    // The application's Open event; raised once by Run().
    virtual void Event_Open() {}

    // Registers `app` as the application object, raises its Open event, then
    // runs `lateStartup`.
    static void Start(std::shared_ptr<Application> app, const std::function<void()>& lateStartup);
    // Start, then the event loop. Returns the loop's exit code.
    static int Run(std::shared_ptr<Application> app, const std::function<void()>& lateStartup);
    static Application* Current();

private:
    VersionData version_;
    std::shared_ptr<MenuBar> menuBar_;
};

// Prepares the process for the web engine before QApplication exists.
void PrepareWebEngineEnvironment();

#include "support/ProgramFixture.h"

#include "app/App.h"
#include "window/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace {
// Inside the folder the test runner gave, where there is one: whatever Qt
// writes there late (its own settings, at exit) then stays in the build tree.
QString temporaryTemplate(const QByteArray& configHome)
{
    if (configHome.isEmpty())
        return QDir::tempPath() + QStringLiteral("/quelbrook-test-XXXXXX");
    QDir().mkpath(QString::fromLocal8Bit(configHome));
    return QString::fromLocal8Bit(configHome) + QStringLiteral("/prefs-XXXXXX");
}
} // namespace

ProgramFixture::ProgramFixture()
    : previousConfigHome_(qgetenv("XDG_CONFIG_HOME"))
    , dir_(temporaryTemplate(previousConfigHome_))
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
}

ProgramFixture::~ProgramFixture()
{
    CloseWindow();
    qputenv("XDG_CONFIG_HOME", previousConfigHome_);
}

QString ProgramFixture::PrefFile() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("Quelbrook.pref"));
}

MainWindow* ProgramFixture::Start()
{
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    Application::Start(NewAppInstance(), LateStartup);
    return MainWindow::Instance();
}

void ProgramFixture::CloseWindow()
{
    Window* live = Window::Live(QStringLiteral("MainWindow.MainWindow"));
    if (!live)
        return;
    QPointer<QWidget> frame = live->FrameWidget();
    live->Close();
    // The frame deletes itself later; wait for it so the next window starts clean.
    for (int i = 0; frame && i < 200; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
    }
}

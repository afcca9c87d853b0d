// The main window's start: it shows once, with its controls in it, and its
// native window is made once, also when the web engine's surface joins later.

#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QWebEngineView>

namespace {
// What happens to the program's window frames, from before the first shows.
class FrameWatcher : public QObject {
public:
    QStringList seen;
    // What the frame held as it first showed.
    QStringList heldAtFirstShow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->inherits("WindowFrame"))
            return false;
        auto* frame = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!seen.contains("show"))
                heldAtFirstShow = held(frame);
            seen << "show";
            break;
        case QEvent::Hide:
            seen << "hide";
            break;
        case QEvent::WinIdChange:
            seen << "native window";
            break;
        case QEvent::PlatformSurface:
            seen << (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                             == QPlatformSurfaceEvent::SurfaceCreated
                         ? "surface made"
                         : "surface destroyed");
            break;
        default:
            break;
        }
        return false;
    }

private:
    static QStringList held(QWidget* frame)
    {
        QStringList names;
        for (const char* name : {"Tabs", "iURL", "PopupURL", "web", "UserAgent"})
            if (frame->findChild<QWidget*>(name))
                names << name;
        return names;
    }
};
} // namespace

class WindowShowsOnceTest : public QObject {
    Q_OBJECT
private slots:
    void showsOnceWithItsControls()
    {
        FrameWatcher watcher;
        qApp->installEventFilter(&watcher);
        ProgramFixture program;
        MainWindow* w = program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(w->FrameWidget()));
        // The engine draws into a widget of its own, which it adds to the view
        // after the view shows.
        QTRY_VERIFY_WITH_TIMEOUT(w->web()->View()->findChild<QWidget*>(), 20000);
        qApp->removeEventFilter(&watcher);
        QCOMPARE(watcher.heldAtFirstShow,
                 QStringList({"Tabs", "iURL", "PopupURL", "web", "UserAgent"}));
        QCOMPARE(watcher.seen, QStringList({"surface made", "native window", "show"}));
    }
};

QB_TEST_MAIN(WindowShowsOnceTest)
#include "window_shows_once_test.moc"

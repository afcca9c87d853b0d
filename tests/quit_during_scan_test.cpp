// Quitting during a scan, as a user does it: the program itself, started on
// its own, a page address typed, a tab clicked, and File > "&Beenden" chosen
// by keyboard or with the mouse while the tab's scan runs. The scan holds
// that input and hands it on once it is over, each event to what is on top
// by then: the menu that the first click opened takes the second. The
// program then quits cleanly, its history whole.

#include "support/FormPages.h"
#include "support/LoopbackServer.h"
#include "support/ProgramFixture.h"
#include "support/ProgramProcess.h"
#include "support/ScanPages.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {
// Asks the loopback server for `path` once, the first time the page's
// title takes a text that `pattern` matches: the page tells the test that
// the scan it waits for is under way.
QByteArray tellingScript(const char* pattern, const char* path)
{
    return QByteArray("<script>(function () { var told = false;"
                      "new MutationObserver(function () {"
                      "  if (!told && ") + pattern + ".test(document.title)) { told = true; new Image().src = '" + path + "'; }"
           "}).observe(document.querySelector('title'), {characterData: true, childList: true, subtree: true});"
           "})();</script>";
}

// Asks for /ready once the page has loaded.
const QByteArray ready = "<script>addEventListener('load', function () { new Image().src = '/ready'; });</script>";
} // namespace

class QuitDuringScanTest : public QObject {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;
    // Where the user clicks, in the window's coordinates.
    QPoint urlField_;
    QList<QPoint> tabs_;
    QPoint fileMenu_;
    QPoint quitItem_;

    // Loads `path` in `program` as a user does, clicks tab `tab`, and returns
    // the page's URL once its scan is under way.
    QString scanning(ProgramProcess& program, XWindow window, const QString& path, int tab)
    {
        const QString url = server_->Url(path).toString();
        SendClick(window, urlField_);
        SendText(window, url);
        SendKeys(window, {Keysym::Return});
        if (!QTest::qWaitFor([this] { return !server_->RequestsFor("/ready").isEmpty(); }, 30000))
            return QStringLiteral("the page did not load: ") + program.Ending();
        SendClick(window, tabs_.value(tab));
        if (!QTest::qWaitFor([this] { return !server_->RequestsFor("/reading").isEmpty(); }, 30000))
            return QStringLiteral("the scan did not start: ") + program.Ending();
        return url;
    }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        // Each page asks for /reading once the scan is under way.
        server_->Serve("/big", LinksPage(20000, tellingScript("/\\/l\\d+$/", "/reading") + ready));
        server_->Serve("/slow", SlowFormPage(1000, tellingScript("/./", "/reading") + ready));
        server_->Serve("/huge", LinksPage(30000, tellingScript("/\\/l\\d+$/", "/reading") + ready));
        server_->Serve("/fields", FormPage(QStringLiteral("f"), 2000) + tellingScript("/./", "/reading") + ready);

        // The same code lays the same window out in this process too.
        ProgramFixture program;
        MainWindow* w = program.Start();
        QWidget* frame = w->FrameWidget();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QWidget* field = w->iURL()->Widget();
        urlField_ = field->mapTo(frame, field->rect().center());
        QTabBar* bar = static_cast<QTabWidget*>(w->Tabs()->Widget())->tabBar();
        for (int k = 0; k < bar->count(); ++k)
            tabs_ << bar->mapTo(frame, bar->tabRect(k).center());

        // The File menu, opened as the menu bar opens it, so that its items
        // lie where the program's will.
        auto* menus = frame->findChild<QMenuBar*>();
        QVERIFY(menus);
        QAction* file = menus->actions().value(0);
        QVERIFY(file && file->menu());
        fileMenu_ = menus->mapTo(frame, menus->actionGeometry(file).center());
        menus->setActiveAction(file);
        QMenu* menu = file->menu();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QAction* quit = menu->actions().value(1);
        QVERIFY(quit);
        QCOMPARE(quit->text(), QStringLiteral("&Beenden"));
        quitItem_ = frame->mapFromGlobal(menu->mapToGlobal(menu->actionGeometry(quit).center()));
        menu->close();
    }

    void init() { server_->ClearRequests(); }

    // File > "&Beenden" chosen during the scan by keyboard (Alt, Down, B),
    // then Escape, or nothing while the scan runs into its budget; or File,
    // then "&Beenden" where the menu opens, clicked with the mouse 0.4 s
    // apart, so that the menu the first click opens takes the second. Each
    // way the program quits once the scan is over, with exit code 0, its
    // history whole.
    void quittingDuringAScan_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("how");
        QTest::newRow("keys and Escape on 20,000 links") << "/big" << 2 << "keys and Escape";
        QTest::newRow("keys on a slow page, and the budget") << "/slow" << 1 << "keys";
        QTest::newRow("clicks on 2,000 fields") << "/fields" << 1 << "clicks";
        QTest::newRow("clicks on 30,000 links") << "/huge" << 2 << "clicks";
    }
    void quittingDuringAScan()
    {
        QFETCH(QString, path);
        QFETCH(int, tab);
        QFETCH(QString, how);
        ProgramProcess program;
        QVERIFY(program.Started());
        const XWindow window = program.Window();
        QVERIFY2(window, qPrintable(program.Ending()));
        const QString url = scanning(program, window, path, tab);
        QVERIFY2(url.startsWith(QStringLiteral("http:")), qPrintable(url));

        if (how == "clicks") {
            SendClick(window, fileMenu_);
            QTest::qWait(400); // the user's pace, not a wait for the program
            SendClick(window, quitItem_);
        } else {
            QList<unsigned> keys = {Keysym::Alt, Keysym::Down, 'b'};
            if (how == "keys and Escape")
                keys << Keysym::Escape;
            SendKeys(window, keys);
        }

        QVERIFY2(program.WaitForEnd(120000), qPrintable(program.Ending()));
        QVERIFY2(program.EndedNormally() && program.ExitCode() == 0, qPrintable(program.Ending()));
        QCOMPARE(program.StoredHistory(), QStringList({url}));
    }
};

QB_TEST_MAIN(QuitDuringScanTest)
#include "quit_during_scan_test.moc"

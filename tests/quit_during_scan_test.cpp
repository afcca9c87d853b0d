// Quitting during a scan, as a user does it: the program itself, started on
// its own, a page address typed, a tab clicked, and File > "&Beenden" chosen
// by keyboard while the tab's scan runs. The scan holds those keys and hands
// them on once it is over; the program then quits cleanly, its history whole.

#include "support/LoopbackServer.h"
#include "support/ProgramFixture.h"
#include "support/ProgramProcess.h"
#include "support/ScanPages.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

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

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        // Each page asks for /reading once the scan is under way.
        server_->Serve("/big", LinksPage(20000, tellingScript("/\\/l\\d+$/", "/reading") + ready));
        server_->Serve("/slow", SlowFormPage(1000, tellingScript("/./", "/reading") + ready));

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
    }

    void init() { server_->ClearRequests(); }

    // Alt, Down, B (File, "&Beenden") during the scan, and then Escape, or
    // nothing while the scan runs into its budget: either way the program
    // quits once the scan is over, with exit code 0, its history whole.
    void quittingByKeyboardDuringAScan_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape on 20,000 links") << "/big" << 2 << true;
        QTest::newRow("a slow page and the budget") << "/slow" << 1 << false;
    }
    void quittingByKeyboardDuringAScan()
    {
        QFETCH(QString, path);
        QFETCH(int, tab);
        QFETCH(bool, escape);
        ProgramProcess program;
        QVERIFY(program.Started());
        const XWindow window = program.Window();
        QVERIFY2(window, qPrintable(program.Ending()));

        const QString url = server_->Url(path).toString();
        SendClick(window, urlField_);
        SendText(window, url);
        SendKeys(window, {Keysym::Return});
        QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor("/ready").isEmpty(), 30000);

        SendClick(window, tabs_.value(tab));
        QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor("/reading").isEmpty(), 30000);

        QList<unsigned> keys = {Keysym::Alt, Keysym::Down, 'b'};
        if (escape)
            keys << Keysym::Escape;
        SendKeys(window, keys);

        QVERIFY2(program.WaitForEnd(120000), qPrintable(program.Ending()));
        QVERIFY2(program.EndedNormally() && program.ExitCode() == 0, qPrintable(program.Ending()));
        QCOMPARE(program.StoredHistory(), QStringList({url}));
    }
};

QB_TEST_MAIN(QuitDuringScanTest)
#include "quit_during_scan_test.moc"

// Boxes of ours and the window they belong to: a window that is closing
// gets no box, and a close asked for while a box of ours is up waits for
// the box. The input is real X events on the program's window.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {
// A page of 20,000 links /l0, /l1, ...
QByteArray bigPage()
{
    return "<!DOCTYPE html><title>links</title><body><script>"
           "for (var i = 0; i < 20000; ++i) {"
           "  var a = document.createElement('a'); a.href = '/l' + i; a.textContent = i;"
           "  document.body.appendChild(a);"
           "}</script>";
}
} // namespace

class HeldInputTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }
    QTabBar* tabBar() const { return static_cast<QTabWidget*>(w_->Tabs()->Widget())->tabBar(); }
    // Clicks tab `k` through the X server.
    void clickTab(int k) const { SendClick(tabBar(), tabBar()->tabRect(k).center()); }

    // Loads `path`, then clicks tab `tab`, whose scan presses Escape after
    // `escapeAfter` values (none when 0); returns once the scan is over.
    void scanByClick(const QString& path, int tab, int escapeAfter)
    {
        QVERIFY(LoadAndWait(*w_->web(), served(path)));
        int count = 0;
        w_->web()->ObserveScripts([this, &count, escapeAfter](const QString&) {
            if (++count == escapeAfter)
                SendKeys(w_->FrameWidget(), {Keysym::Escape});
        });
        clickTab(tab);
        QTRY_VERIFY_WITH_TIMEOUT(count > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::overrideCursor(), nullptr, 60000);
        w_->web()->ObserveScripts({});
    }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/big", bigPage());
    }

    // While the box is up, the window manager asks the window to close, or
    // the program closes it: the box is not taken down with the window. The
    // program's close follows the box; the window manager's request is not
    // passed on by the toolkit while a modal box blocks the window, which
    // then stays.
    void aCloseWhileTheBoxIsUpWaitsForTheBox_data()
    {
        QTest::addColumn<bool>("byProgram");
        QTest::newRow("close request") << false;
        QTest::newRow("closed by the program") << true;
    }
    void aCloseWhileTheBoxIsUpWaitsForTheBox()
    {
        QFETCH(bool, byProgram);
        QPointer<QWidget> frame = w_->FrameWidget();
        QPointer<QWidget> box;
        bool shown = false;
        bool frameDuringBox = false;
        WhenModalShows([&](QWidget* modal) {
            box = modal;
            shown = true;
            if (byProgram)
                w_->Close();
            else
                SendCloseRequest(frame);
            // Long enough for the request to come through the X server, and
            // for anything the close set going.
            QTimer::singleShot(500, modal, [&, modal] {
                frameDuringBox = frame && modal->isVisible();
                modal->close();
            });
        }, 120000);
        scanByClick("/big", 2, 200);
        QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
        QTRY_VERIFY(!box);
        QVERIFY2(frameDuringBox, "the box went with the window");
        if (byProgram) {
            QTRY_VERIFY(!frame);
            w_ = nullptr;
        } else {
            QTest::qWait(200);
            QVERIFY(frame && frame->isVisible());
        }
    }

    // A load error is reported while the window closes at the end of a
    // scan: no box opens for the closing window, which then closes.
    void noLoadErrorBoxForAClosingWindow()
    {
        MessageBoxWatcher boxes;
        QPointer<QWidget> frame = w_->FrameWidget();
        QVERIFY(LoadAndWait(*w_->web(), served("/big")));
        int count = 0;
        w_->web()->ObserveScripts([this, &count, frame](const QString&) {
            if (++count == 200) {
                w_->web()->LoadURL(QString());
                SendCloseRequest(frame);
            }
        });
        clickTab(2);
        QTRY_VERIFY_WITH_TIMEOUT(!frame, 60000);
        w_ = nullptr;
        QCOMPARE(boxes.Texts(), QStringList());
    }
};

QB_TEST_MAIN(HeldInputTest)
#include "held_input_test.moc"

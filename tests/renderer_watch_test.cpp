// The watch that ends a renderer holding a new page of its own site behind
// it: it ends only that old renderer, never a busy new page or one showing
// a dialog, never replaces a load asked for since, and hides no failure.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/TestSupport.h"
#include "toolkit/HTMLViewer.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
constexpr int kLoadTimeoutMs = 20000;
const auto kBound = std::chrono::milliseconds(500);
} // namespace

class RendererWatchTest : public QObject {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/page", "<!DOCTYPE html><title>Page</title><p>first</p>");
        server_->Serve("/other", "<!DOCTYPE html><title>Other</title><p>other</p>");
        // Its own script keeps its renderer busy for four bounds at load.
        server_->Serve("/busy", "<!DOCTYPE html><title>Busy</title><script>"
                                "var t = Date.now(); while (Date.now() - t < 2000) {}</script>");
        server_->Serve("/alert", "<!DOCTYPE html><title>Alert</title><script>alert('read me');</script>");
        server_->Serve("/hang", "<!DOCTYPE html><title>Hang</title><script>"
                                "addEventListener('load', function () { setTimeout(function () { for (;;) {} }, 0); });"
                                "</script>");
    }

    void init() { server_->ClearRequests(); }

    // A new page of the same site that is busy at load, or whose alert the
    // user reads for a while: its renderer is left alone, and the page
    // requested once.
    void aBusyNewPageIsLoadedOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("busy script") << "/busy";
        QTest::newRow("alert read for three bounds") << "/alert";
    }
    void aBusyNewPageIsLoadedOnce()
    {
        QFETCH(QString, path);
        auto viewer = ShownViewer();
        viewer->SetScriptTimeout(kBound);
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        QSignalSpy ended(viewer->View()->page(), &QWebEnginePage::renderProcessTerminated);
        const auto boxes = std::make_shared<int>(0);
        if (path == "/alert") {
            WhenModalShows([boxes](QWidget* box) {
                ++*boxes;
                QTimer::singleShot(3 * kBound, box, [box] { static_cast<QDialog*>(box)->accept(); });
            });
        }
        QVERIFY(LoadAndWait(*viewer, served(path)));
        QTest::qWait(2 * kBound.count());
        QCOMPARE(ended.size(), 0);
        QCOMPARE(server_->RequestsFor(path).size(), 1);
        QCOMPARE(*boxes, path == "/alert" ? 1 : 0);
    }

    // The renderer of a hung page is ended to let the next page through;
    // a load the user asks for before that page is made again wins, and
    // its failure is shown.
    void aLoadMadeMeanwhileWinsAndItsFailureShows()
    {
        auto viewer = ShownViewer();
        viewer->SetScriptTimeout(kBound);
        QStringList errors;
        viewer->Error.Connect([&errors](HTMLViewer&, qint64, const QString& message) { errors << message; });
        QVERIFY(LoadAndWait(*viewer, served("/hang")));
        QWebEnginePage* page = viewer->View()->page();
        QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
        // Connected after the view's own handler: it runs once the view has seen the end.
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, page,
                         [&] { viewer->LoadURL(served("/missing")); });
        viewer->LoadURL(served("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kLoadTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor("/missing").isEmpty(), kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, kLoadTimeoutMs);
        QVERIFY2(errors[0].contains("/missing"), qPrintable(errors[0]));
        QTest::qWait(2 * kBound.count());
        QCOMPARE(page->url(), server_->Url("/missing"));
        QCOMPARE(errors.size(), 1);
    }
};

QB_TEST_MAIN(RendererWatchTest)
#include "renderer_watch_test.moc"

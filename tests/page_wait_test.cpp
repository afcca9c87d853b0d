// How the web view waits for a page: what happens while it waits (events
// held, dialogs answered unseen, no CancelLoad, no nested wait), and how a
// page that stopped answering is dealt with: the watch that ends a renderer
// holding a new page of its own site behind it ends only that old renderer,
// never a busy new page, one showing a dialog or one that a page of another
// site does not wait on, never replaces a load asked for since, and hides no
// failure.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/TestSupport.h"
#include "toolkit/HTMLViewer.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {
constexpr int kLoadTimeoutMs = 20000;
const auto kWatchBound = std::chrono::milliseconds(500);

// Runs `script` in the page's own world, without waiting.
void inPage(HTMLViewer& viewer, const QString& script)
{
    viewer.View()->page()->runJavaScript(script);
}

// Keeps the page's script engine busy for `ms` in its own world.
QString busy(int ms)
{
    return QStringLiteral("var t = Date.now(); while (Date.now() - t < %1) {}").arg(ms);
}
} // namespace

class PageWaitTest : public QObject {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/page", "<!DOCTYPE html><title>Page</title><p id=marker>first</p>");
        server_->Serve("/other", "<!DOCTYPE html><title>Other</title><p id=marker>other</p>");
        server_->Serve("/hang", "<!DOCTYPE html><title>Hang</title><script>"
                                "addEventListener('load', function () { setTimeout(function () { for (;;) {} }, 0); });"
                                "</script>");
        // Its own script keeps its renderer busy for four watch bounds at load.
        server_->Serve("/busy", "<!DOCTYPE html><title>Busy</title><script>"
                                "var t = Date.now(); while (Date.now() - t < 2000) {}</script>");
        server_->Serve("/alert", "<!DOCTYPE html><title>Alert</title><script>alert('read me');</script>");
        server_->Serve("/alert-later", "<!DOCTYPE html><title>Later</title><script>"
                                       "addEventListener('load', function () { setTimeout(function () { alert('wait'); }, 0); });"
                                       "</script>");
    }

    void init() { server_->ClearRequests(); }

    // A page busy for a while misses one wait, is then failed at once, and
    // is asked again once its late answer came.
    void lateAnswerMakesThePageAnswerAgain()
    {
        auto viewer = ShownViewer();
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        viewer->SetScriptTimeout(std::chrono::milliseconds(200));
        inPage(*viewer, busy(1500));
        QVERIFY(!viewer->EvaluateScript("1"));

        bool spun = false;
        QTimer::singleShot(0, this, [&spun] { spun = true; });
        QVERIFY(!viewer->EvaluateScript("2"));
        QVERIFY(!viewer->RunScriptReadingTitle("document.title='x'"));
        QVERIFY(viewer->DocumentHTML().isEmpty());
        QVERIFY(!viewer->EditClear_Action());
        QVERIFY2(!spun, "a page known not to answer was waited for again");

        viewer->SetScriptTimeout(PageWait::kBound);
        QTRY_COMPARE_WITH_TIMEOUT(AnswerText(viewer->EvaluateScript("6 * 7")), QString("42"), kLoadTimeoutMs);
    }

    void newDocumentGetsItsOwnChance()
    {
        auto viewer = ShownViewer();
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        viewer->SetScriptTimeout(std::chrono::milliseconds(200));
        inPage(*viewer, "for (;;) {}");
        QVERIFY(!viewer->EvaluateScript("1"));
        QVERIFY(!viewer->EvaluateScript("1"));

        // The same site would share the stuck renderer; the view ends it first.
        viewer->SetScriptTimeout(PageWait::kBound);
        QVERIFY(LoadAndWait(*viewer, served("/other")));
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.getElementById('marker').textContent")), QString("other"));
        QCOMPARE(viewer->DocumentTitle(), QString("Other")); // nothing read yet on this document
    }

    // Nothing of ours asked the page anything before it hung: the next load
    // of its site still gets through, and without an error to show. The
    // page's loop starts from a timer after its load, so the watch's first
    // question may come before it; the second row makes sure it does.
    void hungPageDoesNotHoldTheNextPageOfItsSite_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hangsOnceAsked");
        QTest::newRow("hung after its load") << "/hang" << false;
        QTest::newRow("hangs once it answered") << "/page" << true;
    }
    void hungPageDoesNotHoldTheNextPageOfItsSite()
    {
        QFETCH(QString, path);
        QFETCH(bool, hangsOnceAsked);
        auto viewer = ShownViewer();
        viewer->SetScriptTimeout(std::chrono::milliseconds(500));
        QStringList errors;
        viewer->Error.Connect([&errors](HTMLViewer&, qint64, const QString& message) { errors << message; });
        QVERIFY(LoadAndWait(*viewer, served(path)));
        QSignalSpy hung(viewer->View()->page(), &QWebEnginePage::renderProcessTerminated);

        QSignalSpy finished(viewer->View()->page(), &QWebEnginePage::loadFinished);
        viewer->LoadURL(served("/other"));
        // Queued behind the watch's question, which the page so answers
        // before it hangs, and long before the new page can commit.
        if (hangsOnceAsked)
            inPage(*viewer, "for (;;) {}");
        // The first try, stuck behind the old renderer, ends when it goes; the second loads.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && finished.last().value(0).toBool(), kLoadTimeoutMs);
        QCOMPARE(hung.size(), 1); // the stuck renderer was ended
        viewer->SetScriptTimeout(PageWait::kBound);
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.getElementById('marker').textContent")), QString("other"));
        QCoreApplication::processEvents();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join("; ")));
    }

    void answeringPageIsLeftAlone()
    {
        auto viewer = ShownViewer();
        viewer->SetScriptTimeout(std::chrono::milliseconds(500));
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        QSignalSpy ended(viewer->View()->page(), &QWebEnginePage::renderProcessTerminated);
        // A slow page of the same site: the old one answers meanwhile.
        server_->Serve("/slow", {200, "<!DOCTYPE html><title>Slow</title>", {}, 1500});
        QVERIFY(LoadAndWait(*viewer, served("/slow")));
        QCOMPARE(ended.size(), 0);
    }

    // A page of another site commits in a renderer of its own: the old page,
    // busy for longer than the bound, holds nothing back and is left alone,
    // whether the watch asks it or the view already knows it does not answer.
    // The new page is requested once.
    void aBusyPageOfAnotherSiteIsNotEnded_data()
    {
        QTest::addColumn<bool>("knownNotToAnswer");
        QTest::newRow("asked as the load starts") << false;
        QTest::newRow("known not to answer") << true;
    }
    void aBusyPageOfAnotherSiteIsNotEnded()
    {
        QFETCH(bool, knownNotToAnswer);
        auto viewer = ShownViewer();
        viewer->SetScriptTimeout(kWatchBound);
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        QWebEnginePage* page = viewer->View()->page();
        const qint64 oldRenderer = page->renderProcessPid();
        QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
        // Another host name of this machine: another site.
        server_->Serve("/elsewhere",
                       {200, "<!DOCTYPE html><title>Elsewhere</title><p id=marker>elsewhere</p>", {}, 1000});
        QUrl elsewhere = server_->Url("/elsewhere");
        elsewhere.setHost("localhost");

        inPage(*viewer, busy(4 * kWatchBound.count()));
        if (knownNotToAnswer)
            QVERIFY(!viewer->EvaluateScript("1"));
        QVERIFY(LoadAndWait(*viewer, elsewhere.toString()));
        QCOMPARE(ended.size(), 0);
        QCOMPARE(server_->RequestsFor("/elsewhere").size(), 1);
        QVERIFY(page->renderProcessPid() != oldRenderer); // the new site's own
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.getElementById('marker').textContent")),
                 QString("elsewhere"));
    }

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
        viewer->SetScriptTimeout(kWatchBound);
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        QSignalSpy ended(viewer->View()->page(), &QWebEnginePage::renderProcessTerminated);
        const auto boxes = std::make_shared<int>(0);
        if (path == "/alert") {
            WhenModalShows([boxes](QWidget* box) {
                ++*boxes;
                QTimer::singleShot(3 * kWatchBound, box, [box] { static_cast<QDialog*>(box)->accept(); });
            });
        }
        QVERIFY(LoadAndWait(*viewer, served(path)));
        QTest::qWait(2 * kWatchBound.count());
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
        viewer->SetScriptTimeout(kWatchBound);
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
        QTest::qWait(2 * kWatchBound.count());
        QCOMPARE(page->url(), server_->Url("/missing"));
        QCOMPARE(errors.size(), 1);
    }

    // The user loads the next page of the site while reading a box of the
    // page: its renderer waits for the box, and is not ended under it.
    void aRendererShowingADialogIsNotEnded()
    {
        auto viewer = ShownViewer();
        viewer->SetScriptTimeout(kWatchBound);
        QVERIFY(LoadAndWait(*viewer, served("/alert-later")));
        QWebEnginePage* page = viewer->View()->page();
        QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
        bool shown = false;
        WhenModalShows([&](QWidget* box) {
            shown = true;
            viewer->LoadURL(served("/other"));
            QTimer::singleShot(4 * kWatchBound, box, [box] { static_cast<QDialog*>(box)->accept(); });
        });
        QTRY_VERIFY_WITH_TIMEOUT(shown, kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(page->url(), server_->Url("/other"), kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), QString("Other"), kLoadTimeoutMs);
        QCOMPARE(ended.size(), 0);
        QCOMPARE(server_->RequestsFor("/other").size(), 1);
    }

    // What the engine reports during a wait (here a navigation the page
    // starts and its failure) reaches the handlers only once the wait is
    // over, in order; CancelLoad is not asked for a navigation begun inside
    // the wait, which goes ahead.
    void eventsWaitUntilTheWaitIsOver()
    {
        auto viewer = ShownViewer();
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        // Another host name: another renderer, free to report while this one is busy.
        QUrl missing = server_->Url("/missing");
        missing.setHost("localhost");

        bool returned = false;
        QStringList raised;
        QStringList asked;
        viewer->CancelLoad.Connect([&](HTMLViewer&, const QString& url) {
            asked << url;
            return false;
        });
        viewer->DocumentBegin.Connect([&](HTMLViewer&, const QString& url) {
            raised << QStringLiteral("Begin %1 %2").arg(url).arg(returned);
        });
        viewer->DocumentProgressChanged.Connect([&](HTMLViewer&, const QString&, qint64) {
            if (!returned)
                raised << QStringLiteral("Progress during the wait");
        });
        viewer->Error.Connect([&](HTMLViewer&, qint64 code, const QString&) {
            raised << QStringLiteral("Error %1 %2").arg(code).arg(returned);
        });
        QSignalSpy engineStarted(viewer->View()->page(), &QWebEnginePage::loadStarted);
        QSignalSpy engineFinished(viewer->View()->page(), &QWebEnginePage::loadFinished);

        const std::optional<QVariant> done = viewer->EvaluateScript(
            QStringLiteral("location.href = '%1'; %2; 'done'").arg(missing.toString(), busy(3000)));
        returned = true;
        QCOMPARE(AnswerText(done), QString("done"));
        QCOMPARE(engineStarted.size(), 1); // the engine did report inside the wait
        QVERIFY(raised.isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(!engineFinished.isEmpty(), kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 2, kLoadTimeoutMs);
        QCOMPARE(raised, QStringList({"Begin " + missing.toString() + " 1", "Error 404 1"}));
        QVERIFY(asked.isEmpty());
    }

    // A dialog the page opens while the view waits for it is answered at
    // once, unseen; one opened otherwise shows as usual.
    void dialogsDuringAWaitAreAnsweredUnseen()
    {
        auto viewer = ShownViewer();
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        MessageBoxWatcher boxes;
        // Queued ahead of the evaluation in the page's thread, so they come while it waits.
        inPage(*viewer, "alert('a');"
                        "document.body.dataset.c = confirm('c');"
                        "document.body.dataset.p = prompt('p', 'default');");
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.body.dataset.c + ' ' + document.body.dataset.p")),
                 QString("false null"));
        QCOMPARE(boxes.Texts(), QStringList());
    }

    // The view goes while it waits for its page: the wait ends with no
    // answer and touches nothing of the view.
    void aViewDestroyedDuringAWait()
    {
        auto viewer = ShownViewer();
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        HTMLViewer* view = viewer.get();
        QTimer::singleShot(200, this, [&viewer] { viewer.reset(); });
        QCOMPARE(AnswerText(view->EvaluateScript(busy(1000) + "; 1")), QString("<nothing>"));
        QVERIFY(!viewer);
    }

    void noWaitNestsInAnother()
    {
        auto viewer = ShownViewer();
        QVERIFY(LoadAndWait(*viewer, served("/page")));
        std::optional<std::optional<QVariant>> inner;
        QTimer::singleShot(100, this, [&] { inner = viewer->EvaluateScript("1"); });
        QCOMPARE(AnswerText(viewer->EvaluateScript(busy(600) + "; 2")), QString("2"));
        QVERIFY(inner.has_value());
        QVERIFY(!inner->has_value());
        QCOMPARE(AnswerText(viewer->EvaluateScript("3")), QString("3"));
    }
};

QB_TEST_MAIN(PageWaitTest)
#include "page_wait_test.moc"

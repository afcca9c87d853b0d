// The web view control on the real engine: its load events, errors,
// cancelling, user agent, script evaluation in an isolated world, and the
// Edit menu on the page.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/TestSupport.h"
#include "toolkit/HTMLViewer.h"
#include "toolkit/MenuItem.h"

#include <QClipboard>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {
// Drives an HTMLViewer against the real web engine, loading pages from local fixture files and
// from a loopback server whose routes initTestCase sets up once for every test. EventLog
// subscribes to the viewer's five events and keeps them in the order raised, so a test can check
// for Begin, then Progress, then Complete, or for a single Error; loadAndWait clears that log,
// starts a load and waits for it to end. The script rows share one viewer, made by the first
// evaluateScript row and released in cleanupTestCase, while the other tests each make their own.
// Edit tests go through openEditPage, set a selection by script, and then run an action or ask the
// viewer to enable a menu. kLoadTimeoutMs bounds each wait on the engine.
constexpr int kLoadTimeoutMs = 20000;

// Builds a file URL under the QB_FIXTURES directory and returns its string form, because the tests
// compare this string directly with the URLs the viewer reports in its events.
QString fixtureUrl(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral(QB_FIXTURES "/") + name).toString();
}

// The viewer's events as they were raised, in order.
struct Raised {
    // Of, Ended and Completed match these exact literals, so a different spelling here is never
    // found.
    QString kind; // Open, Begin, Progress, Complete, Error
    QString url;
    // A percentage for Progress, which the load test holds to 0..100, the code for Error, and 0
    // for the other kinds.
    qint64 number = 0; // progress or error code
    QString message;
};

// Holds a reference to the viewer, so it must be destroyed first; each test declares it after the
// viewer, and so it goes before the viewer does.
class EventLog {
public:
    // Every handler captures this and appends to entries, which keeps a single timeline across all
    // kinds of event.
    explicit EventLog(HTMLViewer& viewer)
        : viewer_(viewer)
    {
        viewer.Open.Connect([this](HTMLViewer&) { entries << Raised{"Open", {}, 0, {}}; });
        viewer.DocumentBegin.Connect([this](HTMLViewer&, const QString& url) { entries << Raised{"Begin", url, 0, {}}; });
        viewer.DocumentProgressChanged.Connect(
            [this](HTMLViewer&, const QString& url, qint64 p) { entries << Raised{"Progress", url, p, {}}; });
        viewer.DocumentComplete.Connect(
            [this](HTMLViewer&, const QString& url) { entries << Raised{"Complete", url, 0, {}}; });
        viewer.Error.Connect(
            [this](HTMLViewer&, qint64 code, const QString& m) { entries << Raised{"Error", {}, code, m}; });
    }
    // Connects empty handlers in place of the lambdas above, so none of them can run against a log
    // that no longer exists. This matters for the shared script viewer, which outlives the log
    // made for its first load.
    ~EventLog()
    {
        viewer_.Open.Connect({});
        viewer_.DocumentBegin.Connect({});
        viewer_.DocumentProgressChanged.Connect({});
        viewer_.DocumentComplete.Connect({});
        viewer_.Error.Connect({});
    }
    // Copying is not allowed because the handlers point at the original's this, so a copy would
    // never see any events.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    QList<Raised> entries;

    // Returns a copy that keeps the order in which the events were raised.
    QList<Raised> Of(const QString& kind) const
    {
        QList<Raised> found;
        for (const Raised& r : entries)
            if (r.kind == kind)
                found << r;
        return found;
    }
    // True once any Complete or Error is present, whatever its URL; callers clear entries before a
    // load so that an older ending does not count.
    bool Ended() const { return !Of("Complete").isEmpty() || !Of("Error").isEmpty(); }
    // Needs an exact string match, so a completion of an earlier or redirected URL returns false.
    bool Completed(const QString& url) const
    {
        for (const Raised& r : entries)
            if (r.kind == "Complete" && r.url == url)
                return true;
        return false;
    }

private:
    HTMLViewer& viewer_;
};

// Loads `url` and waits until the load has ended; true when it completed.
bool loadAndWait(HTMLViewer& viewer, EventLog& log, const QString& url)
{
    // Clearing first stops a Complete or Error from an earlier load from ending the wait at once.
    // The result is false on timeout, on Error, or when the only completion was for a different
    // URL.
    log.entries.clear();
    viewer.LoadURL(url);
    return QTest::qWaitFor([&log] { return log.Ended(); }, kLoadTimeoutMs) && log.Completed(url);
}

// Uses the name as the caption too, so FindItem can look the item up by the same string.
std::shared_ptr<MenuItem> item(const QString& name)
{
    auto i = std::make_shared<MenuItem>();
    i->SetName(name);
    i->SetText(name);
    return i;
}

// The order is Cut, Copy, Clear, Paste, SelectAll; the enabled column in enableMenuItems_data is
// indexed in this same order.
const QStringList kEditItems = {"EditCut", "EditCopy", "EditClear", "EditPaste", "EditSelectAll"};

// A menu bar with an Edit menu holding the view's five items and Undo.
std::shared_ptr<MenuBar> editMenuBar()
{
    // EditUndo is added as well so the tests can check that the viewer leaves items that are not
    // its own alone.
    auto bar = std::make_shared<MenuBar>();
    auto edit = item("EditMenu");
    edit->Append(item("EditUndo"));
    for (const QString& name : kEditItems)
        edit->Append(item(name));
    bar->Append(edit);
    return bar;
}

// Lets the edit tests list their actions as a data column and dispatch them through run.
enum class EditAction { Cut, Copy, Paste, Clear, SelectAll };

bool run(HTMLViewer& viewer, EditAction action)
{
    switch (action) {
    case EditAction::Cut: return viewer.EditCut_Action();
    case EditAction::Copy: return viewer.EditCopy_Action();
    case EditAction::Paste: return viewer.EditPaste_Action();
    case EditAction::Clear: return viewer.EditClear_Action();
    case EditAction::SelectAll: return viewer.EditSelectAll_Action();
    }
    // Reached only for a value outside the enum, which gives false instead of running off the end
    // of the function.
    return false;
}
} // namespace

// Registers EditAction so it can be used as a QTest data column type.
Q_DECLARE_METATYPE(EditAction)

class HTMLViewerTest : public QObject {
    Q_OBJECT
private:
    // Created in initTestCase with the test object as its Qt parent and shared by all tests;
    // routes added later, such as /ua, stay for the rest of the run.
    LoopbackServer* server_ = nullptr;
    // One viewer for the script rows, which leave nothing behind that matters.
    std::unique_ptr<HTMLViewer> scriptViewer_;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

    // A viewer showing the edit fixture, with the focus on the page.
    void openEditPage(HTMLViewer& viewer, EventLog& log)
    {
        // The window has to be exposed before focus can land, and the page needs focus for edit
        // commands to reach it. QTRY allows for focus landing on a child widget of the view. A
        // failing QVERIFY here only leaves this helper, which is why callers check
        // currentTestFailed afterwards.
        QVERIFY(QTest::qWaitForWindowExposed(viewer.Widget()));
        QVERIFY(loadAndWait(viewer, log, fixtureUrl("html_viewer_edit.html")));
        QApplication::setActiveWindow(viewer.Widget());
        viewer.View()->setFocus();
        QTRY_VERIFY(viewer.View()->hasFocus() || viewer.View()->isAncestorOf(QApplication::focusWidget()));
    }

    // Sends the page's own world into an endless loop; scripts sent after it
    // queue up behind it in the renderer.
    static void hang(HTMLViewer& viewer)
    {
        // Runs through the page itself instead of EvaluateScript, so the loop never returns and
        // blocks later scripts; nothing in this file ever breaks it.
        viewer.View()->page()->runJavaScript("for (;;) {}");
    }

    static QString fieldValue(HTMLViewer& viewer)
    {
        // Reads the edit fixture's field through EvaluateScript, which gives the value the page's
        // own code cannot fake.
        return AnswerText(viewer.EvaluateScript("document.getElementById('field').value"));
    }

private slots:
    void initTestCase()
    {
        // Routes defined here last for the whole run; /hold uses the Never option so a load of it
        // stays under way, which replacedLoadIsNoError depends on.
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/page", "<!DOCTYPE html><title>Served page</title><p id=marker>first page</p>");
        server_->Serve("/other", "<!DOCTYPE html><title>Other page</title><p id=marker>other page</p>");
        server_->Serve("/hold", {200, "<p>late</p>", {}, LoopbackServer::Never});
        // The page's own script fakes every input's value and replaces eval.
        server_->Serve("/override",
                       "<!DOCTYPE html><title>Override</title><input id=f value=real><script>"
                       "Object.defineProperty(HTMLInputElement.prototype, 'value', {get() { return 'fake'; }});"
                       "window.eval = function () { return 'hijacked'; };"
                       "document.title = document.getElementById('f').value;"
                       "</script>");
        // The header allows scripts only from the page's own origin, so the inline script is
        // blocked and the title keeps its markup value.
        server_->Serve("/csp", {200,
                                "<!DOCTYPE html><title>CSP page</title>"
                                "<script>document.title = 'page script ran';</script><p>strict</p>",
                                {{"Content-Security-Policy", "default-src 'none'; script-src 'self'"}}});
    }

    // Drops the shared script viewer here, while the application and its engine are still up.
    void cleanupTestCase() { scriptViewer_.reset(); }

    // failOnWarning applies only to the current test, so it is set again before each one.
    void init()
    {
        // The page must go before its profile, whatever the test did.
        QTest::failOnWarning(QRegularExpression("Release of profile requested"));
    }

    // The counter stays at 0 right after construction and reaches 1 only once the event loop runs.
    // The extra processEvents gives a second Open the chance to show up. Creation alone loads no
    // document.
    void openIsRaisedOnceAfterCreation()
    {
        HTMLViewer viewer;
        int opened = 0;
        viewer.Open.Connect([&opened](HTMLViewer&) { ++opened; });
        QCOMPARE(opened, 0); // queued, so a handler connected after creation gets it
        QTRY_COMPARE(opened, 1);
        QCoreApplication::processEvents();
        QCOMPARE(opened, 1);
        QVERIFY(!viewer.HasDocument());
    }

    void loadRaisesBeginProgressComplete_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("file") << "file";
        QTest::newRow("loopback") << "loopback";
    }
    // Checks that the sequence is Begin, then one or more Progress events, then Complete, all for
    // the same URL. The size of at least 3 is what requires at least one Progress. The Open raised
    // on creation is cleared first so it does not count as the first event.
    void loadRaisesBeginProgressComplete()
    {
        QFETCH(QString, where);
        const QString url = where == "file" ? fixtureUrl("html_viewer_page.html") : served("/page");
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QTRY_COMPARE(log.entries.size(), 1); // Open
        log.entries.clear();
        QVERIFY(!viewer->HasDocument());

        viewer->LoadURL(url);
        QVERIFY(log.entries.isEmpty()); // returns at once, raises nothing inside the call
        QTRY_VERIFY_WITH_TIMEOUT(log.Ended(), kLoadTimeoutMs);

        const QList<Raised>& e = log.entries;
        QVERIFY(e.size() >= 3);
        QCOMPARE(e.first().kind, QString("Begin"));
        QCOMPARE(e.first().url, url);
        QCOMPARE(e.last().kind, QString("Complete"));
        QCOMPARE(e.last().url, url);
        for (qsizetype i = 1; i + 1 < e.size(); ++i) {
            QCOMPARE(e[i].kind, QString("Progress"));
            QCOMPARE(e[i].url, url);
            QVERIFY(e[i].number >= 0 && e[i].number <= 100);
        }
        QVERIFY(viewer->HasDocument());
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.getElementById('marker').textContent")), QString("first page"));
    }

    // refusedAtOnce marks addresses rejected before the engine sees them: those give a lone Error
    // with code -300 and no Begin. The other rows reach the engine, start with Begin, and name the
    // address in their message.
    void loadFailureRaisesError_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("refusedAtOnce"); // never reaches the engine
        QTest::newRow("closed loopback port") << "closed-port" << false;
        QTest::newRow("port the engine refuses") << "http://127.0.0.1:1/" << false;
        QTest::newRow("scheme alone") << "http://" << true;
        QTest::newRow("secure scheme alone") << "https://" << true;
        QTest::newRow("no IPv4 address") << "http://999.999.999.999/" << true;
        QTest::newRow("space in host") << "http://exa mple.com/" << true;
        QTest::newRow("no scheme") << "no scheme here" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("script address") << "javascript:void 0" << true;
    }
    void loadFailureRaisesError()
    {
        QFETCH(QString, address);
        QFETCH(bool, refusedAtOnce);
        if (address == "closed-port") {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            address = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        } // closed here: nobody listens there any more
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QTRY_COMPARE(log.entries.size(), 1);
        log.entries.clear();

        viewer->LoadURL(address);
        QVERIFY(log.entries.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!log.Of("Error").isEmpty(), kLoadTimeoutMs);
        // After the first Error, processing events once more lets a duplicate show up, which makes
        // the count of one meaningful.
        QCoreApplication::processEvents();

        QCOMPARE(log.Of("Error").size(), 1);
        const Raised error = log.Of("Error").first();
        QVERIFY2(!error.message.trimmed().isEmpty(), qPrintable(address));
        QVERIFY2(!error.message.contains('<'), qPrintable(error.message)); // plain text
        QVERIFY(error.number != 0 && error.number != -3);
        QVERIFY(log.Of("Complete").isEmpty());
        if (refusedAtOnce) {
            QCOMPARE(log.entries.size(), 1);
            QCOMPARE(error.number, qint64(-300));
        } else {
            QCOMPARE(log.entries.first().kind, QString("Begin"));
            QVERIFY2(error.message.contains(address), qPrintable(error.message));
        }
    }

    // The server has no /missing route, so it replies with 404. The viewer raises Error with that
    // status instead of Complete, yet the server's own page is still shown and counts as a
    // document.
    void httpErrorStatusIsReportedAndThePageShown()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        const QString url = served("/missing");
        QVERIFY(!loadAndWait(*viewer, log, url));
        QCOMPARE(log.Of("Error").size(), 1);
        QCOMPARE(log.Of("Error").first().number, qint64(404));
        const QString message = log.Of("Error").first().message;
        QVERIFY2(message.contains(url) && message.contains("404") && !message.contains('<'), qPrintable(message));
        QVERIFY(log.Of("Complete").isEmpty());
        // The server's own page is on show, and it counts as a document.
        QVERIFY(viewer->HasDocument());
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.body.textContent")), QString("Not Found"));
    }

    // Waiting until the server has seen the /hold request makes sure the first load is really
    // under way. Replacing it with /page must raise no Error, give Begin for both URLs in order,
    // and exactly one Complete.
    void replacedLoadIsNoError()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        const QString held = served("/hold");
        const QString page = served("/page");
        server_->ClearRequests();
        viewer->LoadURL(held);
        QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor("/hold").isEmpty(), kLoadTimeoutMs); // under way
        viewer->LoadURL(page);
        QTRY_VERIFY_WITH_TIMEOUT(log.Completed(page), kLoadTimeoutMs);
        QCoreApplication::processEvents();

        QVERIFY(log.Of("Error").isEmpty());
        QCOMPARE(log.Of("Complete").size(), 1);
        QStringList begun;
        for (const Raised& r : log.Of("Begin"))
            begun << r.url;
        QCOMPARE(begun, QStringList({held, page}));
    }

    // The handler returns true to cancel, and it is asked once for every navigation. For the
    // cancelled load, the page's loadFinished signal is the point to check from: by then the
    // viewer must have raised nothing, sent no request, and left the first page in place.
    void cancelLoadStopsTheNavigation()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QStringList asked;
        viewer->CancelLoad.Connect([&asked](HTMLViewer&, const QString& url) {
            asked << url;
            return url.endsWith("/other");
        });
        const QString page = served("/page");
        const QString other = served("/other");
        QVERIFY(loadAndWait(*viewer, log, page));
        QCOMPARE(asked, QStringList({page})); // asked for each navigation; false lets it go

        server_->ClearRequests();
        log.entries.clear();
        QSignalSpy finished(viewer->View()->page(), &QWebEnginePage::loadFinished);
        viewer->LoadURL(other);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadTimeoutMs); // the engine gave up on it
        QCoreApplication::processEvents();

        QCOMPARE(asked, QStringList({page, other}));
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.entries.value(0).kind)); // stopped on purpose: no events
        QVERIFY(server_->RequestsFor("/other").isEmpty());
        QCOMPARE(viewer->View()->url().toString(), page);
        QCOMPARE(AnswerText(viewer->EvaluateScript("location.href")), page);
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.getElementById('marker').textContent")), QString("first page"));
    }

    // Reads the header of the latest /ua request, or gives an empty string when no request has
    // arrived, which then differs from any agent expected.
    void userAgentReachesTheServerAndStays()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        const QString engineDefault = viewer->UserAgent();
        QVERIFY(!engineDefault.isEmpty());
        server_->Serve("/ua", "<!DOCTYPE html><title>UA</title>");
        const auto agentSent = [this] {
            const QList<LoopbackServer::Request> r = server_->RequestsFor("/ua");
            return r.isEmpty() ? QString() : QString::fromUtf8(r.last().Header("User-Agent"));
        };

        server_->ClearRequests();
        QVERIFY(loadAndWait(*viewer, log, served("/ua")));
        QCOMPARE(agentSent(), engineDefault);

        // After this, the agent must show up both in the request header and in the page's
        // navigator.userAgent. Empty or blank values are ignored, and a new viewer still starts
        // from the engine default.
        const QString agent = "QuelbrookTest/1.0 (agent check)";
        viewer->SetUserAgent(agent);
        QCOMPARE(viewer->UserAgent(), agent);
        server_->ClearRequests();
        QVERIFY(loadAndWait(*viewer, log, served("/ua")));
        QCOMPARE(agentSent(), agent);
        QCOMPARE(AnswerText(viewer->EvaluateScript("navigator.userAgent")), agent);

        // Nothing, or blanks only, which the engine cannot send: the agent in force stays.
        for (const QString& nothing : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
            viewer->SetUserAgent(nothing);
            QCOMPARE(viewer->UserAgent(), agent);
            server_->ClearRequests();
            QVERIFY(loadAndWait(*viewer, log, served("/ua")));
            QCOMPARE(agentSent(), agent);
        }

        // Each viewer has a profile of its own.
        HTMLViewer another;
        QCOMPARE(another.UserAgent(), engineDefault);
    }

    // answers false means EvaluateScript returns no value. undefined maps to an invalid QVariant.
    // U+2028 and U+2029 end lines in script, so the line-separator row is three statements whose
    // last value is 3. The break-out row must give no answer, as any syntax error does, and never
    // the array it builds.
    void evaluateScript_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("number") << "6 * 7" << true << QVariant(42);
        QTest::newRow("string") << "'a' + 'b'" << true << QVariant("ab");
        QTest::newRow("boolean") << "1 < 2" << true << QVariant(true);
        QTest::newRow("array") << "[1, 'two']" << true << QVariant(QVariantList{1, "two"});
        QTest::newRow("object") << "({k: 'v'})" << true << QVariant(QVariantMap{{"k", "v"}});
        QTest::newRow("statements give their completion value") << "var n = 2;\nn * 3" << true << QVariant(6);
        QTest::newRow("undefined") << "undefined" << true << QVariant();
        QTest::newRow("quotes and backslashes") << R"js('"' + "'" + '\\' + "\n")js" << true << QVariant("\"'\\\n");
        QTest::newRow("line separators in the code") << QString("1;\u2028 2\u2029 3") << true << QVariant(3);
        QTest::newRow("beyond ASCII") << QString("'\u00e9\U0001F600'") << true << QVariant(QString("\u00e9\U0001F600"));
        QTest::newRow("markup") << "'</script><!--' + ']]>'" << true << QVariant("</script><!--]]>");
        QTest::newRow("throws") << "throw new Error('no')" << false << QVariant();
        QTest::newRow("throws a plain value") << "throw 0" << false << QVariant();
        QTest::newRow("syntax error") << "1 +" << false << QVariant();
        QTest::newRow("tries to break out") << "'x'); (function () { return [true, 'escaped']; })(" << false << QVariant();
    }
    // The first row creates and loads the shared viewer. The log lives only inside this block, so
    // its handlers are replaced before the later rows run.
    void evaluateScript()
    {
        QFETCH(QString, script);
        QFETCH(bool, answers);
        QFETCH(QVariant, expected);
        if (!scriptViewer_) {
            scriptViewer_ = ShownViewer();
            EventLog log(*scriptViewer_);
            QVERIFY(loadAndWait(*scriptViewer_, log, fixtureUrl("html_viewer_page.html")));
        }
        const std::optional<QVariant> result = scriptViewer_->EvaluateScript(script);
        QCOMPARE(result.has_value(), answers);
        if (answers)
            QCOMPARE(*result, expected);
    }

    // No load was made, so there is still no document after Open, and the script gets no answer
    // both before and after the engine starts.
    void evaluateScriptWithoutDocument()
    {
        HTMLViewer viewer;
        QVERIFY(!viewer.EvaluateScript("1 + 1"));
        bool opened = false;
        viewer.Open.Connect([&opened](HTMLViewer&) { opened = true; });
        QTRY_VERIFY(opened);
        QVERIFY(!viewer.EvaluateScript("1 + 1")); // still none once the engine is up
    }

    // The title was set by the page's own script, which shows that its fakes took effect.
    // EvaluateScript still reads the field's real value and uses the built-in eval, which gives a
    // number where the page's replacement would give a string.
    void evaluateScriptSeesTheTrueDocument()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QVERIFY(loadAndWait(*viewer, log, served("/override")));
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.title")), QString("fake")); // the page's fake is in force
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.getElementById('f').value")), QString("real"));
        QCOMPARE(AnswerText(viewer->EvaluateScript("typeof eval('1')")), QString("number"));
    }

    void evaluateScriptDespiteStrictPolicy_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("header") << "header";
        QTest::newRow("meta tag") << "meta";
    }
    // The unchanged title shows the policy blocked the page's inline script, while EvaluateScript
    // can still run a function and return [2, 4].
    void evaluateScriptDespiteStrictPolicy()
    {
        QFETCH(QString, where);
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QVERIFY(loadAndWait(*viewer, log, where == "header" ? served("/csp") : fixtureUrl("html_viewer_csp.html")));
        // The policy is in force: the page's own script did not run.
        QCOMPARE(AnswerText(viewer->EvaluateScript("document.title")), QString("CSP page"));
        const std::optional<QVariant> doubled = viewer->EvaluateScript("[1, 2].map(function (n) { return n * 2; })");
        QVERIFY(doubled);
        QCOMPARE(*doubled, QVariant(QVariantList{2, 4}));
    }

    void editActionsWithoutDocument_data()
    {
        QTest::addColumn<EditAction>("action");
        QTest::newRow("cut") << EditAction::Cut;
        QTest::newRow("copy") << EditAction::Copy;
        QTest::newRow("paste") << EditAction::Paste;
        QTest::newRow("clear") << EditAction::Clear;
        QTest::newRow("select all") << EditAction::SelectAll;
    }
    // Without a document, every edit action returns false.
    void editActionsWithoutDocument()
    {
        QFETCH(EditAction, action);
        HTMLViewer viewer;
        QVERIFY(!run(viewer, action));
    }

    void editActionsChangeThePage_data()
    {
        QTest::addColumn<EditAction>("action");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("clipboardBefore");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("selection");
        QTest::newRow("cut") << EditAction::Cut << 0 << 5 << "old" << " world" << "hello" << "0-0";
        QTest::newRow("copy") << EditAction::Copy << 6 << 11 << "old" << "hello world" << "world" << "6-11";
        QTest::newRow("paste at the caret") << EditAction::Paste << 0 << 0 << "say " << "say hello world" << "say " << "4-4";
        QTest::newRow("paste over a selection") << EditAction::Paste << 0 << 5 << "HELLO" << "HELLO world" << "HELLO" << "5-5";
        QTest::newRow("clear") << EditAction::Clear << 0 << 6 << "old" << "world" << "old" << "0-0";
        QTest::newRow("clear with a bare caret") << EditAction::Clear << 5 << 5 << "old" << "hello world" << "old" << "5-5";
        QTest::newRow("select all") << EditAction::SelectAll << 2 << 2 << "old" << "hello world" << "old" << "0-11";
    }
    // The field starts as "hello world". In the cut row, selecting 0-5 and cutting leaves "
    // world", puts "hello" on the clipboard and puts the caret at 0-0. Pasting "say " at caret 0
    // gives "say hello world" with the caret at 4-4.
    void editActionsChangeThePage()
    {
        QFETCH(EditAction, action);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, clipboardBefore);
        QFETCH(QString, value);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, selection);
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        openEditPage(*viewer, log);
        // openEditPage's QVERIFY only returned from the helper, so the test has to stop here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QGuiApplication::clipboard()->setText(clipboardBefore);
        QVERIFY(viewer->EvaluateScript(
            QStringLiteral("var f = document.getElementById('field'); f.focus(); f.setSelectionRange(%1, %2); true")
                .arg(from)
                .arg(to)));

        QVERIFY(run(*viewer, action));
        // The page applies edit commands asynchronously, hence the retries. The final compare
        // checks again after the clipboard wait, so a later change to the field would still fail.
        QTRY_COMPARE_WITH_TIMEOUT(fieldValue(*viewer), value, kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(
            AnswerText(viewer->EvaluateScript(
                "var f = document.getElementById('field'); f.selectionStart + '-' + f.selectionEnd")),
            selection, kLoadTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), clipboardAfter, kLoadTimeoutMs);
        QCOMPARE(fieldValue(*viewer), value);
    }

    // Without a document the viewer's five items come out disabled, while EditUndo, which is not
    // the viewer's, stays enabled.
    void enableMenuItemsWithoutDocument()
    {
        HTMLViewer viewer;
        auto bar = editMenuBar();
        viewer.EnableMenuItems(*bar);
        for (const QString& name : kEditItems)
            QVERIFY2(!bar->FindItem(name)->Enabled(), qPrintable(name));
        QVERIFY(bar->FindItem("EditUndo")->Enabled()); // not the view's
    }

    void enableMenuItems_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("clipboard"); // empty: cleared
        // Cut, Copy, Clear, Paste, SelectAll
        QTest::addColumn<QList<bool>>("enabled");
        // %1 is the element id and %2 and %3 are the selection range. Per the rows, a password
        // field enables neither Cut nor Copy, and a read-only field enables only Copy besides
        // SelectAll.
        const QString select = "var e = document.getElementById('%1'); e.focus(); e.setSelectionRange(%2, %3);";
        QTest::newRow("nothing selected")
            << "document.activeElement.blur(); getSelection().removeAllRanges();" << "x"
            << QList<bool>{false, false, false, false, true};
        QTest::newRow("selection in text")
            << "document.activeElement.blur(); getSelection().selectAllChildren(document.getElementById('text'));"
            << "x" << QList<bool>{false, true, false, false, true};
        QTest::newRow("selection in a field") << select.arg("field").arg(0).arg(5) << "x"
                                              << QList<bool>{true, true, true, true, true};
        QTest::newRow("caret in a field, text to paste") << select.arg("field").arg(2).arg(2) << "x"
                                                         << QList<bool>{false, false, false, true, true};
        QTest::newRow("caret in a field, nothing to paste") << select.arg("field").arg(2).arg(2) << ""
                                                            << QList<bool>{false, false, false, false, true};
        QTest::newRow("selection in a read-only field") << select.arg("fixed").arg(0).arg(4) << "x"
                                                        << QList<bool>{false, true, false, false, true};
        QTest::newRow("selection in a password field") << select.arg("secret").arg(0).arg(3) << "x"
                                                       << QList<bool>{false, false, true, true, true};
    }
    void enableMenuItems()
    {
        QFETCH(QString, setup);
        QFETCH(QString, clipboard);
        QFETCH(QList<bool>, enabled);
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        openEditPage(*viewer, log);
        if (QTest::currentTestFailed())
            return;
        if (clipboard.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(clipboard);
        QVERIFY(viewer->EvaluateScript(setup + " true"));

        auto bar = editMenuBar();
        // Each item starts in the opposite of its expected state, so an item the viewer never sets
        // fails the check.
        for (qsizetype i = 0; i < kEditItems.size(); ++i)
            bar->FindItem(kEditItems[i])->SetEnabled(!enabled[i]); // so that each must be set
        // The view learns of the page's selection and focus shortly after the script.
        (void)QTest::qWaitFor(
            [&] {
                // The result of the wait is ignored; the last pass below reports which item, if
                // any, is still wrong.
                viewer->EnableMenuItems(*bar);
                for (qsizetype i = 0; i < kEditItems.size(); ++i)
                    if (bar->FindItem(kEditItems[i])->Enabled() != enabled[i])
                        return false;
                return true;
            },
            kLoadTimeoutMs);
        viewer->EnableMenuItems(*bar);
        for (qsizetype i = 0; i < kEditItems.size(); ++i)
            QVERIFY2(bar->FindItem(kEditItems[i])->Enabled() == enabled[i], qPrintable(kEditItems[i]));
    }

    // Only a null pointer is deleted if the widget has already gone. The script waits on the hung
    // page until the view is deleted under it, and then gives no answer. After that the viewer has
    // no widget and no document, its actions return false, and its loads raise no Error.
    void viewerOutlivesItsView()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QVERIFY(loadAndWait(*viewer, log, served("/page")));
        // The page hangs, and its view goes (as a window's widgets may) while a script waits.
        hang(*viewer);
        QTimer::singleShot(200, this, [view = QPointer<QWidget>(viewer->Widget())] { delete view.data(); });
        QVERIFY(!viewer->EvaluateScript("1"));
        QVERIFY(!viewer->Widget());
        QVERIFY(!viewer->HasDocument());
        QVERIFY(!viewer->EvaluateScript("1"));
        QVERIFY(!viewer->EditCut_Action());
        QVERIFY(!viewer->EditClear_Action());
        viewer->LoadURL(served("/page"));
        viewer->LoadURL("http://");
        QCoreApplication::processEvents();
        QVERIFY(log.Of("Error").isEmpty()); // nothing is raised for a viewer without a page
    }

    // With a 300 ms limit, the first script on the hung page gives up and returns no answer.
    void hungPageGivesNothing()
    {
        auto viewer = ShownViewer();
        EventLog log(*viewer);
        QVERIFY(loadAndWait(*viewer, log, served("/page")));
        viewer->SetScriptTimeout(std::chrono::milliseconds(300));
        hang(*viewer);
        QVERIFY(!viewer->EvaluateScript("1 + 1"));

        // Known to hang now: the next script fails and the menu opens, both
        // without waiting (a wait would run the timer's zero-time shot).
        // Shared: the shot still fires after this test has returned.
        const auto spun = std::make_shared<bool>(false);
        QTimer::singleShot(0, this, [spun] { *spun = true; });
        // This must fail without running the event loop; spun staying false shows the zero-time
        // shot never got the chance to fire.
        QVERIFY(!viewer->EvaluateScript("2 + 2"));
        auto bar = editMenuBar();
        bar->FindItem("EditCut")->SetEnabled(true);
        bar->FindItem("EditSelectAll")->SetEnabled(false);
        // With the page hung, the viewer cannot read any selection, so Cut is turned off while
        // SelectAll is turned on.
        viewer->EnableMenuItems(*bar);
        QVERIFY(!*spun);
        QVERIFY(!bar->FindItem("EditCut")->Enabled()); // nothing selected
        QVERIFY(bar->FindItem("EditSelectAll")->Enabled());
    }
};

QB_TEST_MAIN(HTMLViewerTest)
#include "html_viewer_test.moc"

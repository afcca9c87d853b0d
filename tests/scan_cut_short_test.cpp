// Every way a scan can end before it has read the page whole, in one table:
// it lists only fields read whole, all of one document, and tells the user
// once why the list is incomplete.

#include "support/FormPages.h"
#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/ScanPages.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

#include <QCursor>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

namespace {
const QString kIncomplete = QStringLiteral(" The list is incomplete: it shows only what was read.");

// Runs `script` once the page's title has changed `times` times: every read
// of a scan changes it.
QByteArray atTitleChange(int times, const QByteArray& script)
{
    return "<script>var changes = 0;"
           "new MutationObserver(function () { if (++changes === "
        + QByteArray::number(times) + ") {" + script
        + "} }).observe(document.querySelector('title'), {characterData: true, childList: true, subtree: true});"
          "</script>";
}
} // namespace

class ScanCutShortTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

    // Starts a load that stays on its way, and returns once the server has it.
    bool startLoad(const QString& path)
    {
        server_->ClearRequests();
        w_->web()->LoadURL(served(path));
        return QTest::qWaitFor([&] { return !server_->RequestsFor(path).isEmpty(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/form", FormPage("f", 300));
        server_->Serve("/next", FormPage("n", 1));
        server_->Serve("/slow", SlowFormPage(200));
        // Re-rendered while it is read: at the 40th read, in its fourth
        // field, half its fields go.
        server_->Serve("/drops", FormPage("f", 30)
                                     + atTitleChange(40, "var f = document.forms[0];"
                                                         "while (f.elements.length > 15) f.elements[15].remove();"));
        LoopbackServer::Response arriving;
        arriving.body = FormPageHead("a") + FormFields("a", 0, 300);
        arriving.rest = FormFields("a", 300, 600) + FormPageTail();
        arriving.restDelayMs = 60000;
        server_->Serve("/arriving", arriving);
        LoopbackServer::Response never;
        never.delayMs = LoopbackServer::Never;
        server_->Serve("/never", never);
    }

    // What happened, on what page, while which tab was read; how many
    // fields may be listed then, of which page, and what the user is told.
    void aScanCutShortListsWhatItReadAndSaysWhy_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("then");
        QTest::addColumn<qint64>("tab");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("told");
        const QString stopped = QStringLiteral("Reading the page was stopped.");
        const QString slow = QStringLiteral("The page stopped answering.");
        const QString gone = QStringLiteral("The page went away while it was being read.");
        const QString changed = QStringLiteral("The page changed while it was being read.");
        const QString unfinished = QStringLiteral("The page had not finished loading.");
        // Read whole, its 187 values would take over half a minute.
        QTest::newRow("every answer late") << "/slow" << "a budget of 3 s" << qint64(1) << 1 << 19 << "f" << slow + kIncomplete;
        QTest::newRow("the page navigates") << "/form" << "it navigates at the 100th read" << qint64(1) << 1 << 299 << "f"
                                            << gone + kIncomplete;
        QTest::newRow("the renderer ends in the HTML read")
            << "/next" << "its renderer ends" << qint64(4) << 0 << 0 << "" << gone + " Its HTML text could not be read.";
        QTest::newRow("fields dropped") << "/drops" << "" << qint64(1) << 15 << 15 << "f" << changed + kIncomplete;
        QTest::newRow("still arriving past the budget")
            << "/form" << "load /arriving, a budget of 1 s" << qint64(1) << 300 << 300 << "a" << unfinished + kIncomplete;
        QTest::newRow("still arriving past the budget, in the HTML read")
            << "/form" << "load /arriving, a budget of 1 s" << qint64(4) << 0 << 0 << ""
            << unfinished + " Its HTML text could not be read.";
        QTest::newRow("a new page not come in the budget")
            << "/form" << "load /never, a budget of 1 s" << qint64(1) << 0 << 0 << "" << unfinished + kIncomplete;
        QTest::newRow("Escape while a new page is on its way")
            << "/form" << "load /never, Escape" << qint64(1) << 0 << 0 << "" << stopped + kIncomplete;
    }
    void aScanCutShortListsWhatItReadAndSaysWhy()
    {
        QFETCH(QString, page);
        QFETCH(QString, then);
        QFETCH(qint64, tab);
        QFETCH(int, fewest);
        QFETCH(int, most);
        QFETCH(QString, fields);
        QFETCH(QString, told);
        MessageBoxWatcher boxes;
        HTMLViewer& web = *w_->web();
        QVERIFY(LoadAndWait(web, served(page)));
        if (then.contains("a budget of 3 s")) {
            web.SetScriptTimeout(std::chrono::milliseconds(2000));
            web.SetScanBudget(std::chrono::milliseconds(3000));
        }
        if (then.contains("a budget of 1 s"))
            web.SetScanBudget(std::chrono::milliseconds(1000));
        if (then.startsWith("load "))
            QVERIFY(startLoad(then.mid(5).section(u',', 0, 0)));
        QWebEnginePage* engine = web.View()->page();
        int reads = 0;
        if (then == "it navigates at the 100th read") {
            web.ObserveScripts([&](const QString&) {
                if (++reads == 100)
                    engine->runJavaScript(QStringLiteral("location.href = '/next';"));
            });
        }
        if (then == "its renderer ends") {
            engine->runJavaScript("var t = Date.now(); while (Date.now() - t < 3000) {}");
            QTimer::singleShot(500, engine, [engine] { ::kill(static_cast<pid_t>(engine->renderProcessPid()), SIGKILL); });
        }
        int cursor = -1;
        if (then.endsWith("Escape")) {
            QTimer::singleShot(500, w_->FrameWidget(), [&] {
                const QCursor* busy = QApplication::overrideCursor();
                cursor = busy ? int(busy->shape()) : -2;
                SendKeys(w_->FrameWidget(), {Keysym::Escape});
            });
        }
        w_->HTMLText()->SetText("the text of an earlier page");

        w_->Tabs()->SetValue(tab);
        web.ObserveScripts({});

        if (tab == 4)
            QCOMPARE(w_->HTMLText()->Text(), QString());
        const QStringList listed = FieldsListed(*w_);
        QVERIFY2(listed.size() >= fewest && listed.size() <= most, qPrintable(QString::number(listed.size())));
        QCOMPARE(listed, FieldsOf(fields, listed.size()));
        QTRY_COMPARE(boxes.Texts(), QStringList({told}));
        if (then.endsWith("Escape"))
            QCOMPARE(cursor, int(Qt::WaitCursor));
    }
};

QB_TEST_MAIN(ScanCutShortTest)
#include "scan_cut_short_test.moc"

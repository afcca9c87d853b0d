// Which document a scan reads: one, whole. Begun while a new page is on its
// way or still arriving, a scan waits for that page and lists it; a
// navigation that leaves no new document behind does not disturb it.

#include "support/FormPages.h"
#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class ScanDocumentTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/old", FormPage("o", 300));
        // Long enough that reading it whole outlasts the wait for a late page.
        server_->Serve("/big", FormPage("b", 2000));
        // The server thinks it over before it answers.
        LoopbackServer::Response late;
        late.body = FormPage("n", 500);
        late.delayMs = 1500;
        server_->Serve("/late", late);
        // Its second half comes later.
        LoopbackServer::Response halves;
        halves.body = FormPageHead("h") + FormFields("h", 0, 300);
        halves.rest = FormFields("h", 300, 600) + FormPageTail();
        halves.restDelayMs = 1500;
        server_->Serve("/halves", halves);
        // Navigations that end without a new document.
        LoopbackServer::Response empty;
        empty.status = 204;
        server_->Serve("/empty", empty);
        empty.delayMs = 1500;
        server_->Serve("/empty-late", empty);
        server_->Serve("/download", {200, "a file", {{"Content-Type", "application/octet-stream"},
                                                    {"Content-Disposition", "attachment; filename=a.bin"}}});
        // Parsed whole, but an image of it never comes: the page never
        // finishes loading.
        server_->Serve("/stalled", FormPage("i", 50) + "<img src=/never.png>");
        LoopbackServer::Response never;
        never.delayMs = LoopbackServer::Never;
        server_->Serve("/never.png", never);
    }

    // The page on show (none yet, or one), and what happens: a load asked for
    // before the scan (which begins at once, or once the server has the
    // request), or a navigation the page starts at the scan's 100th read.
    // Then the page the list shows, whole, and no word to the user.
    void aScanListsOneDocumentWhole_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("load");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("navigate");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("fields");
        QTest::newRow("a new page on its way") << "/big" << "/late" << false << "" << "n" << 500;
        QTest::newRow("a new page asked for at once") << "/big" << "/late" << true << "" << "n" << 500;
        QTest::newRow("a page still arriving") << "/old" << "/halves" << false << "" << "h" << 600;
        QTest::newRow("an empty answer on its way") << "/old" << "/empty-late" << false << "" << "o" << 300;
        QTest::newRow("a move within the page at once") << "/old" << "/old#part" << true << "" << "o" << 300;
        QTest::newRow("an empty answer mid-scan") << "/old" << "" << false << "/empty" << "o" << 300;
        QTest::newRow("a download mid-scan") << "/old" << "" << false << "/download" << "o" << 300;
        QTest::newRow("a first page whose image never comes") << "" << "/stalled" << false << "" << "i" << 50;
    }
    void aScanListsOneDocumentWhole()
    {
        QFETCH(QString, shown);
        QFETCH(QString, load);
        QFETCH(bool, atOnce);
        QFETCH(QString, navigate);
        QFETCH(QString, listed);
        QFETCH(int, fields);
        MessageBoxWatcher boxes;
        HTMLViewer& web = *w_->web();
        if (!shown.isEmpty())
            QVERIFY(LoadAndWait(web, served(shown)));
        server_->ClearRequests();
        if (!load.isEmpty())
            web.LoadURL(served(load));
        if (!load.isEmpty() && !atOnce)
            QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor(load).isEmpty(), 20000);
        // Images, styles and frames still loading hold no scan back: once
        // the page's image is asked for, its fields are all there.
        if (load == "/stalled")
            QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor("/never.png").isEmpty(), 20000);
        int reads = 0;
        web.ObserveScripts([&](const QString&) {
            if (++reads == 100 && !navigate.isEmpty())
                web.View()->page()->runJavaScript(QStringLiteral("location.href = '%1';").arg(navigate));
        });
        w_->Tabs()->SetValue(1);
        web.ObserveScripts({});
        QCOMPARE(FieldsListed(*w_), FieldsOf(listed, fields));
        if (!navigate.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor(navigate).isEmpty(), 20000);
        QTest::qWait(200); // a word to the user would show meanwhile
        QCOMPARE(boxes.Texts(), QStringList());
    }
};

QB_TEST_MAIN(ScanDocumentTest)
#include "scan_document_test.moc"

// Every way a scan can end before it has read the page whole, in one table:
// it lists only rows read whole, all of one state of one document, and tells
// the user once why the list is incomplete. A page that changes all the time
// elsewhere than in what the scan reads is listed whole, without a word.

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

// A form of 300 fields, 2,000 links and 500 images, on a page that never
// rests: a clock ticks every 30 ms; every 50 ms a banner is rebuilt, the
// body's class toggles, a field's class, style and aria state toggle as a
// validating form does, and the page types into a field.
QByteArray busyPage()
{
    return FormPage("f", 300) + "<p id=clock></p><div id=banner></div>" + ImageTags(500) + LinksScript(2000)
        + "<script>var ticks = 0;"
          "setInterval(function () { document.getElementById('clock').textContent = Date.now() + ' ' + ++ticks; }, 30);"
          "setInterval(function () {"
          "  document.getElementById('banner').innerHTML = '<span>news</span> <b>' + ticks + '</b> <em>now</em>';"
          "  document.body.classList.toggle('odd');"
          "  var e = document.forms[0].elements[ticks % 300];"
          "  e.classList.toggle('invalid'); e.style.outline = ticks % 2 ? '1px solid red' : '';"
          "  e.setAttribute('aria-invalid', ticks % 2 ? 'true' : 'false');"
          "  var typed = document.forms[0].elements[0];"
          "  typed.value = 'typing'; typed.setAttribute('value', 'typing');"
          "  typed.value = 'fv0'; typed.setAttribute('value', 'fv0');"
          "}, 50);</script>";
}

// How many rows `rows` has, the first that is not the one of its place in
// `page`'s list, and the first field, link or image listed twice.
QString rowsTold(qint64 tab, const QString& page, const QStringList& rows)
{
    QString told = QStringLiteral("%1 rows").arg(rows.size());
    const QStringList expected = RowsOf(tab, page, rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row] != expected[row]) {
            told += QStringLiteral("; row %1 is %2, not %3").arg(row).arg(rows[row], expected[row]);
            break;
        }
    }
    QStringList names;
    for (const QString& row : rows) {
        const QString name = row.section(u'|', 0, 0);
        if (names.contains(name)) {
            told += QStringLiteral("; %1 listed twice").arg(name);
            break;
        }
        names << name;
    }
    return told;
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
                                     + AtTitleChange(40, "var f = document.forms[0];"
                                                         "while (f.elements.length > 15) f.elements[15].remove();"));
        // At the 40th read, in the scan's fourth field, the page shows a
        // field before the first; moves its last field there; lets two
        // fields swap names; or makes the field being read a number field.
        server_->Serve("/gains", FormPage("f", 30)
                                     + AtTitleChange(40, "var f = document.forms[0], e = document.createElement('input');"
                                                         "e.name = 'new'; e.value = 'newv'; f.insertBefore(e, f.elements[0]);"));
        server_->Serve("/moves", FormPage("f", 30)
                                     + AtTitleChange(40, "var f = document.forms[0]; f.insertBefore(f.elements[29], f.elements[0]);"));
        server_->Serve("/renames", FormPage("f", 30)
                                       + AtTitleChange(40, "var e = document.forms[0].elements;"
                                                           "e[2].name = 'f20'; e[20].name = 'f2';"));
        server_->Serve("/retypes", FormPage("f", 30) + AtTitleChange(40, "document.forms[0].elements[3].type = 'number';"));
        // At the 300th read a new link or image goes to the top, as a feed
        // shows its newest item, or the first link goes.
        server_->Serve("/link-on-top", LinksPage(2000, AtTitleChange(300, "var a = document.createElement('a');"
                                                                          "a.href = '/new'; a.textContent = 'new';"
                                                                          "document.body.prepend(a);")));
        server_->Serve("/link-removed", LinksPage(2000, AtTitleChange(300, "document.links[0].remove();")));
        server_->Serve("/image-on-top", ImagesPage(500, AtTitleChange(300, "var i = document.createElement('img');"
                                                                           "i.src = 'data:,new'; document.body.prepend(i);")));
        server_->Serve("/busy", busyPage());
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
    // rows may be listed then, of which page (RowsOf), and what the user is
    // told.
    void aScanCutShortListsWhatItReadAndSaysWhy_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("then");
        QTest::addColumn<qint64>("tab");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("listed");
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
        // The change comes in the fourth field: three are listed.
        QTest::newRow("fields dropped") << "/drops" << "" << qint64(1) << 3 << 3 << "f" << changed + kIncomplete;
        QTest::newRow("a field put before the first") << "/gains" << "" << qint64(1) << 3 << 3 << "f" << changed + kIncomplete;
        QTest::newRow("the last field moved to the top") << "/moves" << "" << qint64(1) << 3 << 3 << "f" << changed + kIncomplete;
        QTest::newRow("two fields swap names") << "/renames" << "" << qint64(1) << 3 << 3 << "f" << changed + kIncomplete;
        QTest::newRow("the field being read retyped") << "/retypes" << "" << qint64(1) << 3 << 3 << "f" << changed + kIncomplete;
        QTest::newRow("a link put at the top") << "/link-on-top" << "" << qint64(2) << 299 << 299 << "/l" << changed + kIncomplete;
        QTest::newRow("the first link removed") << "/link-removed" << "" << qint64(2) << 299 << 299 << "/l" << changed + kIncomplete;
        QTest::newRow("an image put at the top") << "/image-on-top" << "" << qint64(3) << 74 << 74 << "i" << changed + kIncomplete;
        QTest::newRow("a busy page, its form") << "/busy" << "three scans" << qint64(1) << 300 << 300 << "f" << "";
        QTest::newRow("a busy page, its links") << "/busy" << "three scans" << qint64(2) << 2000 << 2000 << "/l" << "";
        QTest::newRow("a busy page, its images") << "/busy" << "three scans" << qint64(3) << 500 << 500 << "i" << "";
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
        QFETCH(QString, listed);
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

        for (int scan = then == "three scans" ? 3 : 1; scan > 0; --scan) {
            w_->Tabs()->SetValue(0);
            w_->Tabs()->SetValue(tab);
            if (tab == 4)
                QCOMPARE(w_->HTMLText()->Text(), QString());
            const QStringList rows = RowsListed(*w_, tab);
            QVERIFY2(rows.size() >= fewest && rows.size() <= most, qPrintable(rowsTold(tab, listed, rows)));
            QCOMPARE(rows, RowsOf(tab, listed, rows.size()));
        }
        web.ObserveScripts({});

        if (told.isEmpty()) {
            QTest::qWait(200); // a word to the user would show meanwhile
            QCOMPARE(boxes.Texts(), QStringList());
        } else {
            QTRY_COMPARE(boxes.Texts(), QStringList({told}));
        }
        if (then.endsWith("Escape"))
            QCOMPARE(cursor, int(Qt::WaitCursor));
    }
};

QB_TEST_MAIN(ScanCutShortTest)
#include "scan_cut_short_test.moc"

// How a scan ends. It holds the user's input and hands it on once it ends,
// except what ends it at once: Escape, a request to close the window. A page
// that keeps it waiting past its budget, navigates away or loses its
// renderer ends it too. A scan cut short lists only what it really read and
// says so. The input here is real X events, held back wherever the program
// holds its input.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/ScanPages.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

#include <QElapsedTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

namespace {
constexpr int kFields = 300;

// The form tree as "name|index|type" rows.
QStringList treeRows(Listbox& list)
{
    QStringList rows;
    for (qint64 r = 0; r < list.ListCount(); ++r)
        rows << QStringList{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2)}.join(u'|');
    return rows;
}

const QString kStopped = QStringLiteral("Reading the page was stopped. The list is incomplete: it shows only what was read.");
} // namespace

class ScanEndTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

    // Every row of the link list holds the link of its own index.
    void verifyLinkRows()
    {
        Listbox* links = w_->LinkList();
        for (qint64 row = 0; row < links->ListCount(); ++row) {
            QCOMPARE(links->Cell(row, 0), QString::number(row));
            QCOMPARE(links->Cell(row, 1), served(QStringLiteral("/l%1").arg(row)));
        }
    }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/big", LinksPage(20000));
        server_->Serve("/some", LinksPage(3000));
        server_->Serve("/other", "<!DOCTYPE html><title>Other</title><p>other</p>");
        server_->Serve("/slow", SlowFormPage(200));
        QByteArray form = "<!DOCTYPE html><title>form</title><form name=big>";
        for (int k = 0; k < kFields; ++k)
            form += QStringLiteral("<input name=f%1 value=v%1>").arg(k).toUtf8();
        server_->Serve("/form", form + "</form>");
        server_->Serve("/next", "<!DOCTYPE html><title>next</title><form name=other><input name=x></form>");
    }

    // Escape, the window manager's close request, or a timer that closes
    // the window: each ends a 20,000-link scan within a second. Escape
    // leaves the rows read before it and says so; a close closes the
    // window and says nothing.
    void escapeOrCloseEndsABigScan_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close request") << "close request";
        QTest::newRow("closed by a timer") << "timer";
    }
    void escapeOrCloseEndsABigScan()
    {
        QFETCH(QString, how);
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), served("/big")));
        QPointer<QWidget> frame = w_->FrameWidget();
        QElapsedTimer clock;
        qint64 sent = -1;
        QTimer::singleShot(500, frame, [&] {
            sent = clock.elapsed();
            if (how == "escape")
                SendKeys(frame, {Keysym::Escape});
            else if (how == "close request")
                SendCloseRequest(frame);
            else
                w_->Close();
        });
        clock.start();
        w_->Tabs()->SetValue(2);
        const qint64 ended = clock.elapsed();
        QVERIFY2(sent >= 0, "the scan ended before the user acted");
        QVERIFY2(ended - sent < 1000, qPrintable(QStringLiteral("%1 ms after").arg(ended - sent)));
        if (how == "escape") {
            QVERIFY(w_->LinkList()->ListCount() > 0);
            QVERIFY(w_->LinkList()->ListCount() < 20000);
            verifyLinkRows();
            QTRY_COMPARE(boxes.Texts(), QStringList({kStopped}));
            QVERIFY(frame->isVisible());
        } else {
            QTRY_VERIFY(!frame);
            w_ = nullptr;
            QVERIFY(boxes.Texts().isEmpty());
        }
    }

    // A page that answers every value just in time holds the scan no
    // longer than its budget; what came before is listed, and the user told.
    void aSlowPageEndsWithTheBudget()
    {
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), served("/slow")));
        w_->web()->SetScriptTimeout(std::chrono::milliseconds(2000));
        w_->web()->SetScanBudget(std::chrono::milliseconds(3000));
        QElapsedTimer clock;
        clock.start();
        w_->Tabs()->SetValue(1);
        // Read whole, the 187 values would take over half a minute.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(boxes.Texts(),
                     QStringList({"The page stopped answering. The list is incomplete: it shows only what was read."}));
        const auto& forms = w_->Forms();
        QCOMPARE(forms.size(), size_t(1));
        QVERIFY(!forms[0]->inputs.empty());
        QVERIFY(forms[0]->inputs.size() < 20);
        for (size_t k = 0; k < forms[0]->inputs.size(); ++k) {
            QCOMPARE(forms[0]->inputs[k]->name, QStringLiteral("f%1").arg(k));
            QCOMPARE(forms[0]->inputs[k]->type, QString("text"));
        }
    }

    // A responsive page is read whole, however many values it has.
    void aLargeResponsivePageIsReadWhole()
    {
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), served("/big")));
        w_->web()->SetScanBudget(std::chrono::milliseconds(1000));
        w_->Tabs()->SetValue(2);
        QCOMPARE(w_->LinkList()->ListCount(), qint64(20000));
        verifyLinkRows();
        QVERIFY(boxes.Texts().isEmpty());
    }

    void theCursorIsBusyWhileAScanRuns()
    {
        QVERIFY(LoadAndWait(*w_->web(), served("/some")));
        QList<int> shapes;
        w_->web()->ObserveScripts([&shapes](const QString&) {
            const QCursor* cursor = QApplication::overrideCursor();
            shapes << (cursor ? int(cursor->shape()) : -1);
        });
        w_->Tabs()->SetValue(3);
        w_->web()->ObserveScripts({});
        QCOMPARE(shapes.size(), 1 + 4);
        QCOMPARE(shapes, QList<int>(shapes.size(), int(Qt::WaitCursor)));
        QVERIFY(!QApplication::overrideCursor());
    }

    // Seven tab changes during one scan: when it ends, only the tab chosen
    // last is read, once.
    void tabsChosenDuringAScanAreReadOnce()
    {
        QVERIFY(LoadAndWait(*w_->web(), served("/some")));
        QStringList counts;
        w_->web()->ObserveScripts([&counts](const QString& script) {
            if (script.endsWith(".length;"))
                counts << script.mid(QStringLiteral("document.title=document.").size());
        });
        auto* tabs = static_cast<QTabWidget*>(w_->Tabs()->Widget());
        tabs->tabBar()->setFocus();
        QTimer::singleShot(300, w_->FrameWidget(), [this] {
            using namespace Keysym;
            SendKeys(w_->FrameWidget(), {Right, Right, Left, Right, Left, Left, Right});
        });
        w_->Tabs()->SetValue(2);
        QTest::qWait(500); // whatever the program does next with the keys
        w_->web()->ObserveScripts({});
        QCOMPARE(counts, QStringList({"links.length;", "images.length;"}));
        QCOMPARE(w_->Tabs()->Value(), qint64(3));
        QCOMPARE(w_->LinkList()->ListCount(), qint64(3000));
        QCOMPARE(w_->ImageList()->ListCount(), qint64(1));
        QVERIFY(w_->ImageList()->Widget()->isVisible());
        QVERIFY(!w_->LinkList()->Visible());
    }

    // What the user does during a scan started by a click on "Links"
    // arrives afterwards, whole and in order: a click on "Website", a click
    // into the URL field, the end of an address typed, and Return.
    void aUrlTypedDuringAScanArrivesWholeAndLoads()
    {
        QVERIFY(LoadAndWait(*w_->web(), served("/some")));
        w_->iURL()->SetText(served("/"));
        QTabBar* bar = static_cast<QTabWidget*>(w_->Tabs()->Widget())->tabBar();
        QWidget* field = w_->iURL()->Widget();
        int count = 0;
        w_->web()->ObserveScripts([&](const QString&) {
            if (++count != 100)
                return;
            SendClick(bar, bar->tabRect(0).center());
            // Right of the text, where the caret goes to its end.
            SendClick(field, QPoint(field->width() - 5, field->height() / 2));
            SendText(XWindowOf(field), "other");
            SendKeys(field, {Keysym::Return});
        });
        SendClick(bar, bar->tabRect(2).center());
        QTRY_VERIFY_WITH_TIMEOUT(count >= 100, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::overrideCursor(), nullptr, 60000);
        w_->web()->ObserveScripts({});
        QCOMPARE(w_->LinkList()->ListCount(), qint64(3000));
        QTRY_COMPARE(w_->iURL()->Text(), served("/other"));
        QTRY_VERIFY_WITH_TIMEOUT(!server_->RequestsFor("/other").isEmpty(), 20000);
        QCOMPARE(w_->Tabs()->Value(), qint64(0));
        QVERIFY(field->isVisible());
    }

    // The page navigates away in the middle of the forms scan: the tree
    // shows the fields read before, as the whole scan shows them, and no
    // field of the next page, nor a field that failed.
    void aPageThatNavigatesMidScan()
    {
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), served("/form")));
        w_->Tabs()->SetValue(1);
        const QStringList whole = treeRows(*w_->List());
        QCOMPARE(whole.size(), 1 + kFields);

        w_->Tabs()->SetValue(0);
        int count = 0;
        w_->web()->ObserveScripts([&](const QString&) {
            if (++count == 100)
                w_->web()->View()->page()->runJavaScript(QStringLiteral("location.href = '/next';"));
        });
        w_->Tabs()->SetValue(1);
        w_->web()->ObserveScripts({});
        const QStringList rows = treeRows(*w_->List());
        QVERIFY2(rows.size() < whole.size(), qPrintable(QString::number(rows.size())));
        QCOMPARE(rows, whole.mid(0, rows.size()));
        QTRY_COMPARE(boxes.Texts(), QStringList({"The page went away while it was being read. "
                                                 "The list is incomplete: it shows only what was read."}));
    }

    // The renderer ends while the HTML text is read: the tab shows no text,
    // neither an earlier page's nor an empty one passed off as the page's.
    void aRendererEndedDuringTheHtmlRead()
    {
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), served("/next")));
        w_->HTMLText()->SetText("the text of an earlier page");
        QWebEnginePage* page = w_->web()->View()->page();
        page->runJavaScript("var t = Date.now(); while (Date.now() - t < 3000) {}");
        QTimer::singleShot(500, page, [page] { ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL); });
        w_->Tabs()->SetValue(4);
        QCOMPARE(w_->HTMLText()->Text(), QString());
        QTRY_COMPARE(boxes.Texts(), QStringList({"The page went away while it was being read. "
                                                 "Its HTML text could not be read."}));
    }
};

QB_TEST_MAIN(ScanEndTest)
#include "scan_end_test.moc"

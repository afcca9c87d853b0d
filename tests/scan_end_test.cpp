// How a scan ends. It holds the user's input and hands it on once it ends,
// except what ends it at once: Escape, a request to close the window. A scan
// cut short lists only what it really read and says so (every other way to
// cut one short is in scan_cut_short_test). The input here is real X events,
// held back wherever the program holds its input.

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

namespace {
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
};

QB_TEST_MAIN(ScanEndTest)
#include "scan_end_test.moc"

// What the user does while a scan runs is held and handed on afterwards,
// from the event loop, once the tab change that ran the scan is over, each
// event to what is on top by then: a dialog that held input opened takes
// what follows it. The box that says a scan was cut short comes after it,
// over the list it speaks of. A window that is closing gets no box, and a
// close asked for while a box of ours is up waits for the box. The input is
// real X events on the program's window.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/ScanPages.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

namespace {
const QString kStopped = QStringLiteral("Reading the page was stopped. The list is incomplete: it shows only what was read.");
const QString kUnanswered = QStringLiteral("The page stopped answering. The list is incomplete: it shows only what was read.");

// What the program showed when a box of ours came up.
struct Shown {
    QString text;
    bool listOnScreen = false;
    qint64 rows = -1;
};
} // namespace

class HeldInputTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }
    QTabBar* tabBar() const { return static_cast<QTabWidget*>(w_->Tabs()->Widget())->tabBar(); }
    // Clicks tab `k` through the X server.
    void clickTab(int k) const { SendClick(tabBar(), tabBar()->tabRect(k).center()); }
    Listbox* listOf(int tab) const { return tab == 1 ? w_->List() : w_->LinkList(); }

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
        server_->Serve("/big", LinksPage(20000));
        server_->Serve("/slow", SlowFormPage(200));
    }

    // Ctrl+O during a scan: once the scan is over the Open dialog opens and
    // takes what followed, as a slow window's dialog would: the file's full
    // path and Return open that file. A click on the "Website" tab in
    // between lands beside the dialog, on the window that it blocks, which
    // drops it.
    void aDialogOpenedByHeldInputTakesWhatFollows_data()
    {
        QTest::addColumn<bool>("tabClick");
        QTest::newRow("path and Return") << false;
        QTest::newRow("tab click, path and Return") << true;
    }
    void aDialogOpenedByHeldInputTakesWhatFollows()
    {
        QFETCH(bool, tabClick);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("opened.html"));
        {
            QFile page(file);
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("<!DOCTYPE html><title>opened</title><p>opened");
        }
        // Should the dialog not get what follows, it waits for no one: it
        // is closed after a while, and tells what its name field held.
        const auto nameField = std::make_shared<std::optional<QString>>();
        const auto dialogAt = std::make_shared<QRect>();
        WhenModalShows([nameField, dialogAt](QWidget* dialog) {
            *dialogAt = dialog->frameGeometry();
            QTimer::singleShot(20000, dialog, [nameField, dialog] {
                auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                *nameField = field ? field->text() : QStringLiteral("<no name field>");
                dialog->close();
            });
        }, 120000);

        QVERIFY(LoadAndWait(*w_->web(), served("/big")));
        QWidget* frame = w_->FrameWidget();
        QStringList counts;
        int count = 0;
        w_->web()->ObserveScripts([&](const QString& script) {
            if (script.endsWith(".length;"))
                counts << script.mid(QStringLiteral("document.title=document.").size());
            if (++count != 100)
                return;
            SendKeys(frame, {'o'}, Qt::ControlModifier);
            if (tabClick)
                clickTab(0);
            SendText(XWindowOf(frame), file);
            SendKeys(frame, {Keysym::Return});
        });
        clickTab(2);
        QTRY_VERIFY_WITH_TIMEOUT(count >= 100, 20000);
        const QUrl opened = QUrl::fromLocalFile(file);
        QTRY_VERIFY2_WITH_TIMEOUT(w_->web()->View()->url() == opened || nameField->has_value(),
                                  "the dialog never opened", 60000);
        QVERIFY2(!nameField->has_value(),
                 qPrintable(QStringLiteral("the dialog was left open, its name field holding \"%1\"").arg(nameField->value_or(QString()))));
        w_->web()->ObserveScripts({});
        QCOMPARE(w_->iURL()->Text(), QString::fromUtf8(opened.toEncoded()));
        QCOMPARE(w_->PopupURL()->List(0), QString::fromUtf8(opened.toEncoded()));
        QCOMPARE(w_->LinkList()->ListCount(), qint64(20000));
        QCOMPARE(w_->Tabs()->Value(), qint64(2));
        QCOMPARE(counts, QStringList({"links.length;"}));
        const QPoint clicked = tabBar()->mapToGlobal(tabBar()->tabRect(0).center());
        QVERIFY2(!dialogAt->contains(clicked), "the click landed on the dialog");
    }

    // A scan cut short, by Escape or by its budget: the box comes once the
    // tab shows its list, the rows read in it.
    void theBoxShowsOverTheListItSpeaksOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("escapeAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("Escape") << "/big" << 2 << 200 << kStopped;
        QTest::newRow("budget") << "/slow" << 1 << 0 << kUnanswered;
    }
    void theBoxShowsOverTheListItSpeaksOf()
    {
        QFETCH(QString, path);
        QFETCH(int, tab);
        QFETCH(int, escapeAfter);
        QFETCH(QString, message);
        w_->web()->SetScanBudget(std::chrono::milliseconds(1000));
        // Shared: should no box come, the watch outlives this test.
        const auto shown = std::make_shared<std::optional<Shown>>();
        WhenModalShows([this, tab, shown](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            *shown = Shown{box ? box->text() : QString(), listOf(tab)->Widget()->isVisible(), listOf(tab)->ListCount()};
            modal->close();
        }, 60000);
        scanByClick(path, tab, escapeAfter);
        QTRY_VERIFY_WITH_TIMEOUT(shown->has_value(), 20000);
        const Shown& seen = **shown;
        QCOMPARE(seen.text, message);
        QVERIFY2(seen.listOnScreen, "the box came before its list");
        QVERIFY(seen.rows > 0);
        QCOMPARE(seen.rows, listOf(tab)->ListCount());
    }

    // "Images" clicked during a Links scan, then the first row of its list:
    // the tab is read before the click that follows it goes in, so that the
    // click finds the list, read, and selects the row.
    void aClickAfterAHeldTabClickFindsItsList()
    {
        QVERIFY(LoadAndWait(*w_->web(), served("/big")));
        // Its page laid out once, the list's first row has its place.
        w_->Tabs()->SetValue(3);
        auto* images = static_cast<QTreeWidget*>(w_->ImageList()->Widget());
        const QPoint firstRow = images->viewport()->mapTo(w_->FrameWidget(), QPoint(30, 5));
        w_->Tabs()->SetValue(0);
        int count = 0;
        w_->web()->ObserveScripts([&](const QString&) {
            if (++count != 100)
                return;
            clickTab(3);
            SendClick(XWindowOf(w_->FrameWidget()), firstRow);
        });
        clickTab(2);
        QTRY_VERIFY_WITH_TIMEOUT(count >= 100, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w_->Tabs()->Value(), qint64(3), 60000);
        w_->web()->ObserveScripts({});
        QTRY_COMPARE(w_->ImageList()->ListIndex(), qint64(0));
        QCOMPARE(w_->ImageList()->ListCount(), qint64(1));
        QCOMPARE(w_->LinkList()->ListCount(), qint64(20000));
    }

    // The user clicked "Website" while the scan ran, then pressed Escape:
    // the click takes them there first, and no box speaks of a list they no
    // longer see.
    void noBoxOnceTheUserHasGoneOn()
    {
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), served("/big")));
        int count = 0;
        w_->web()->ObserveScripts([this, &count](const QString&) {
            if (++count == 200) {
                clickTab(0);
                SendKeys(w_->FrameWidget(), {Keysym::Escape});
            }
        });
        clickTab(2);
        QTRY_VERIFY_WITH_TIMEOUT(count >= 200, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::overrideCursor(), nullptr, 60000);
        w_->web()->ObserveScripts({});
        QTRY_VERIFY(w_->iURL()->Widget()->isVisible());
        QVERIFY(w_->LinkList()->ListCount() < 20000);
        QCOMPARE(w_->Tabs()->Value(), qint64(0));
        QVERIFY(!w_->LinkList()->Visible());
        // Whatever was put off has run by now.
        QCoreApplication::processEvents();
        QCOMPARE(boxes.Texts(), QStringList());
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
        const QPointer<QWidget> frame = w_->FrameWidget();
        // Shared: should no box come, the watch outlives this test.
        struct Seen {
            QPointer<QWidget> box;
            bool shown = false;
            bool frameDuringBox = false;
        };
        const auto seen = std::make_shared<Seen>();
        WhenModalShows([this, seen, frame, byProgram](QWidget* modal) {
            seen->box = modal;
            seen->shown = true;
            if (byProgram)
                w_->Close();
            else
                SendCloseRequest(frame);
            // Long enough for the request to come through the X server, and
            // for anything the close set going.
            QTimer::singleShot(500, modal, [seen, frame, modal] {
                seen->frameDuringBox = frame && modal->isVisible();
                modal->close();
            });
        }, 60000);
        scanByClick("/big", 2, 200);
        QTRY_VERIFY_WITH_TIMEOUT(seen->shown, 20000);
        QTRY_VERIFY(!seen->box);
        QVERIFY2(seen->frameDuringBox, "the box went with the window");
        if (byProgram) {
            QTRY_VERIFY(!frame);
            w_ = nullptr;
        } else {
            // Whatever the box's end set going has run by now.
            QCoreApplication::processEvents();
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

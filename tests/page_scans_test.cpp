// Switching tabs: which controls show on each tab, and the Links, Images and
// HTML tabs read from real pages.

#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "toolkit/HTMLViewerExtension.h"
#include "window/MainWindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

namespace {
// The ten controls that belong to one tab each, with that tab.
const QList<QPair<const char*, int>> kTabControls = {
    {"LoadButton", 0}, {"web", 0}, {"iURL", 0}, {"List", 1}, {"info", 1},
    {"codeGet", 1}, {"codeSet", 1}, {"HTMLText", 4}, {"LinkList", 2}, {"ImageList", 3},
};
const QStringList kOtherControls = {"StaticText1", "Tabs", "ProgressBar1", "PopupURL", "Label1", "Label2", "UserAgent", "Label3"};

QStringList column(Listbox* list, int c)
{
    QStringList cells;
    for (qint64 row = 0; row < list->ListCount(); ++row)
        cells << list->Cell(row, c);
    return cells;
}

// Counts the list's rows at the moment it first shows.
class RowsWhenShown : public QObject {
public:
    explicit RowsWhenShown(Listbox* list) : list_(list) { list->Widget()->installEventFilter(this); }
    qint64 rows = -1;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && rows < 0)
            rows = list_->ListCount();
        return false;
    }

private:
    Listbox* list_;
};
} // namespace

class PageScansTest : public ProgramTest {
    Q_OBJECT
private:

    void select(qint64 tab)
    {
        // Setting the tab raises Change only when it differs.
        if (w_->Tabs()->Value() == tab)
            w_->Tabs()->SetValue(tab == 0 ? 5 : 0);
        w_->Tabs()->SetValue(tab);
    }

private slots:
    void eachTabShowsItsOwnControls_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab = 0; tab < 6; ++tab)
            QTest::newRow(qPrintable(QStringLiteral("tab %1").arg(tab))) << tab;
    }
    void eachTabShowsItsOwnControls()
    {
        QFETCH(int, tab);
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("links_page.html")));
        select(tab);
        for (const auto& [name, own] : kTabControls) {
            Control* c = w_->ControlByName(name);
            QVERIFY2(c->Visible() == (own == tab), name);
            QVERIFY2(c->Widget()->isVisible() == (own == tab), name);
        }
        for (const QString& name : kOtherControls)
            QVERIFY2(w_->ControlByName(name)->Visible(), qPrintable(name));
    }

    void theScanEndsBeforeTheListShows()
    {
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("links_page.html")));
        RowsWhenShown links(w_->LinkList());
        RowsWhenShown images(w_->ImageList());
        w_->Tabs()->SetValue(2);
        QCOMPARE(links.rows, qint64(12));
        w_->Tabs()->SetValue(3);
        QCOMPARE(images.rows, qint64(1));

        w_->Tabs()->SetValue(0);
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("snippet_forms.html")));
        RowsWhenShown tree(w_->List());
        w_->Tabs()->SetValue(1);
        QCOMPARE(tree.rows, qint64(3 + 6)); // every form row with its field rows
    }

    void twelveLinksInPageOrder()
    {
        const QString page = FixtureUrl("links_page.html");
        QVERIFY(LoadAndWait(*w_->web(), page));
        w_->Tabs()->SetValue(2);
        QStringList indexes;
        for (int i = 0; i < 12; ++i)
            indexes << QString::number(i);
        const QStringList links = {
            "http://example.invalid/zero",
            "http://example.invalid/one?x=1&y=2",
            QUrl(page).resolved(QUrl("other_page.html#top")).toString(),
            "http://example.invalid/area-three",
            "http://example.invalid/area-four",
            "http://example.invalid/five",
            "http://example.invalid/six",
            "http://example.invalid/seven/%3Cb%3E",
            "mailto:someone@example.invalid",
            "http://example.invalid/nine",
            "http://example.invalid/ten",
            "http://example.invalid/eleven",
        };
        QCOMPARE(column(w_->LinkList(), 0), indexes);
        QCOMPARE(column(w_->LinkList(), 1), links);

        // Away and back: the page is read again, and its rows are there once.
        w_->Tabs()->SetValue(0);
        w_->Tabs()->SetValue(2);
        QCOMPARE(column(w_->LinkList(), 0), indexes);
        QCOMPARE(column(w_->LinkList(), 1), links);
    }

    void imagesWithSizeAndAlt()
    {
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("images_page.html")));
        w_->Tabs()->SetValue(3);
        Listbox* images = w_->ImageList();
        const QString svg = FixtureUrl("wide.svg");
        QCOMPARE(column(images, 0), QStringList({"0", "1", "2"}));
        QCOMPARE(column(images, 1), QStringList({svg, svg, svg}));
        QCOMPARE(column(images, 2), QStringList({"a wide picture", "", "<b>not bold</b>"}));
        // Width first.
        QCOMPARE(column(images, 3), QStringList({"100 x 50", "100 x 50", "30 x 70"}));
    }

    void oneEvaluationPerValueInOrder()
    {
        QStringList sent;
        w_->web()->ObserveScripts([&sent](const QString& script) { sent << script; });
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("images_page.html")));
        w_->Tabs()->SetValue(3);
        QStringList expected{"document.images.length;"};
        for (int i = 0; i < 3; ++i) {
            for (const char* value : {"src", "alt", "height", "width"})
                expected << QStringLiteral("document.images[%1].%2").arg(i).arg(value);
        }
        w_->Tabs()->SetValue(2);
        expected << "document.links.length;";
        expected << "document.links[0].href;"; // the page's one link
        for (QString& e : expected)
            e.prepend("document.title=");
        QCOMPARE(sent, expected);
        w_->web()->ObserveScripts({});
    }

    void anUnreadablePageEmptiesEveryTab()
    {
        // No document at all: every script run fails, so every count is 0.
        w_->LinkList()->AddRow(QStringList{"0", "stale"});
        w_->ImageList()->AddRow(QStringList{"0", "stale", "stale", "1 x 1"});
        w_->HTMLText()->SetText("stale");
        for (qint64 tab : {2, 3, 4})
            w_->Tabs()->SetValue(tab);
        QCOMPARE(w_->LinkList()->ListCount(), qint64(0));
        QCOMPARE(w_->ImageList()->ListCount(), qint64(0));
        QCOMPARE(w_->HTMLText()->Text(), QString());
        QCOMPARE(w_->Tabs()->Value(), qint64(4));
        QVERIFY(w_->HTMLText()->Widget()->isVisible());
    }

    // A page stuck in a loop, or whose renderer died: the first tab switch
    // costs at most one bounded wait, and from then on the window answers
    // at once. A page that stopped answering leaves every list it cuts short
    // with a word to the user; one without a renderer cannot be read at
    // all, which is no news.
    void aHungOrDeadPageCostsOneWait_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::newRow("endless loop") << false;
        QTest::newRow("renderer killed") << true;
    }
    void aHungOrDeadPageCostsOneWait()
    {
        QFETCH(bool, kill);
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("links_page.html")));
        const auto bound = std::chrono::milliseconds(5000);
        w_->web()->SetScriptTimeout(bound);
        QWebEnginePage* page = w_->web()->View()->page();
        if (kill) {
            QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
            ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL);
            QVERIFY(ended.wait(20000));
        } else {
            page->runJavaScript("for (;;) {}");
        }

        const QString stopped = QStringLiteral("The page stopped answering. ");
        const QString list = stopped + QStringLiteral("The list is incomplete: it shows only what was read.");
        const QString html = stopped + QStringLiteral("Its HTML text could not be read.");
        QStringList told;

        QElapsedTimer clock;
        clock.start();
        w_->Tabs()->SetValue(2);
        QVERIFY2(clock.elapsed() < bound.count() + 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(w_->LinkList()->ListCount(), qint64(0));
        QVERIFY(w_->LinkList()->Widget()->isVisible());
        // The user is told over the list, once it shows.
        if (!kill) {
            told << list;
            QTRY_COMPARE(boxes.Texts(), told);
        }

        // No further switch waits for the page: a wait would run the timer's
        // zero-time shot, and would take the bound.
        // Shared: the shot may come only after this test has returned.
        const auto spun = std::make_shared<bool>(false);
        QTimer::singleShot(0, this, [spun] { *spun = true; });
        qint64 switching = 0;
        for (qint64 tab : {1, 3, 4, 5, 0, 2}) {
            clock.restart();
            w_->Tabs()->SetValue(tab);
            switching += clock.elapsed();
            if (!kill && tab >= 1 && tab <= 4) {
                told << (tab == 4 ? html : list);
                QTRY_COMPARE(boxes.Texts(), told);
            }
        }
        QVERIFY2(switching < bound.count() / 2, qPrintable(QString::number(switching)));
        QCOMPARE(w_->Tabs()->Value(), qint64(2));
        QVERIFY(w_->HTMLText()->Text().isEmpty());
        if (kill) {
            QVERIFY(!*spun);
            // What the switches put off runs now: no box among it.
            QCoreApplication::processEvents();
            QVERIFY(boxes.Texts().isEmpty());
        }
    }

    void aPageWithoutLinksOrImagesEmptiesTheLists()
    {
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("links_page.html")));
        w_->Tabs()->SetValue(2);
        w_->Tabs()->SetValue(3);
        QCOMPARE(w_->LinkList()->ListCount(), qint64(12));
        QCOMPARE(w_->ImageList()->ListCount(), qint64(1));
        w_->Tabs()->SetValue(0);
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("history_page.html")));
        w_->Tabs()->SetValue(2);
        QCOMPARE(w_->LinkList()->ListCount(), qint64(0));
        w_->Tabs()->SetValue(3);
        QCOMPARE(w_->ImageList()->ListCount(), qint64(0));
    }

    void htmlOfAFiveMegabytePage()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("large.html");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html>\n<html><head><title>large</title></head><body>\n");
        constexpr int kLines = 60000;
        for (int i = 0; i < kLines; ++i)
            file.write(QStringLiteral("<p id=\"p%1\">line %1 &lt;b&gt;shown as typed&lt;/b&gt; and padding to a hundred</p>\n")
                           .arg(i, 6, 10, QLatin1Char('0')).toUtf8());
        file.write("<p id=\"last\">the end</p>\n</body></html>\n");
        file.close();
        QVERIFY(file.size() > 5'000'000);

        w_->HTMLText()->SetText("the text of an earlier page");
        QVERIFY(LoadAndWait(*w_->web(), QUrl::fromLocalFile(path).toString()));
        w_->Tabs()->SetValue(4);
        const QString html = w_->HTMLText()->Text();
        QVERIFY(html.startsWith("<!DOCTYPE html>"));
        QVERIFY(html.endsWith("</html>"));
        QVERIFY(!html.contains("earlier page"));
        QCOMPARE(html.count("<p id="), kLines + 1);
        QVERIFY(html.contains("<p id=\"p059999\">line 059999 &lt;b&gt;shown as typed&lt;/b&gt;"));
        QVERIFY(html.contains("<p id=\"last\">the end</p>"));
        // Shown as the plain text it is: the editor holds the markup itself.
        auto* edit = qobject_cast<QPlainTextEdit*>(w_->HTMLText()->Widget());
        QVERIFY(edit);
        QCOMPARE(edit->toPlainText(), html);
    }
};

QB_TEST_MAIN(PageScansTest)
#include "page_scans_test.moc"

// A scan that the page cuts short lists only what it really read and says
// so; it never shows values that failed as if the page had given them.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QSignalSpy>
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
} // namespace

class CutShortScanTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    QString served(const QString& path) const { return server_->Url(path).toString(); }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        QByteArray form = "<!DOCTYPE html><title>form</title><form name=big>";
        for (int k = 0; k < kFields; ++k)
            form += QStringLiteral("<input name=f%1 value=v%1>").arg(k).toUtf8();
        server_->Serve("/form", form + "</form>");
        server_->Serve("/next", "<!DOCTYPE html><title>next</title><form name=other><input name=x></form>");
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

QB_TEST_MAIN(CutShortScanTest)
#include "cut_short_scan_test.moc"

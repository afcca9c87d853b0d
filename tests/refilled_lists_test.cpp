// A list that is emptied and filled again starts at its top, wherever the
// user had scrolled the earlier rows; the HTML text starts at its top too.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTreeWidget>

namespace {
// A page with a form of 200 fields, the first a select of 200 options, 300
// links and 300 lines of text; `mark` tells two such pages apart.
QByteArray page(const QString& mark)
{
    QString html = QStringLiteral("<!DOCTYPE html><title>%1</title><form name=f%1><select name=s>").arg(mark);
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<option value=%1>o%1</option>").arg(i);
    html += QStringLiteral("</select>");
    for (int i = 1; i < 200; ++i)
        html += QStringLiteral("<input name=%1%2>").arg(mark).arg(i);
    html += QStringLiteral("</form>\n");
    for (int i = 0; i < 300; ++i)
        html += QStringLiteral("<a href=/%1%2>%2</a>\n").arg(mark).arg(i);
    return html.toUtf8();
}

// The row shown at the top of the list's view, and where its scroll bar is.
QPair<int, int> topRow(Listbox* list)
{
    auto* tree = qobject_cast<QTreeWidget*>(list->Widget());
    const QModelIndex top = tree->indexAt(QPoint(2, 2));
    return {top.row() + (top.parent().isValid() ? top.parent().row() + 1 : 0), tree->verticalScrollBar()->value()};
}

void scrollToEnd(QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    QApplication::processEvents(); // the view's pending layout
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QApplication::processEvents();
}
} // namespace

class RefilledListsTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;

    void open(const QString& path)
    {
        w_->Tabs()->SetValue(0);
        QVERIFY(LoadAndWait(*w_->web(), server_->Url(path).toString()));
    }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        server_->Serve("/a", page("a"));
        server_->Serve("/b", page("b"));
        server_->Serve("/short", "<!DOCTYPE html><title>short</title>\n<p>short</p>\n");
    }

    void aRefilledListStartsAtItsTop_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("tab");
        QTest::newRow("form tree") << "List" << 1;
        QTest::newRow("links") << "LinkList" << 2;
    }
    void aRefilledListStartsAtItsTop()
    {
        QFETCH(QString, list);
        QFETCH(int, tab);
        auto* shown = static_cast<Listbox*>(w_->ControlByName(list));
        open("/a");
        w_->Tabs()->SetValue(tab);
        scrollToEnd(shown->Widget());
        QVERIFY(topRow(shown).first > 100);

        open("/b");
        w_->Tabs()->SetValue(tab);
        QApplication::processEvents();
        QCOMPARE(topRow(shown), qMakePair(0, 0));
        QVERIFY(shown->Cell(0, 0) == "fb" || shown->Cell(0, 1).endsWith("/b0"));
    }

    void theDetailListStartsAtItsTop()
    {
        open("/a");
        w_->Tabs()->SetValue(1);
        w_->List()->SetListIndex(1); // the select, with its 200 options
        scrollToEnd(w_->info()->Widget());
        QVERIFY(topRow(w_->info()).first > 100);
        w_->List()->SetListIndex(0);
        w_->List()->SetListIndex(1);
        QApplication::processEvents();
        QCOMPARE(topRow(w_->info()), qMakePair(0, 0));
    }

    // Scrolled to the end of a long text, then given a short one, and the
    // other way round: the scroll bar is the one a new text gets.
    void theHtmlTextStartsAtItsTop_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::newRow("long, then short") << "/a" << "/short";
        QTest::newRow("long, then long") << "/a" << "/b";
    }
    void theHtmlTextStartsAtItsTop()
    {
        QFETCH(QString, first);
        QFETCH(QString, then);
        auto* edit = qobject_cast<QPlainTextEdit*>(w_->HTMLText()->Widget());
        open(first);
        w_->Tabs()->SetValue(4);
        scrollToEnd(edit);
        QVERIFY(edit->verticalScrollBar()->value() > 100);

        open(then);
        w_->Tabs()->SetValue(4);
        QApplication::processEvents();
        // The same text in a fresh area of the same size.
        QPlainTextEdit fresh;
        fresh.setLineWrapMode(edit->lineWrapMode());
        fresh.setFont(edit->font());
        fresh.resize(edit->size());
        fresh.setPlainText(edit->toPlainText());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(edit->verticalScrollBar()->maximum(), fresh.verticalScrollBar()->maximum());
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
        const QTextBlock top = edit->cursorForPosition(QPoint(2, 2)).block();
        QCOMPARE(top.blockNumber(), 0);
    }
};

QB_TEST_MAIN(RefilledListsTest)
#include "refilled_lists_test.moc"

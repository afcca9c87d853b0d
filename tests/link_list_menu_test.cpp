// The link list's context menu: a "Copy" item while a row is selected, which
// puts that row's link on the system clipboard as plain text.

#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Text placed on the clipboard before each test. If the clipboard still holds it after a choice,
// nothing was copied.
const QString kBefore = QStringLiteral("on the clipboard before");

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// True only when the clipboard carries text and no HTML form of it. A copied link must arrive as
// plain text alone.
bool clipboardIsPlain()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->hasHtml();
}
} // namespace

class LinkListMenuTest : public ProgramTest {
    Q_OBJECT
private:
    // Set in init to the main window's link list, so every test function works on a freshly loaded
    // page.
    Listbox* links_ = nullptr;

    QTreeWidget* tree() const { return static_cast<QTreeWidget*>(links_->Widget()); }

    // A point on `row` in the list's own coordinates.
    QPoint onRow(int row) const
    {
        // visualItemRect is in viewport coordinates. BuildContextualMenu takes the list's own
        // coordinates, so the centre is mapped from the viewport to the tree.
        const QRect rect = tree()->visualItemRect(tree()->topLevelItem(row));
        return tree()->viewport()->mapTo(tree(), rect.center());
    }
    // A point below the last row.
    QPoint belowTheRows() const
    {
        // 20 pixels in from the left and 5 above the viewport's bottom edge. This lies below the
        // rows only while they do not fill the viewport.
        return tree()->viewport()->mapTo(tree(), QPoint(20, tree()->viewport()->height() - 5));
    }

    // Builds the menu as a right click at `p` would. The returned base is the one the list's
    // handler filled.
    std::shared_ptr<MenuItem> menuAt(const QPoint& p) { return links_->BuildContextualMenu(p.x(), p.y()); }

private slots:
    void init()
    {
        StartProgram();
        // The fixture page must finish loading before the link list is read, so its row count is
        // fixed.
        QVERIFY(LoadAndWait(*w_->web(), FixtureUrl("links_page.html")));
        w_->Tabs()->SetValue(2);
        links_ = w_->LinkList();
        // The fixture gives rows 0 to 11, so the row added next lands at index 12. That is the
        // "empty link" case in the data below.
        QCOMPARE(links_->ListCount(), qint64(12));
        // A row whose link came back empty.
        links_->AddRow(QStringList{"12", ""});
        // Each test starts from this known clipboard text, so a copy that does nothing can be told
        // apart from a copy of an empty link.
        QGuiApplication::clipboard()->setText(kBefore);
    }
    void copyPutsTheLinkOfTheSelectedRow_data()
    {
        // `row` is the row right-clicked; `link` is the text expected on the clipboard afterwards.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("link");
        QTest::newRow("first") << 0 << "http://example.invalid/zero";
        QTest::newRow("an area's link") << 4 << "http://example.invalid/area-four";
        // The expected copy keeps the percent escapes as they stand, not angle brackets.
        QTest::newRow("escaped markup") << 7 << "http://example.invalid/seven/%3Cb%3E";
        // The row added in init. After the copy the clipboard text is empty, which replaces
        // kBefore.
        QTest::newRow("empty link") << 12 << "";
    }
    void copyPutsTheLinkOfTheSelectedRow()
    {
        QFETCH(int, row);
        QFETCH(QString, link);
        // Building the menu over a row also selects that row, as the next check shows.
        const std::shared_ptr<MenuItem> base = menuAt(onRow(row));
        QCOMPARE(links_->ListIndex(), qint64(row));
        // Exactly one item is offered while a row is selected.
        QCOMPARE(base->Count(), 1);
        const std::shared_ptr<MenuItem> copy = base->Item(0);
        QCOMPARE(copy->Text(), QString("Copy"));
        QCOMPARE(copy->Tag(), QVariant(QString("Copy")));
        QVERIFY(copy->Enabled());
        // Choosing the item reports true when the list handled it.
        QVERIFY(links_->ChooseContextualMenuItem(*copy));
        QCOMPARE(clipboardText(), link);
        // An empty copy may leave no text data at all, so the plain-text check applies only to a
        // non-empty link.
        QVERIFY(link.isEmpty() || clipboardIsPlain());
    }

    void noRowSelectedNoItem()
    {
        // No row is selected after init, and a right click below the rows selects none.
        QCOMPARE(links_->ListIndex(), qint64(-1));
        QCOMPARE(menuAt(belowTheRows())->Count(), 0);
    }

    void everyMenuGetsAFreshItem()
    {
        // The same row twice, to show that each build makes new item objects rather than reusing
        // one.
        const std::shared_ptr<MenuItem> first = menuAt(onRow(1));
        const std::shared_ptr<MenuItem> second = menuAt(onRow(1));
        QCOMPARE(first->Count(), 1);
        QCOMPARE(second->Count(), 1);
        QVERIFY(first->Item(0) != second->Item(0));
        // The fresh item's parent is the base it was appended to, not an earlier base.
        QCOMPARE(second->Item(0)->Parent(), second.get());
    }

    // The copy reads the selection at the moment the item is chosen, not when the menu was built.
    // The item built over row 1 copies row 5 once row 5 is selected.
    void theRowSelectedWhenChosenIsCopied()
    {
        const std::shared_ptr<MenuItem> copy = menuAt(onRow(1))->Item(0);
        links_->SetListIndex(5);
        QVERIFY(links_->ChooseContextualMenuItem(*copy));
        QCOMPARE(clipboardText(), QString("http://example.invalid/five"));

        QGuiApplication::clipboard()->setText(kBefore);
        links_->SetListIndex(-1);
        // With nothing selected the choice is still reported as handled, but the clipboard keeps
        // kBefore.
        QVERIFY(links_->ChooseContextualMenuItem(*copy));
        QCOMPARE(clipboardText(), kBefore);
    }

    void anItemWithAnotherTagCopiesNothing_data()
    {
        // Tags that differ from "Copy" in case, in word, or by being absent. The caption alone is
        // "Copy" in every case.
        QTest::addColumn<QVariant>("tag");
        QTest::newRow("other case") << QVariant(QString("copy"));
        QTest::newRow("other word") << QVariant(QString("Paste"));
        QTest::newRow("no tag") << QVariant();
    }
    void anItemWithAnotherTagCopiesNothing()
    {
        QFETCH(QVariant, tag);
        links_->SetListIndex(0);
        MenuItem item;
        item.SetText("Copy");
        item.SetTag(tag);
        // The item is recognised by its tag, not its caption: each of these returns false and
        // copies nothing.
        QVERIFY(!links_->ChooseContextualMenuItem(item));
        QCOMPARE(clipboardText(), kBefore);
    }

    void aRightClickCopies()
    {
        // As the user does it: a right click on a row, then "Copy" in the menu that opens.
        QStringList offered;
        // The popup runs its own event loop inside sendEvent, which returns only after the menu
        // closes. A timer is the only way to reach the menu from here.
        QTimer poll;
        poll.setInterval(20);
        // On the first poll that finds a popup, polling stops, the offered captions are recorded,
        // and the first item is clicked.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            for (QAction* a : menu->actions())
                offered << a->text();
            QAction* first = menu->actions().value(0);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(first).center());
        });
        poll.start();
        const QPoint p = onRow(3);
        // The event position is in viewport coordinates, because the event goes to the viewport;
        // the global position comes from the list's point.
        QContextMenuEvent click(QContextMenuEvent::Mouse, tree()->viewport()->mapFrom(tree(), p),
                                tree()->mapToGlobal(p));
        QCoreApplication::sendEvent(tree()->viewport(), &click);
        QCOMPARE(offered, QStringList{"Copy"});
        // The right click selected row 3 before the menu opened, and "Copy" then copied that row's
        // link.
        QCOMPARE(links_->ListIndex(), qint64(3));
        QCOMPARE(clipboardText(), QString("http://example.invalid/area-three"));
    }
};

QB_TEST_MAIN(LinkListMenuTest)
#include "link_list_menu_test.moc"

// The list control: rows beneath the folder being expanded, collapse and
// re-expansion, cell tags and their lifetime, width expressions, selection
// changes, the context menu, and plain-text cells.

#include "toolkit/Exceptions.h"
#include "toolkit/Listbox.h"
#include "toolkit/MenuItem.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

namespace {
// Tag of a folder row: the form's name and its field names, which ExpandRow turns into child rows.
struct FormTag {
    QString name;
    QStringList fields;
};
// Tag of a field row. Its name lets a test check that the tag stayed with its row.
struct FieldTag {
    QString name;
};

// The tests assume the list's widget is a QTreeWidget; qobject_cast would give null otherwise.
QTreeWidget* treeOf(Listbox& list)
{
    return qobject_cast<QTreeWidget*>(list.Widget());
}

// Fills `list` the way the program's form tree does: one folder per form,
// tagged with the form; expanding it adds one row per field, tagged with the
// field through LastIndex. `raised` collects the forms ExpandRow ran for.
void fillFormTree(Listbox& list, const QList<std::pair<QString, QStringList>>& forms, QStringList* raised = nullptr)
{
    list.SetColumnCount(3);
    list.SetInitialValue("Form Name\tIndex\tType");
    list.SetHierarchical(true);
    // The pointer form of any_cast yields null instead of throwing when the tag is not a FormTag.
    // A stray expansion of a field or plain row is then recorded as "(not a form: row N)" and
    // fails the comparison of `raised`.
    list.ExpandRow.Connect([raised](Listbox& l, qint64 row) {
        const std::any tag = l.CellTag(row, 0);
        const auto* form = std::any_cast<std::shared_ptr<FormTag>>(&tag);
        if (raised)
            raised->append(form ? (*form)->name : QStringLiteral("(not a form: row %1)").arg(row));
        if (!form)
            return;
        for (int i = 0; i < (*form)->fields.size(); ++i) {
            const QString name = (*form)->fields[i];
            // Rows added inside the handler go beneath the folder being expanded, in the order
            // added.
            l.AddRow({name, QString::number(i), "text"});
            // LastIndex is the display index of the row just added, so the tag lands on that
            // field's first cell.
            l.SetCellTag(l.LastIndex(), 0, std::make_shared<FieldTag>(FieldTag{name}));
        }
    });
    for (const auto& [name, fields] : forms) {
        list.AddFolder(name);
        list.SetCellTag(list.LastIndex(), 0, std::make_shared<FormTag>(FormTag{name, fields}));
    }
}

// Collapsed, form0 is row 0 and form1 row 1. With form0 expanded, form1 moves to row 3.
const QList<std::pair<QString, QStringList>> kTwoForms = {
    {"form0", {"user", "pass"}},
    {"form1", {"q", "lang", "go"}},
};

// First row whose first cell equals `text`, or -1. Fixture names are unique, so the first match is
// the only one.
qint64 rowOf(Listbox& list, const QString& text)
{
    for (qint64 row = 0; row < list.ListCount(); ++row)
        if (list.Cell(row, 0) == text)
            return row;
    return -1;
}

// First cells as the widget shows them, one '>' per level of depth. A row
// beneath a collapsed folder would be one the user cannot see: marked.
QStringList shown(Listbox& list)
{
    // QTreeWidgetItemIterator walks every item in pre-order, including children of collapsed
    // items. Rows a collapse failed to remove would therefore show up, marked.
    QStringList texts;
    for (QTreeWidgetItemIterator it(treeOf(list)); *it; ++it) {
        QString prefix;
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) {
            prefix += '>';
            // Each ancestor is checked, so a row under a collapsed grandparent is marked even when
            // its own folder is open.
            if (!up->isExpanded())
                prefix = "(beneath collapsed)" + prefix;
        }
        texts << prefix + (*it)->text(0);
    }
    return texts;
}

// First cells as the list reports them by display index.
QStringList listed(Listbox& list)
{
    // Compared with withoutDepth(shown(...)), this checks that the list's display indices follow
    // the widget's pre-order.
    QStringList texts;
    for (qint64 row = 0; row < list.ListCount(); ++row)
        texts << list.Cell(row, 0);
    return texts;
}

QStringList withoutDepth(QStringList texts)
{
    // Strips all leading '>' characters, for example ">>i1" becomes "i1".
    for (QString& text : texts)
        while (text.startsWith('>'))
            text.remove(0, 1);
    return texts;
}

// The tag's name, whichever of the two kinds it holds.
QString tagName(const std::any& tag)
{
    if (const auto* form = std::any_cast<std::shared_ptr<FormTag>>(&tag))
        return (*form)->name;
    if (const auto* field = std::any_cast<std::shared_ptr<FieldTag>>(&tag))
        return (*field)->name;
    // An empty tag gives a null string; a tag of any other type gives "(other)". Neither can equal
    // a row's text.
    return tag.has_value() ? QStringLiteral("(other)") : QString();
}

// A point in the list's own coordinates at the middle of `row`.
QPoint pointOfRow(Listbox& list, qint64 row)
{
    // Counts items in the same pre-order as shown(), then maps the item's centre from viewport to
    // tree coordinates.
    QTreeWidget* tree = treeOf(list);
    QTreeWidgetItemIterator it(tree);
    for (qint64 i = 0; i < row; ++i)
        ++it;
    return tree->viewport()->mapTo(tree, tree->visualItemRect(*it).center());
}

QTreeWidgetItem* itemOf(Listbox& list, qint64 row)
{
    // Same walk as pointOfRow. Past the last item the iterator yields null.
    QTreeWidgetItemIterator it(treeOf(list));
    for (qint64 i = 0; i < row; ++i)
        ++it;
    return *it;
}

// Only two texts are given per row. With more columns, the remaining cells stay empty.
void fillFlat(Listbox& list, int rows, int columns = 2)
{
    list.SetColumnCount(columns);
    for (int i = 0; i < rows; ++i)
        list.AddRow({QStringLiteral("r%1").arg(i), QStringLiteral("v%1").arg(i)});
}

using ListCall = std::function<void(Listbox&)>;
} // namespace

// Registers ListCall so a QTest data column can hold it.
Q_DECLARE_METATYPE(ListCall)

class ListboxTest : public QObject {
    Q_OBJECT
    // An exception escaping a handler ends in a modal message box; here it
    // is closed and fails the test instead of hanging it.
    QTimer watchdog_;
    // Texts of the message boxes the watchdog closed. cleanup fails the test with them.
    QStringList escaped_;

private slots:
    void initTestCase()
    {
        // A modal box runs its own event loop, so this timer still fires while the box is open.
        watchdog_.setInterval(50);
        connect(&watchdog_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                escaped_ << box->text();
                box->reject();
            }
        });
        watchdog_.start();
    }
    // Cleared before each test, so one test's escaped exception cannot fail the next.
    void init() { escaped_.clear(); }
    // Any message box seen during the test fails it, with the boxes' texts as the message.
    void cleanup() { QVERIFY2(escaped_.isEmpty(), qPrintable(escaped_.join('\n'))); }

    // --- Folders and ExpandRow ---

    // Steps: "+name" expands the folder of that name by code, "-name"
    // collapses it, "add:text" adds a row outside any expansion.
    void rowsGoBeneathTheExpandingFolder_data()
    {
        // `expected` is shown() after the steps; `raised` is the order in which ExpandRow ran for
        // each form.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("raised");
        // "tail" is added after both folders at the top level, so it follows form1's fields.
        const QStringList both = {"form0", ">user", ">pass", "form1", ">q", ">lang", ">go", "tail"};
        QTest::newRow("first then second") << QStringList{"+form0", "+form1"} << both << QStringList{"form0", "form1"};
        QTest::newRow("second then first") << QStringList{"+form1", "+form0"} << both << QStringList{"form1", "form0"};
        // Collapsing removes the rows and expanding runs ExpandRow again (form0 appears twice in
        // `raised`), yet each field appears once.
        QTest::newRow("collapse and expand again shows each field once")
            << QStringList{"+form0", "+form1", "-form0", "+form0"} << both << QStringList{"form0", "form1", "form0"};
        QTest::newRow("collapse the second")
            << QStringList{"+form0", "+form1", "-form1"}
            << QStringList{"form0", ">user", ">pass", "form1", "tail"} << QStringList{"form0", "form1"};
        // The second expand of an open folder runs no handler.
        QTest::newRow("expanding an expanded folder does nothing")
            << QStringList{"+form0", "+form0"}
            << QStringList{"form0", ">user", ">pass", "form1", "tail"} << QStringList{"form0"};
        QTest::newRow("collapsing a collapsed folder does nothing")
            << QStringList{"-form0"} << QStringList{"form0", "form1", "tail"} << QStringList{};
        // A row added outside any expansion goes to the end, at the top level, not beneath the
        // open form0.
        QTest::newRow("rows added afterwards go to the end, at the top")
            << QStringList{"+form0", "add:late"}
            << QStringList{"form0", ">user", ">pass", "form1", "tail", "late"} << QStringList{"form0"};
        // SetExpanded on a plain row neither expands it nor runs ExpandRow.
        QTest::newRow("non-folder rows do not expand")
            << QStringList{"+tail"} << QStringList{"form0", "form1", "tail"} << QStringList{};
    }
    void rowsGoBeneathTheExpandingFolder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, raised);
        Listbox list;
        QStringList ran;
        fillFormTree(list, kTwoForms, &ran);
        list.AddRow(QStringList{"tail"});
        for (const QString& step : steps) {
            if (step.startsWith("add:")) {
                list.AddRow(step.mid(4));
                continue;
            }
            // mid(1) drops the leading '+' or '-', leaving the folder's name.
            const qint64 row = rowOf(list, step.mid(1));
            QVERIFY2(row >= 0, qPrintable(step));
            list.SetExpanded(row, step.startsWith('+'));
        }
        QCOMPARE(ran, raised);
        QCOMPARE(shown(list), expected);
        // The list's indices name the same rows, in the same order, as the widget shows.
        QCOMPARE(listed(list), withoutDepth(expected));
        // Each tag stayed with its row while rows came and went above it.
        for (qint64 row = 0; row < list.ListCount(); ++row)
            if (list.Cell(row, 0) != "tail" && list.Cell(row, 0) != "late")
                QCOMPARE(tagName(list.CellTag(row, 0)), list.Cell(row, 0));
        // Only rows made by AddFolder are folders. Fields and "tail" are not, even beneath a
        // folder.
        for (qint64 row = 0; row < list.ListCount(); ++row)
            QCOMPARE(list.RowIsFolder(row), list.Cell(row, 0).startsWith("form"));
    }

    // Every row's index stays right while rows are inserted and removed
    // above it: selecting each row by index finds it again, and ExpandRow
    // names the folder that expands.
    void indicesFollowInsertionsAndRemovals_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("top to bottom") << QStringList{"+f0", "+f1", "+f2", "+f3"};
        QTest::newRow("bottom to top") << QStringList{"+f3", "+f2", "+f1", "+f0"};
        QTest::newRow("scrambled with collapses")
            << QStringList{"+f2", "+f0", "-f2", "+f3", "+f1", "-f0", "+f2", "remove f1", "+f0"};
        QTest::newRow("rows removed above") << QStringList{"+f1", "+f3", "remove f0", "+f2", "remove f2", "-f3"};
    }
    void indicesFollowInsertionsAndRemovals()
    {
        QFETCH(QStringList, steps);
        Listbox list;
        QStringList ran;
        fillFormTree(list, {{"f0", {"a0"}}, {"f1", {"b0", "b1"}}, {"f2", {"c0", "c1", "c2"}}, {"f3", {"d0", "d1", "d2", "d3"}}}, &ran);
        list.AddRow(QStringList{"tail"});
        QStringList expectedRan;
        for (const QString& step : steps) {
            // The name is the last space-separated word: "remove f1" gives "f1", and "+f2" gives
            // "f2" once its sign is dropped.
            const QString name = step.section(' ', -1).mid(step.startsWith("remove") ? 0 : 1);
            const qint64 row = rowOf(list, name);
            QVERIFY2(row >= 0, qPrintable(step));
            if (step.startsWith("remove")) {
                // Removing a folder also removes its rows, shifting every row below it up.
                list.RemoveRow(row);
            } else {
                if (step.startsWith('+'))
                    expectedRan << name;
                list.SetExpanded(row, step.startsWith('+'));
            }
            // ExpandRow has run exactly once per '+' step so far, never for a collapse or a
            // removal.
            QCOMPARE(ran, expectedRan);
            QCOMPARE(withoutDepth(shown(list)), listed(list));
            // Each index, once selected, reads back unchanged, so no index was left stale by the
            // insertions and removals.
            for (qint64 i = 0; i < list.ListCount(); ++i) {
                list.SetListIndex(i);
                QCOMPARE(list.ListIndex(), i);
            }
            // "tail" stays last, whatever happened to the rows above it.
            QCOMPARE(list.Cell(list.ListCount() - 1, 0), QString("tail"));
        }
    }

    // A folder added and expanded inside another's ExpandRow gets its own rows;
    // the outer handler's later rows follow them.
    void nestedExpansion()
    {
        Listbox list;
        list.SetColumnCount(1);
        list.SetHierarchical(true);
        list.ExpandRow.Connect([](Listbox& l, qint64 row) {
            const QString name = l.Cell(row, 0);
            if (name == "outer") {
                l.AddRow(QStringList{"a"});
                l.AddFolder("inner");
                // Expanding inner runs ExpandRow for it right here, so i1 and i2 land beneath
                // inner before "b" is added beneath outer.
                l.SetExpanded(l.LastIndex(), true);
                l.AddRow(QStringList{"b"});
            } else if (name == "inner") {
                l.AddRow(QStringList{"i1"});
                l.AddRow(QStringList{"i2"});
            }
        });
        list.AddFolder("outer");
        list.AddFolder("other");
        list.SetExpanded(0, true);
        const QStringList expected = {"outer", ">a", ">inner", ">>i1", ">>i2", ">b", "other"};
        QCOMPARE(shown(list), expected);
        QCOMPARE(listed(list), withoutDepth(expected));
        // LastIndex is "b", the last row added in the whole chain, at index 5. It is not "other"
        // at index 6.
        QCOMPARE(list.LastIndex(), qint64(5));

        // Collapsing the outer folder takes the inner one's rows too.
        list.SetExpanded(0, false);
        // The inner folder's rows go with the outer's, not just the outer's direct rows.
        QCOMPARE(listed(list), (QStringList{"outer", "other"}));
        list.SetExpanded(0, true);
        // Re-expanding runs both handlers again and rebuilds the same rows.
        QCOMPARE(listed(list), withoutDepth(expected));
    }

    // The user's expand and collapse take the same path as the code's.
    void userExpansion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("view's expandItem") << "expandItem";
        QTest::newRow("arrow keys") << "keys";
        QTest::newRow("click on the expander") << "expander";
        QTest::newRow("double click") << "double click";
    }
    void userExpansion()
    {
        QFETCH(QString, how);
        Listbox list;
        QStringList ran;
        fillFormTree(list, kTwoForms, &ran);
        QTreeWidget* tree = treeOf(list);
        // Keys and clicks need a visible, exposed widget with laid-out rows.
        tree->resize(400, 300);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));

        // form1, the second top-level row.
        QTreeWidgetItem* folder = itemOf(list, 1);
        const auto toggle = [&](bool open) {
            if (how == "expandItem") {
                open ? tree->expandItem(folder) : tree->collapseItem(folder);
            } else if (how == "keys") {
                tree->setCurrentItem(folder);
                QTest::keyClick(tree, open ? Qt::Key_Right : Qt::Key_Left);
            } else if (how == "expander") {
                // A top-level row's expander sits in the first indentation step.
                const QRect row = tree->visualItemRect(folder);
                // x is half an indentation step into the viewport, y is the row's middle.
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(tree->indentation() / 2, row.center().y()));
            } else {
                // A double click on a folder row toggles it, the tree's default behaviour on
                // double click.
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(folder).center());
            }
        };
        toggle(true);
        QCOMPARE(ran, QStringList{"form1"});
        QVERIFY(list.Expanded(1));
        QCOMPARE(shown(list), (QStringList{"form0", "form1", ">q", ">lang", ">go"}));
        QCOMPARE(listed(list), (QStringList{"form0", "form1", "q", "lang", "go"}));

        toggle(false);
        QVERIFY(!list.Expanded(1));
        QCOMPARE(listed(list), (QStringList{"form0", "form1"}));
        toggle(true);
        // The second user expansion runs ExpandRow again, like a code expansion after a collapse.
        QCOMPARE(ran, (QStringList{"form1", "form1"}));
        QCOMPARE(listed(list), (QStringList{"form0", "form1", "q", "lang", "go"}));
    }

    // The form tree fills while its tab page is not shown.
    void expansionWhileHidden()
    {
        Listbox list;
        bool inHandler = false;
        fillFormTree(list, kTwoForms);
        // This Connect takes the place of fillFormTree's handler: after expanding form0, only
        // "child of form0" appears, without user and pass.
        list.ExpandRow.Connect([&inHandler](Listbox& l, qint64 row) {
            inHandler = true;
            l.AddRow(QStringList{"child of " + l.Cell(row, 0)});
        });
        // The widget has never been shown.
        QVERIFY(!list.Widget()->isVisible());
        list.SetExpanded(0, true);
        QVERIFY(inHandler); // ran before the setter returned
        QVERIFY(list.Expanded(0));
        // The row is already there when the setter returns, although nothing was painted.
        QCOMPARE(listed(list), (QStringList{"form0", "child of form0", "form1"}));

        list.SetExpanded(0, false);
        QCOMPARE(listed(list), (QStringList{"form0", "form1"}));

        // Showing it later shows the same rows.
        list.SetExpanded(1, true);
        list.Widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.Widget()));
        // Rows added while hidden are shown beneath their folder once the widget appears.
        QCOMPARE(shown(list), (QStringList{"form0", "form1", ">child of form1"}));
    }

    void removingAFolderTakesItsRows()
    {
        Listbox list;
        fillFormTree(list, kTwoForms);
        // form0, user, pass, form1: form1 is now row 3.
        list.SetExpanded(0, true);
        list.SetExpanded(3, true);
        // Removing form0 also takes user and pass.
        list.RemoveRow(0);
        QCOMPARE(shown(list), (QStringList{"form1", ">q", ">lang", ">go"}));
        QCOMPARE(listed(list), (QStringList{"form1", "q", "lang", "go"}));
        // Removing a field leaves its siblings beneath the folder, in order.
        list.RemoveRow(2);
        QCOMPARE(shown(list), (QStringList{"form1", ">q", ">go"}));
        // "top" goes after "go" at the top level, not beneath form1.
        list.AddRow(QStringList{"top"});
        QCOMPARE(listed(list), (QStringList{"form1", "q", "go", "top"}));
    }

    void headings()
    {
        Listbox list;
        list.SetColumnCount(3);
        QCOMPARE(list.Heading(1), QString()); // none until given
        // Tab-separated headings, one per column.
        list.SetInitialValue("Form Name\tIndex\tType");
        QCOMPARE(list.Heading(0), QString("Form Name"));
        QCOMPARE(list.Heading(2), QString("Type"));
        // A shorter string clears the headings it does not name.
        list.SetInitialValue("Only");
        QCOMPARE(list.Heading(0), QString("Only"));
        QCOMPARE(list.Heading(1), QString());
        // A string with more headings than columns raises the column count to match.
        list.SetInitialValue("a\tb\tc\td");
        QCOMPARE(list.ColumnCount(), qint64(4));
        QCOMPARE(list.Heading(3), QString("d"));
        list.SetColumnCount(5);
        // A column added afterwards has no heading.
        QCOMPARE(list.Heading(4), QString());
    }

    // --- LastIndex ---

    void lastIndex()
    {
        Listbox list;
        list.SetColumnCount(2);
        list.SetHierarchical(true);
        // An empty list has no last row.
        QCOMPARE(list.LastIndex(), qint64(-1));
        list.AddFolder("f0");
        list.AddFolder("f1");
        list.AddRow(QStringList{"r"});
        QCOMPARE(list.LastIndex(), qint64(2));

        QList<qint64> during;
        // Inside the handler, f0 is row 0, so c0 lands at 1 and c1 at 2.
        list.ExpandRow.Connect([&during](Listbox& l, qint64) {
            l.AddRow(QStringList{"c0"});
            during << l.LastIndex();
            l.AddFolder("c1");
            during << l.LastIndex();
        });
        list.SetExpanded(0, true);
        QCOMPARE(during, (QList<qint64>{1, 2}));
        QCOMPARE(list.Cell(list.LastIndex(), 0), QString("c1"));

        // The row added last keeps its index as rows above it come and go.
        list.SetExpanded(3, true); // f1, now below f0's two rows
        // Rows are now f0, c0, c1, f1, c0, c1, so the second c1 is the last added, at index 5.
        QCOMPARE(list.LastIndex(), qint64(5));
        list.RemoveRow(1);
        // Row 1 (f0's c0) was above it, so the index drops to 4.
        QCOMPARE(list.LastIndex(), qint64(4));
        QCOMPARE(list.Cell(list.LastIndex(), 0), QString("c1"));
        list.RemoveRow(list.LastIndex());
        // Removing the last-added row leaves no last row; the row above it does not take its
        // place.
        QCOMPARE(list.LastIndex(), qint64(-1)); // that row is gone

        list.AddRow(QStringList{"again"});
        QCOMPARE(list.Cell(list.LastIndex(), 0), QString("again"));
        list.DeleteAllRows();
        // DeleteAllRows resets LastIndex as well as the rows.
        QCOMPARE(list.LastIndex(), qint64(-1));
        QCOMPARE(list.ListCount(), qint64(0));
    }

    // --- Cells and tags ---

    void cellTagsAreReleasedWithTheirRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("RemoveRow") << "RemoveRow";
        QTest::newRow("RemoveRow of its folder") << "RemoveRow folder";
        QTest::newRow("DeleteAllRows") << "DeleteAllRows";
        QTest::newRow("folder collapsed") << "collapse";
        QTest::newRow("list destroyed") << "destroy";
    }
    void cellTagsAreReleasedWithTheirRow()
    {
        QFETCH(QString, how);
        auto list = std::make_unique<Listbox>();
        fillFormTree(*list, kTwoForms);
        list->SetExpanded(0, true); // form0, user, pass, form1
        QCOMPARE(list->Cell(1, 0), QString("user"));
        // The test's own copy of the tag is dropped next, so the list holds the only owners of
        // both tags.
        auto held = std::any_cast<std::shared_ptr<FieldTag>>(list->CellTag(1, 0));
        std::weak_ptr<FieldTag> watch = held;
        held.reset();
        auto other = std::make_shared<FieldTag>(FieldTag{"other column"});
        // A tag on another column of the same row, to show tags on every cell are released, not
        // just the first.
        list->SetCellTag(1, 2, other);
        std::weak_ptr<FieldTag> watchOther = other;
        other.reset();
        QVERIFY(!watch.expired()); // the list holds it

        if (how == "RemoveRow")
            list->RemoveRow(1);
        else if (how == "RemoveRow folder")
            list->RemoveRow(0);
        else if (how == "DeleteAllRows")
            list->DeleteAllRows();
        else if (how == "collapse")
            list->SetExpanded(0, false);
        else
            list.reset();
        // Each way of losing the row releases both tags: removal, removal of its folder, clearing,
        // collapsing, and destroying the list.
        QVERIFY(watch.expired());
        QVERIFY(watchOther.expired());
    }

    void cellTagsStayWithTheirCell()
    {
        Listbox list;
        fillFlat(list, 3, 3);
        // a's use count is 2 while the list also holds it.
        auto a = std::make_shared<int>(1);
        list.SetCellTag(2, 0, a);
        // A tag may be of any type, here a QString.
        list.SetCellTag(2, 2, QString("text tag"));
        QVERIFY(!list.CellTag(2, 1).has_value()); // a cell without a tag
        // Row 2 becomes row 1, and its tags move with it.
        list.RemoveRow(0);
        QCOMPARE(std::any_cast<std::shared_ptr<int>>(list.CellTag(1, 0)), a);
        QCOMPARE(std::any_cast<QString>(list.CellTag(1, 2)), QString("text tag"));
        list.SetCellTag(1, 0, std::any());
        // Storing an empty std::any releases the old tag, leaving `a` as its only owner.
        QCOMPARE(a.use_count(), 1L);
    }

    void addRowFillsTheFirstCells()
    {
        Listbox list;
        list.SetColumnCount(3);
        list.AddRow(QStringList{"a", "b"});
        // The fourth text goes past the three columns; only the first three are read back.
        list.AddRow(QStringList{"1", "2", "3", "beyond the columns"});
        QCOMPARE(list.Cell(0, 1), QString("b"));
        QCOMPARE(list.Cell(0, 2), QString());
        QCOMPARE(list.Cell(1, 2), QString("3"));
        list.SetCell(0, 2, "c");
        QCOMPARE(list.Cell(0, 2), QString("c"));
    }

    void outOfBounds_data()
    {
        // Each call is made on a list of two rows and three columns and must throw
        // OutOfBoundsException.
        QTest::addColumn<ListCall>("call");
        // Two rows, three columns.
        QTest::newRow("Cell row -1") << ListCall([](Listbox& l) { l.Cell(-1, 0); });
        QTest::newRow("Cell row past the end") << ListCall([](Listbox& l) { l.Cell(2, 0); });
        QTest::newRow("Cell column -1") << ListCall([](Listbox& l) { l.Cell(0, -1); });
        QTest::newRow("Cell column past the end") << ListCall([](Listbox& l) { l.Cell(0, 3); });
        QTest::newRow("SetCell row") << ListCall([](Listbox& l) { l.SetCell(2, 0, "x"); });
        QTest::newRow("SetCell column") << ListCall([](Listbox& l) { l.SetCell(0, 3, "x"); });
        QTest::newRow("CellTag row") << ListCall([](Listbox& l) { l.CellTag(5, 0); });
        QTest::newRow("CellTag column") << ListCall([](Listbox& l) { l.CellTag(0, 3); });
        QTest::newRow("SetCellTag row") << ListCall([](Listbox& l) { l.SetCellTag(-1, 0, 1); });
        QTest::newRow("SetCellTag column") << ListCall([](Listbox& l) { l.SetCellTag(0, 7, 1); });
        QTest::newRow("RemoveRow") << ListCall([](Listbox& l) { l.RemoveRow(2); });
        QTest::newRow("RemoveRow -1") << ListCall([](Listbox& l) { l.RemoveRow(-1); });
        QTest::newRow("SetListIndex past the end") << ListCall([](Listbox& l) { l.SetListIndex(2); });
        // -1 is a valid index (it clears the selection), so -2 is the first invalid one below it.
        QTest::newRow("SetListIndex -2") << ListCall([](Listbox& l) { l.SetListIndex(-2); });
        QTest::newRow("RowIsFolder") << ListCall([](Listbox& l) { l.RowIsFolder(2); });
        QTest::newRow("Expanded") << ListCall([](Listbox& l) { l.Expanded(2); });
        QTest::newRow("SetExpanded") << ListCall([](Listbox& l) { l.SetExpanded(-1, true); });
        QTest::newRow("Heading") << ListCall([](Listbox& l) { l.Heading(3); });
        QTest::newRow("ColumnWidth") << ListCall([](Listbox& l) { l.ColumnWidth(-1); });
    }
    void outOfBounds()
    {
        QFETCH(ListCall, call);
        Listbox list;
        fillFlat(list, 2, 3);
        // Row 1 is selected first, so the test can check that a failed call left the selection
        // alone.
        list.SetListIndex(1);
        int changes = 0;
        list.Change.Connect([&changes](Listbox&) { ++changes; });
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, call(list));
        QCOMPARE(list.ListCount(), qint64(2));
        QCOMPARE(list.ListIndex(), qint64(1));
        // A throwing call changes neither rows, selection nor Change.
        QCOMPARE(changes, 0);
    }

    // What comes from a page is shown as it is, never as markup.
    void cellsArePlainText()
    {
        Listbox list;
        list.SetColumnCount(2);
        list.SetInitialValue("<i>h</i>\tDetail");
        list.AddRow({"<b>x</b>", "x"});
        QTreeWidget* tree = treeOf(list);
        QCOMPARE(list.Cell(0, 0), QString("<b>x</b>"));
        // Header text is stored as given, markup included.
        QCOMPARE(tree->headerItem()->text(0), QString("<i>h</i>"));

        // The delegate makes room for every character of the literal text.
        const QModelIndex markup = tree->model()->index(0, 0);
        const QModelIndex plain = tree->model()->index(0, 1);
        QStyleOptionViewItem option;
        option.font = tree->font();
        option.fontMetrics = QFontMetrics(tree->font());
        const int markupWidth = tree->itemDelegateForIndex(markup)->sizeHint(option, markup).width();
        const int plainWidth = tree->itemDelegateForIndex(plain)->sizeHint(option, plain).width();
        // The markup cell differs from the plain one by the literal "<b></b>", so its size hint
        // must be wider by about that text's advance. One pixel less is allowed for rounding.
        // Rendered as rich text it would be narrower.
        QVERIFY2(markupWidth - plainWidth >= option.fontMetrics.horizontalAdvance("<b></b>") - 1,
                 qPrintable(QString("%1 vs %2").arg(markupWidth).arg(plainWidth)));
    }

    // --- Column widths ---

    void columnWidths_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<int>>("widths"); // at a viewport 600 wide
        // Each percentage is of the 600-pixel viewport: 40% gives 240.
        QTest::newRow("percentages") << "40%,20%,40%" << 3 << QList<int>{240, 120, 240};
        QTest::newRow("percentage and share, 2 columns") << "10%,*" << 2 << QList<int>{60, 540};
        // 10% gives 60; the remaining 540 is split among the three other columns, 180 each.
        QTest::newRow("percentage and share, 4 columns") << "10%,*" << 4 << QList<int>{60, 180, 180, 180};
        // Columns without an entry share: 600 minus 150 leaves 450, split as 225 and 225.
        QTest::newRow("missing entries share") << "25%" << 3 << QList<int>{150, 225, 225};
        QTest::newRow("pixels and share") << "100,*" << 3 << QList<int>{100, 250, 250};
        // A share entry may come before a pixel entry: 600 minus 100 leaves 500.
        QTest::newRow("share before pixels") << "*,100" << 2 << QList<int>{500, 100};
        QTest::newRow("empty splits equally") << "" << 4 << QList<int>{150, 150, 150, 150};
        // 600 divided by 7 is 85 with 5 left over, so the first five columns get 86.
        QTest::newRow("odd pixels go to the first shares") << "" << 7 << QList<int>{86, 86, 86, 86, 86, 85, 85};
        QTest::newRow("blanks around entries") << " 50% , * " << 2 << QList<int>{300, 300};
        // The extra 40% entry is dropped; the two columns sum to 360, not 600.
        QTest::newRow("more entries than columns") << "30%,30%,40%" << 2 << QList<int>{180, 180};
        // 480 plus 180 already exceeds 600, so the share gets 0, not a negative width.
        QTest::newRow("nothing left to share") << "80%,30%,*" << 3 << QList<int>{480, 180, 0};
    }
    void columnWidths()
    {
        QFETCH(QString, expression);
        QFETCH(int, columns);
        QFETCH(QList<int>, widths);
        Listbox list;
        QTreeWidget* tree = treeOf(list);
        tree->setFrameShape(QFrame::NoFrame); // the viewport is then as wide as the list
        // Starting at 300 and resizing to 600 after showing checks that widths follow a resize,
        // not just the first layout.
        tree->resize(300, 200);
        list.SetColumnCount(columns);
        list.SetColumnWidths(expression);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        tree->resize(600, 200);
        // The resize takes effect through the event loop, so the width is polled until it arrives.
        QTRY_COMPARE(tree->viewport()->width(), 600);
        QList<int> actual;
        for (int c = 0; c < columns; ++c)
            actual << int(list.ColumnWidth(c));
        QCOMPARE(actual, widths);
    }

    // The vertical scroll bar takes room from the viewport; the columns follow.
    void widthsFollowTheScrollBar()
    {
        Listbox list;
        QTreeWidget* tree = treeOf(list);
        list.SetColumnCount(3);
        list.SetColumnWidths("40%,20%,40%");
        tree->resize(500, 200);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        const int wide = tree->viewport()->width();
        // 200 rows overflow the 200-pixel-high list, so the vertical scroll bar appears.
        fillFlat(list, 200, 3);
        QTRY_VERIFY(tree->verticalScrollBar()->isVisible());
        QTRY_VERIFY(tree->viewport()->width() < wide);
        const int viewport = tree->viewport()->width();
        // The three widths sum to the narrower viewport, so no horizontal scroll bar is needed.
        QCOMPARE(list.ColumnWidth(0) + list.ColumnWidth(1) + list.ColumnWidth(2), qint64(viewport));
        QVERIFY(!tree->horizontalScrollBar()->isVisible());

        // A width the user dragged is what ColumnWidth reports, until the next resize.
        tree->header()->resizeSection(1, 77);
        QCOMPARE(list.ColumnWidth(1), qint64(77));
        tree->resize(520, 200);
        QTRY_VERIFY(list.ColumnWidth(1) != 77);
        QCOMPARE(list.ColumnWidth(0) + list.ColumnWidth(1) + list.ColumnWidth(2), qint64(tree->viewport()->width()));
        // After the resize the widths are computed again from the expression: column 1 is 20% of
        // the viewport, within a pixel.
        QVERIFY(qAbs(list.ColumnWidth(1) - tree->viewport()->width() * 0.2) <= 1);
    }

    // --- Selection and Change ---

    void changeOnSelection()
    {
        Listbox list;
        fillFlat(list, 4);
        QTreeWidget* tree = treeOf(list);
        tree->resize(300, 300);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        QList<qint64> seen;
        list.Change.Connect([&seen](Listbox& l) { seen << l.ListIndex(); });
        // Nothing is selected at first.
        QCOMPARE(list.ListIndex(), qint64(-1));

        list.SetListIndex(1);
        QCOMPARE(seen, QList<qint64>{1});
        list.SetListIndex(1);
        QCOMPARE(seen, QList<qint64>{1}); // the same row again: no change

        // A mouse click fires Change just like SetListIndex, carrying the new index.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(itemOf(list, 3)).center());
        QCOMPARE(seen, (QList<qint64>{1, 3}));
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(seen, (QList<qint64>{1, 3, 2}));

        // A row removed above the selected one moves it up, but it stays selected.
        list.RemoveRow(0);
        QCOMPARE(list.ListIndex(), qint64(1));
        QCOMPARE(list.Cell(list.ListIndex(), 0), QString("r2"));
        QCOMPARE(seen, (QList<qint64>{1, 3, 2}));

        // Clearing the selection is a change too, reported with -1.
        list.SetListIndex(-1);
        QCOMPARE(seen, (QList<qint64>{1, 3, 2, -1}));
        QCOMPARE(list.ListIndex(), qint64(-1));
    }

    // When the selected row goes, the selection moves as Qt's views move it:
    // to the next row beneath the same folder, else the previous one, else
    // the folder itself; none when its folder goes with it. Change comes once,
    // with the selection already moved.
    void changeWhenTheSelectedRowGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("selected");
        QTest::addColumn<QString>("text");
        // form0, user, pass, form1; "pass" selected
        QTest::newRow("RemoveRow, the last beneath its folder") << "RemoveRow 2" << qint64(1) << "user";
        // Removing the selected "user" moves the selection to the next row, "pass", which moves up
        // to index 1.
        QTest::newRow("RemoveRow, with a row after it") << "RemoveRow 1" << qint64(1) << "pass";
        // The list holds only that row, so removing it leaves nothing to select.
        QTest::newRow("RemoveRow, the only row") << "RemoveRow only" << qint64(-1) << "";
        QTest::newRow("RemoveRow of its folder") << "RemoveRow 0" << qint64(-1) << "";
        QTest::newRow("DeleteAllRows") << "DeleteAllRows" << qint64(-1) << "";
        // The selection moves to the collapsed folder itself, form0 at 0.
        QTest::newRow("its folder collapsed by code") << "collapse" << qint64(0) << "form0";
        QTest::newRow("its folder collapsed by the user") << "user collapse" << qint64(0) << "form0";
    }
    void changeWhenTheSelectedRowGoes()
    {
        QFETCH(QString, how);
        QFETCH(qint64, selected);
        QFETCH(QString, text);
        Listbox list;
        fillFormTree(list, kTwoForms);
        list.SetExpanded(0, true);
        if (how == "RemoveRow only") {
            list.DeleteAllRows();
            list.AddRow(QStringList{"only"});
        }
        // "RemoveRow 1" selects user, the "only" case its single row, and every other case selects
        // pass at 2.
        list.SetListIndex(how == "RemoveRow 1" ? 1 : how == "RemoveRow only" ? 0 : 2);
        QList<qint64> seen;
        list.Change.Connect([&seen](Listbox& l) { seen << l.ListIndex(); });
        if (how.startsWith("RemoveRow"))
            list.RemoveRow(how == "RemoveRow only" ? 0 : how.back().digitValue());
        else if (how == "DeleteAllRows")
            list.DeleteAllRows();
        else if (how == "collapse")
            list.SetExpanded(0, false);
        else
            treeOf(list)->collapseItem(itemOf(list, 0));
        // Exactly one Change, already carrying the moved selection.
        QCOMPARE(seen, QList<qint64>{selected});
        QCOMPARE(list.ListIndex(), selected);
        if (selected >= 0)
            QCOMPARE(list.Cell(selected, 0), text);
    }

    void noChangeWithoutSelection()
    {
        Listbox list;
        fillFormTree(list, kTwoForms);
        list.SetExpanded(0, true);
        int changes = 0;
        list.Change.Connect([&changes](Listbox&) { ++changes; });
        // With nothing selected, collapsing, removing and clearing rows fire no Change.
        list.SetExpanded(0, false);
        list.RemoveRow(0);
        list.DeleteAllRows();
        QCOMPARE(changes, 0);
    }

    // --- Context menu ---

    void buildAndChooseContextualMenu()
    {
        Listbox list;
        fillFlat(list, 3);
        QTreeWidget* tree = treeOf(list);
        tree->resize(300, 300);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        // Row 0 is selected before the right click, which moves the selection to row 2.
        list.SetListIndex(0);

        // What the handler received: the coordinates, and the selection at that moment.
        struct Seen {
            qint64 x, y, row;
        };
        QList<Seen> seen;
        list.ConstructContextualMenu.Connect([&seen](Listbox& l, MenuItem& base, qint64 x, qint64 y) {
            seen << Seen{x, y, l.ListIndex()};
            for (const char* text : {"Open", "Copy"}) {
                auto item = std::make_shared<MenuItem>();
                item->SetText(text);
                item->SetTag(QString(text).toLower());
                base.Append(item);
            }
            return true;
        });
        MenuItem* chosen = nullptr;
        list.ContextualMenuAction.Connect([&chosen](Listbox& l, MenuItem& item) {
            chosen = &item;
            // This return value is what ChooseContextualMenuItem reports: true only for "open"
            // with row 2 selected.
            return item.Tag().toString() == "open" && l.ListIndex() == 2;
        });

        const QPoint atRow2 = pointOfRow(list, 2);
        const std::shared_ptr<MenuItem> base = list.BuildContextualMenu(atRow2.x(), atRow2.y());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].x, qint64(atRow2.x()));
        QCOMPARE(seen[0].y, qint64(atRow2.y()));
        QCOMPARE(seen[0].row, qint64(2)); // the row under the pointer, already selected
        QCOMPARE(base->Count(), qsizetype(2));

        QVERIFY(list.ChooseContextualMenuItem(*base->Item(0)));
        QCOMPARE(chosen, base->Item(0).get());
        // The handler ran for "Copy" but returned false, and that false is passed back.
        QVERIFY(!list.ChooseContextualMenuItem(*base->Item(1)));
        QCOMPARE(chosen, base->Item(1).get());

        // Each right click starts from a fresh, empty base; below the last
        // row the selection stays as it is.
        const std::shared_ptr<MenuItem> again = list.BuildContextualMenu(5, tree->height() - 5);
        QVERIFY(again != base);
        // The handler ran again on a new base, so it holds two items, not four.
        QCOMPARE(again->Count(), qsizetype(2));
        QCOMPARE(seen.last().row, qint64(2));
    }

    void contextMenuWithoutHandler()
    {
        Listbox list;
        fillFlat(list, 1);
        const std::shared_ptr<MenuItem> base = list.BuildContextualMenu(1, 1);
        QVERIFY(base);
        // With no handler connected, the base stays empty and choosing reports false.
        QCOMPARE(base->Count(), qsizetype(0));
        QVERIFY(!list.ChooseContextualMenuItem(*base));
    }

    // A real right click: the popup shows the base's visible children as plain
    // captions, with separators, disabled items and submenus; a choice reaches
    // ContextualMenuAction.
    void contextMenuPopup()
    {
        Listbox list;
        fillFlat(list, 3);
        QTreeWidget* tree = treeOf(list);
        tree->resize(300, 300);
        tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(tree));

        std::shared_ptr<MenuItem> open;
        list.ConstructContextualMenu.Connect([&open](Listbox&, MenuItem& base, qint64, qint64) {
            // Returns the item so "More" can be given a child below.
            const auto add = [](MenuItem& parent, const QString& text, bool enabled = true, bool visible = true) {
                auto item = std::make_shared<MenuItem>();
                item->SetText(text);
                item->SetEnabled(enabled);
                item->SetVisible(visible);
                parent.Append(item);
                return item;
            };
            // Markup and an ampersand must appear as literal text, with no bold and no mnemonic.
            open = add(base, "Open <b>this</b> & go");
            // A "-" caption becomes a separator.
            add(base, "-");
            add(base, "Copy", false);
            add(base, "Hidden", true, false);
            // "More" has a child, so it opens a submenu.
            add(*add(base, "More"), "Deeper");
            return true;
        });
        MenuItem* chosen = nullptr;
        list.ContextualMenuAction.Connect([&chosen](Listbox&, MenuItem& item) {
            chosen = &item;
            return true;
        });

        QStringList captions;
        QTimer poll;
        // Polling stops after 250 ticks of 20 ms without a popup, so a menu that never opens does
        // not keep the timer running.
        int waited = 0;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (++waited > 250)
                    poll.stop();
                return;
            }
            poll.stop();
            for (QAction* action : menu->actions()) {
                // Actions hidden in the popup are skipped; the expected captions leave out
                // "Hidden".
                if (!action->isVisible())
                    continue;
                // iconText() drops mnemonic markers: an unescaped '&' would vanish.
                captions << (action->isSeparator() ? QString("-") : action->iconText())
                                + (action->isEnabled() ? "" : " (disabled)") + (action->menu() ? " >" : "");
            }
            menu->setActiveAction(menu->actions().value(0));
            // Return on the active first action triggers it, so `chosen` should be the "Open"
            // item.
            QTest::keyClick(menu, Qt::Key_Return);
        });
        poll.start(20);

        // The item's rect is in viewport coordinates, matching the event sent to the viewport.
        const QPoint inViewport = tree->visualItemRect(itemOf(list, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inViewport, tree->viewport()->mapToGlobal(inViewport));
        QApplication::sendEvent(tree->viewport(), &event);
        // sendEvent returns only after the menu has closed.
        poll.stop();

        QCOMPARE(captions, (QStringList{"Open <b>this</b> & go", "-", "Copy (disabled)", "More >"}));
        QVERIFY(open);
        QCOMPARE(chosen, open.get());
        // The right click selected row 1 before the menu opened.
        QCOMPARE(list.ListIndex(), qint64(1));
    }
};

QTEST_MAIN(ListboxTest)
#include "listbox_test.moc"

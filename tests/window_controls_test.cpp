// The eighteen controls of the main window: where they sit, how they follow
// a resize, which show on which tab, the link label, and the Edit menu on
// text controls.

#include "app/Maker.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "support/UrlCatcher.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {
// How a control's rectangle answers a change of the content size by dw and dh; followed() applies
// it.
enum Follow { Fixed, GrowBoth, GrowWidth, MoveRight, MoveDown, MoveDownGrowWidth };

// One expected control: its name, the class name checked by isClass, its page (0 for controls
// outside the tab panel, otherwise one above the tab value that shows it), its rectangle in window
// coordinates at an 880 by 560 content area, its anchoring, tab index and built visibility.
struct Row {
    const char* name;
    const char* cls;
    int page;
    QRect rect;
    Follow follow;
    int tabIndex;
    bool visible;
};

// The controls as the window must build them, in creation order.
const Row kControls[] = {
    {"StaticText1", "Label", 0, {20, 544, 840, 16}, MoveDownGrowWidth, 6, true},
    {"Tabs", "TabPanel", 0, {20, 14, 840, 526}, GrowBoth, 7, true},
    {"LoadButton", "PushButton", 1, {760, 55, 80, 20}, MoveRight, 0, true},
    {"iURL", "TextField", 1, {132, 55, 616, 22}, GrowWidth, 1, true},
    {"ProgressBar1", "ProgressBar", 1, {40, 520, 280, 12}, MoveDown, 2, true},
    {"web", "HTMLViewer", 1, {40, 89, 800, 429}, GrowBoth, 0, true},
    {"info", "Listbox", 2, {38, 258, 804, 174}, GrowBoth, 0, false},
    {"List", "Listbox", 2, {38, 59, 804, 187}, GrowWidth, 1, false},
    {"codeSet", "TextField", 2, {38, 444, 804, 22}, MoveDownGrowWidth, 2, false},
    {"LinkList", "Listbox", 3, {40, 55, 800, 477}, GrowBoth, 0, false},
    {"ImageList", "Listbox", 4, {40, 55, 800, 477}, GrowBoth, 0, false},
    {"HTMLText", "TextArea", 5, {40, 55, 800, 477}, GrowBoth, 0, true},
    {"Label1", "Label", 2, {38, 512, 804, 20}, MoveDownGrowWidth, 3, true},
    {"codeGet", "TextField", 2, {38, 478, 804, 22}, MoveDownGrowWidth, 4, false},
    {"PopupURL", "PopupMenu", 1, {40, 55, 80, 20}, Fixed, 2, true},
    {"Label2", "Label", 6, {40, 55, 195, 20}, Fixed, 0, true},
    {"UserAgent", "TextField", 6, {40, 87, 800, 22}, GrowWidth, 1, true},
    {"Label3", "Label", 6, {40, 121, 484, 20}, Fixed, 2, true},
};

// An unknown class name yields false, so a mistyped table entry fails the check rather than
// passing.
bool isClass(Control* c, const QString& cls)
{
    if (cls == "Label") return dynamic_cast<Label*>(c);
    if (cls == "TabPanel") return dynamic_cast<TabPanel*>(c);
    if (cls == "PushButton") return dynamic_cast<PushButton*>(c);
    if (cls == "TextField") return dynamic_cast<TextField*>(c);
    if (cls == "ProgressBar") return dynamic_cast<ProgressBar*>(c);
    if (cls == "HTMLViewer") return dynamic_cast<HTMLViewer*>(c);
    if (cls == "Listbox") return dynamic_cast<Listbox*>(c);
    if (cls == "TextArea") return dynamic_cast<TextArea*>(c);
    if (cls == "PopupMenu") return dynamic_cast<PopupMenu*>(c);
    return false;
}

// Example: LoadButton, MoveRight at {760, 55, 80, 20}, with dw 220 gives {980, 55, 80, 20}; web,
// GrowBoth at {40, 89, 800, 429}, with 220 and 130 gives {40, 89, 1020, 559}.
QRect followed(const Row& r, int dw, int dh)
{
    QRect g = r.rect;
    switch (r.follow) {
    case Fixed: break;
    case GrowBoth: g.setWidth(g.width() + dw); g.setHeight(g.height() + dh); break;
    case GrowWidth: g.setWidth(g.width() + dw); break;
    case MoveRight: g.moveLeft(g.left() + dw); break;
    case MoveDown: g.moveTop(g.top() + dh); break;
    case MoveDownGrowWidth: g.moveTop(g.top() + dh); g.setWidth(g.width() + dw); break;
    }
    return g;
}

// The control's place in window coordinates, as it reports it.
QRect placeOf(Control* c)
{
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

// Where the control's widget sits in the window's content area, with its page
// selected: a control on a page is the page's child.
QRect shownAt(MainWindow* w, Control* c)
{
    // Page 0 controls sit outside the panel, so the tab is left alone; any other control selects
    // tab page - 1. Selecting a tab runs the tab switch, which changes visibilities.
    if (c->TabPanelIndex() > 0)
        w->Tabs()->SetValue(c->TabPanelIndex() - 1);
    QWidget* widget = c->Widget();
    // The widget's origin is mapped through the page and the panel up to the content widget, so it
    // should equal the control's own window coordinates.
    return QRect(widget->mapTo(w->Content(), QPoint(0, 0)), widget->size());
}

// Names come out in table order, and a widget hidden by an unselected page counts as not visible,
// so the result lists the selected page's controls and those outside the panel.
QStringList shownControls(MainWindow* w)
{
    QStringList shown;
    for (const Row& r : kControls)
        if (w->ControlByName(r.name)->Widget()->isVisible())
            shown << r.name;
    return shown;
}
} // namespace

class WindowControlsTest : public QObject {
    Q_OBJECT
private:
    ProgramFixture* program_ = nullptr;
    MainWindow* w_ = nullptr;

private slots:
    void init()
    {
        program_ = new ProgramFixture;
        w_ = program_->Start();
        // Waiting for exposure gives the widgets their real geometry before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(w_->FrameWidget()));
    }
    void cleanup()
    {
        delete program_;
        program_ = nullptr;
    }

    void controlsAsBuilt()
    {
        // Row i is compared with control i, so the window must create its controls in the table's
        // order.
        QCOMPARE(w_->Controls().size(), std::size(kControls));
        for (size_t i = 0; i < std::size(kControls); ++i) {
            const Row& r = kControls[i];
            Control* c = w_->Controls()[i];
            QCOMPARE(c->Name(), QString(r.name));
            QVERIFY2(isClass(c, r.cls), r.name);
            QCOMPARE(c->TabPanelIndex(), r.page);
            // Controls on a page report Tabs as their first parent; the two outside the panel
            // report an empty string.
            QCOMPARE(c->InitialParent(), r.page ? QString("Tabs") : QString());
            QCOMPARE(c->TabIndex(), r.tabIndex);
            QCOMPARE(c->Visible(), r.visible);
            QCOMPARE(placeOf(c), r.rect);
            QVERIFY(c->Enabled());
        }
        // The progress bar is skipped by tabbing even though it holds tab index 2.
        QVERIFY(!w_->ProgressBar1()->TabStop());
        // Selecting the pages runs the tab switch, which sets visibilities:
        // only once all are checked as built.
        for (size_t i = 0; i < std::size(kControls); ++i)
            QCOMPARE(shownAt(w_, w_->Controls()[i]), kControls[i].rect);
    }

    void resizingFollowsTheAnchors_data()
    {
        QTest::addColumn<int>("dw");
        QTest::addColumn<int>("dh");
        QTest::newRow("larger") << 220 << 130;
        QTest::newRow("smaller") << -100 << -60;
    }
    void resizingFollowsTheAnchors()
    {
        QFETCH(int, dw);
        QFETCH(int, dh);
        QWidget* frame = w_->FrameWidget();
        // The frame is resized, and the content is expected to change by exactly the same amount.
        frame->resize(frame->size() + QSize(dw, dh));
        QTRY_COMPARE(w_->Content()->size(), QSize(880 + dw, 560 + dh));
        // The window's Width is the content width, not the frame's.
        QCOMPARE(w_->Width(), 880 + dw);
        for (const Row& r : kControls) {
            QCOMPARE(placeOf(w_->ControlByName(r.name)), followed(r, dw, dh));
            QCOMPARE(shownAt(w_, w_->ControlByName(r.name)), followed(r, dw, dh));
        }
        // After resizing back, every rectangle must equal the table's again. With the smaller row
        // the content is first 780 by 500 and web is 700 by 369, so anchors must undo cleanly.
        frame->resize(frame->size() - QSize(dw, dh));
        QTRY_COMPARE(w_->Content()->size(), QSize(880, 560));
        for (const Row& r : kControls) {
            QCOMPARE(placeOf(w_->ControlByName(r.name)), r.rect);
            QCOMPARE(shownAt(w_, w_->ControlByName(r.name)), r.rect);
        }
    }

    // Laying out a page lays out the window, and that must not lay out the
    // page again: a window left alone does no layout work.
    void anIdleWindowLaysNothingOut()
    {
        // Counts LayoutRequest events sent to the watched widgets; returning false lets each event
        // still reach its widget.
        struct LayoutCounter : QObject {
            int requests = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                requests += event->type() == QEvent::LayoutRequest;
                return false;
            }
        } counter;
        // The 200 ms wait lets layout from the start settle before counting begins.
        QTest::qWait(200);
        for (QWidget* w : w_->Content()->findChildren<QWidget*>())
            if (w->layout())
                w->installEventFilter(&counter);
        w_->Content()->installEventFilter(&counter);
        // Any request seen in this 300 ms window means layout keeps retriggering itself.
        QTest::qWait(300);
        QCOMPARE(counter.requests, 0);
    }

    void tabsAndTheirControls()
    {
        TabPanel* tabs = w_->Tabs();
        // In the caption text a doubled ampersand stands for a single literal one.
        QCOMPARE(tabs->Captions(), QStringList({"Website", "Forms && Fields", "Links", "Images", "HTML", "Settings"}));
        QCOMPARE(tabs->Value(), qint64(0));
        const QStringList always = {"StaticText1", "Tabs"};
        // Index i holds the controls shown at tab value i, in table order, as shownControls
        // returns them.
        const QList<QStringList> perPage = {
            {"LoadButton", "iURL", "ProgressBar1", "web", "PopupURL"},
            {"info", "List", "codeSet", "Label1", "codeGet"}, // shown by the tab switch
            {"LinkList"},
            {"ImageList"},
            {"HTMLText"},
            {"Label2", "UserAgent", "Label3"},
        };
        for (int page = 0; page < perPage.size(); ++page) {
            // Tab value page shows the table's page page + 1.
            tabs->SetValue(page);
            QCOMPARE(shownControls(w_), always + perPage[page]);
        }
    }

    void fontsAndTexts()
    {
        // The HTML source view must use a fixed-pitch font at 12 points.
        const QFont mono = w_->HTMLText()->Widget()->font();
        QVERIFY(QFontInfo(mono).fixedPitch());
        QCOMPARE(mono.pointSize(), 12);
        // The link line at the foot must use a smaller font than Label1.
        QVERIFY(w_->StaticText1()->Widget()->font().pointSizeF() < w_->Label1()->Widget()->font().pointSizeF());
        QCOMPARE(w_->StaticText1()->TextAlign(), 1);
        QCOMPARE(w_->Label1()->Text(), QString("Please replace $WebviewerRef with the name of your webviewer and $Value with some value."));
        QCOMPARE(w_->Label2()->Text(), QString("Overwrite user agent:"));
        QCOMPARE(w_->Label3()->Text(), QString("Default is empty to use whatever the system things is correct."));
        QCOMPARE(w_->LoadButton()->Caption(), QString("Load"));
        QVERIFY(!w_->LoadButton()->Default());
        QCOMPARE(w_->ProgressBar1()->Maximum(), qint64(100));
        QCOMPARE(w_->ProgressBar1()->Value(), qint64(0));
        QCOMPARE(w_->PopupURL()->ListCount(), qint64(0));
        QCOMPARE(w_->StaticText1()->Text(), Maker::LinkText());
        QVERIFY(w_->List()->Hierarchical());
        QVERIFY(!w_->info()->Hierarchical());
        QCOMPARE(w_->List()->ColumnWidths(), QString("40%,20%,40%"));
        QCOMPARE(w_->LinkList()->ColumnWidths(), QString("10%,*"));
        QCOMPARE(w_->ImageList()->ColumnWidths(), QString("10%,*"));
        QCOMPARE(w_->info()->ColumnWidths(), QString());
        // Reads headings 0 to ColumnCount - 1; a listbox with no columns gives an empty list.
        const auto headings = [](Listbox* l) {
            QStringList out;
            for (qint64 c = 0; c < l->ColumnCount(); ++c)
                out << l->Heading(c);
            return out;
        };
        QCOMPARE(headings(w_->info()), QStringList({"Field Name", "Detail"}));
        QCOMPARE(headings(w_->List()), QStringList({"Form Name", "Index", "Type"}));
        QCOMPARE(headings(w_->LinkList()), QStringList({"Index", "Link"}));
        QCOMPARE(headings(w_->ImageList()), QStringList({"Index", "Link", "Alt", "Size"}));
        // Spell checking is off for the address field but on for codeSet.
        QVERIFY(!w_->iURL()->AutomaticallyCheckSpelling());
        QVERIFY(w_->codeSet()->AutomaticallyCheckSpelling());
    }

    void linkLabelOpensTheMakersPage()
    {
        // The URLs the catcher records in opened are compared at the end.
        QStringList opened;
        UrlCatcher catcher(opened);
        QWidget* label = w_->StaticText1()->Widget();
        // Before any hover the label shows an arrow; entering switches it to an open hand, which
        // stays after leaving, and a second pass checks that a repeat behaves the same.
        QCOMPARE(label->cursor().shape(), Qt::ArrowCursor);
        for (int visit = 0; visit < 2; ++visit) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(label, &enter);
            QCOMPARE(label->cursor().shape(), Qt::OpenHandCursor);
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(label, &leave);
            QCOMPARE(label->cursor().shape(), Qt::OpenHandCursor);
        }
        // One click near the left edge and one far right, both inside the 840-wide label, must
        // each open the page once, so the whole label acts as the link.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(600, 8));
        QCOMPARE(opened, QStringList({Maker::PageURL(), Maker::PageURL()}));
    }

    void editMenuOnTextControls()
    {
        // As the user does: open the menu (which enables its items), then choose.
        const auto choose = [this](const std::shared_ptr<MenuItem>& item) {
            w_->EnableMenuItems();
            QVERIFY2(item->Enabled(), qPrintable(item->Name()));
            item->Action()->trigger();
        };
        QGuiApplication::clipboard()->clear();
        TextField* field = w_->iURL();
        auto* edit = qobject_cast<QLineEdit*>(field->Widget());
        field->SetText("hello world");
        edit->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Selects six characters from 0, "hello ", so cutting them leaves "world" and puts "hello
        // " on the clipboard.
        edit->setSelection(0, 6);
        w_->EnableMenuItems();
        QVERIFY(w_->EditCut()->Enabled());
        QVERIFY(w_->EditClear()->Enabled());
        choose(w_->EditCut());
        QCOMPARE(field->Text(), QString("world"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("hello "));
        choose(w_->EditSelectAll());
        QCOMPARE(edit->selectedText(), QString("world"));
        // Clearing the selected "world" empties the field; pasting brings "hello " back from the
        // clipboard, and undo reverts the paste to an empty field again.
        choose(w_->EditClear());
        QCOMPARE(field->Text(), QString());
        choose(w_->EditPaste());
        QCOMPARE(field->Text(), QString("hello "));
        choose(w_->EditUndo());
        QCOMPARE(field->Text(), QString());
        // With the field empty there is nothing to cut or select, so both items must be disabled.
        w_->EnableMenuItems();
        QVERIFY(!w_->EditCut()->Enabled()); // nothing selected
        QVERIFY(!w_->EditSelectAll()->Enabled()); // nothing to select

        // Tab value 4 shows the HTML page, table page 5, which holds HTMLText.
        w_->Tabs()->SetValue(4);
        auto* area = qobject_cast<QPlainTextEdit*>(w_->HTMLText()->Widget());
        w_->HTMLText()->SetText("<p>one</p>");
        area->setFocus();
        QTRY_VERIFY(area->hasFocus());
        // Select all followed by copy must put the area's whole raw text on the clipboard.
        choose(w_->EditSelectAll());
        choose(w_->EditCopy());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("<p>one</p>"));
    }
};

QB_TEST_MAIN(WindowControlsTest)
#include "window_controls_test.moc"

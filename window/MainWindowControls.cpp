// Building the window's eighteen controls, wiring their events, and the link
// label at the window's foot.

#include "window/MainWindow.h"

#include "app/Maker.h"
#include "toolkit/Services.h"

namespace {
// A control's row of the table: where it sits, in window coordinates for the
// 880 x 560 content area, and how it follows a resize.
struct Placement {
    // Besides choosing the page, a nonzero value makes build give the control "Tabs" as its
    // initial parent. Pages follow the order of Tabs' definition: 1 Website, 2 Forms && Fields, 3
    // Links, 4 Images, 5 HTML, 6 Settings.
    int page = 0; // 0: on the window, 1..6: a page of Tabs
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool lockLeft = true;
    bool lockTop = true;
    bool lockRight = false;
    bool lockBottom = false;
    // Tab order counts within the control's own page, so several controls on different pages share
    // 0.
    int tabIndex = 0;
    bool visible = true;
};
} // namespace

// Applies a control's initial properties, its container last, then adds it to
// the window, which puts it in place. Its events are connected by the caller
// afterwards.
template <class T, class Configure>
static void build(Window& window, std::unique_ptr<T> c, const char* name, const Placement& p, Configure&& configure)
{
    c->SetBounds(p.left, p.top, p.width, p.height);
    c->SetLocks(p.lockLeft, p.lockTop, p.lockRight, p.lockBottom);
    c->SetTabPanelIndex(p.page);
    c->SetTabIndex(p.tabIndex);
    c->SetVisible(p.visible);
    configure(*c);
    c->SetInitialParent(p.page == 0 ? QString() : QStringLiteral("Tabs"));
    // The window takes ownership and c is left empty. Callers therefore reach the new control only
    // through its accessor, which finds it again by this name.
    window.AddControl(QString::fromLatin1(name), std::move(c));
}

// The tab-separated headings go in as the initial value, one part per column: "Form
// Name\tIndex\tType" gives three parts for three columns. An empty widths string is still passed
// through to SetColumnWidths.
static void configureList(Listbox& list, int columns, const char* headings, const char* widths)
{
    list.SetColumnCount(columns);
    list.SetHasHeading(true);
    list.SetInitialValue(QString::fromLatin1(headings));
    list.SetColumnsResizable(true);
    list.SetColumnWidths(QString::fromLatin1(widths));
    list.SetTextFont(QStringLiteral("System"));
}

void MainWindow::CreateControls()
{
    CreateControls0();
}

void MainWindow::CreateControls0()
{
    // The label is locked to the bottom, not the top, so it stays at the window's foot: 544 + 16 =
    // 560, the bottom of the content area.
    build(*this, New<Label>(), "StaticText1", {.page = 0,
           .left = 20, .top = 544, .width = 840, .height = 16,
           .lockLeft = true, .lockTop = false, .lockRight = true, .lockBottom = true,
           .tabIndex = 6, .visible = true}, [](Label& c) {
        c.SetText(Maker::LinkText());
        c.SetTextAlign(1);
        c.SetTextFont(QStringLiteral("SmallSystem"));
    });
    // Events are connected only after build, because the control is reachable only once the window
    // holds it.
    StaticText1()->MouseEnter.Connect([this](Label& l) { StaticText1_MouseEnter(l); });
    // The handler's bool is handed back to the label; StaticText1_MouseDown returns true for every
    // press.
    StaticText1()->MouseDown.Connect([this](Label& l, qint64 x, qint64 y) { return StaticText1_MouseDown(l, x, y); });
    StaticText1()->MouseUp.Connect([this](Label& l, qint64 x, qint64 y) { StaticText1_MouseUp(l, x, y); });

    // Tabs runs from 14 to 540 (14 + 526), leaving a 4-pixel gap above the link label at 544. All
    // four locks are set.
    build(*this, New<TabPanel>(), "Tabs", {.page = 0,
           .left = 20, .top = 14, .width = 840, .height = 526,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = true,
           .tabIndex = 7, .visible = true}, [](TabPanel& c) {
        // Six captions separated by CR LF give the six pages that the Placement rows number 1 to
        // 6.
        c.SetTabDefinition(QStringLiteral("Website\r\nForms && Fields\r\nLinks\r\nImages\r\nHTML\r\nSettings"));
        c.SetValue(0);
        c.SetSmallTabs(false);
        c.SetTextFont(QStringLiteral("System"));
    });
    Tabs()->Change.Connect([this](TabPanel& t) { Tabs_Change(t); });

    // The button is locked right but not left, so it rides the right edge; 760 + 80 = 840, the
    // right edge of Tabs. iURL ends at 748 (132 + 616), 12 pixels before it.
    build(*this, New<PushButton>(), "LoadButton", {.page = 1,
           .left = 760, .top = 55, .width = 80, .height = 20,
           .lockLeft = false, .lockTop = true, .lockRight = true, .lockBottom = false,
           .tabIndex = 0, .visible = true}, [](PushButton& c) {
        c.SetCaption(QStringLiteral("Load"));
        c.SetDefault(false);
        c.SetCancel(false);
        c.SetButtonStyle(0);
        c.SetTextFont(QStringLiteral("System"));
    });
    // The button and a Return in iURL both end in load().
    LoadButton()->Action.Connect([this](PushButton& b) { LoadButton_Action(b); });

    build(*this, New<TextField>(), "iURL", {.page = 1,
           .left = 132, .top = 55, .width = 616, .height = 22,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = false,
           .tabIndex = 1, .visible = true}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(false);
        c.SetTextFont(QStringLiteral("System"));
    });
    // The handler's bool goes back to the field, so a key that starts a load is consumed.
    iURL()->KeyDown.Connect([this](TextField& f, const QString& key) { return iURL_KeyDown(f, key); });

    // The bar sits just below the viewer, which ends at 518 (89 + 429). Its maximum of 100 matches
    // the value web_DocumentComplete sets.
    build(*this, New<ProgressBar>(), "ProgressBar1", {.page = 1,
           .left = 40, .top = 520, .width = 280, .height = 12,
           .lockLeft = true, .lockTop = false, .lockRight = false, .lockBottom = true,
           .tabIndex = 2, .visible = true}, [](ProgressBar& c) {
        c.SetTabStop(false);
        c.SetMaximum(100);
        c.SetValue(0);
    });

    build(*this, New<HTMLViewer>(), "web", {.page = 1,
           .left = 40, .top = 89, .width = 800, .height = 429,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = true,
           .tabIndex = 0, .visible = true}, [](HTMLViewer& c) {
        c.SetRenderer(0);
    });
    {
        // The viewer's own edit actions become its menu handlers for the Edit items. Each lambda
        // captures the pointer found here, so later calls skip the lookup by name.
        HTMLViewer* view = web();
        view->AddMenuHandler(QStringLiteral("EditClear"), [view] { return view->EditClear_Action(); });
        view->AddMenuHandler(QStringLiteral("EditCopy"), [view] { return view->EditCopy_Action(); });
        view->AddMenuHandler(QStringLiteral("EditCut"), [view] { return view->EditCut_Action(); });
        view->AddMenuHandler(QStringLiteral("EditPaste"), [view] { return view->EditPaste_Action(); });
        view->AddMenuHandler(QStringLiteral("EditSelectAll"), [view] { return view->EditSelectAll_Action(); });
    }
    web()->DocumentProgressChanged.Connect([this](HTMLViewer& v, const QString& u, qint64 p) { web_DocumentProgressChanged(v, u, p); });
    web()->DocumentComplete.Connect([this](HTMLViewer& v, const QString& u) { web_DocumentComplete(v, u); });
    web()->DocumentBegin.Connect([this](HTMLViewer& v, const QString& u) { web_DocumentBegin(v, u); });
    web()->Error.Connect([this](HTMLViewer& v, qint64 code, const QString& m) { web_Error(v, code, m); });
    // web_CancelLoad returns false for every URL.
    web()->CancelLoad.Connect([this](HTMLViewer& v, const QString& u) { return web_CancelLoad(v, u); });
    web()->Open.Connect([this](HTMLViewer& v) { web_Open(v); });

    // The Forms page's info, List, codeSet and codeGet are all built hidden; Label1 on the same
    // page is built visible.
    build(*this, New<Listbox>(), "info", {.page = 2,
           .left = 38, .top = 258, .width = 804, .height = 174,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = true,
           .tabIndex = 0, .visible = false}, [](Listbox& c) {
        configureList(c, 2, "Field Name\tDetail", "");
    });

    // List ends at 246 (59 + 187), above info at 258. List is not locked to the bottom, so it
    // keeps its height while info below it follows the bottom edge.
    build(*this, New<Listbox>(), "List", {.page = 2,
           .left = 38, .top = 59, .width = 804, .height = 187,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = false,
           .tabIndex = 1, .visible = false}, [](Listbox& c) {
        configureList(c, 3, "Form Name\tIndex\tType", "40%,20%,40%");
        c.SetHierarchical(true);
    });
    // ExpandRow serves the hierarchical rows enabled just above.
    List()->ExpandRow.Connect([this](Listbox& l, qint64 row) { List_ExpandRow(l, row); });
    List()->Change.Connect([this](Listbox& l) { List_Change(l); });

    // codeSet at 444, codeGet at 478 and Label1 at 512 are stacked 34 pixels apart and locked to
    // the bottom. They move as a group when the window resizes.
    build(*this, New<TextField>(), "codeSet", {.page = 2,
           .left = 38, .top = 444, .width = 804, .height = 22,
           .lockLeft = true, .lockTop = false, .lockRight = true, .lockBottom = true,
           .tabIndex = 2, .visible = false}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(true);
        c.SetTextFont(QStringLiteral("System"));
    });

    // LinkList also answers a contextual menu: the first handler builds the menu and the second
    // acts on the chosen item.
    build(*this, New<Listbox>(), "LinkList", {.page = 3,
           .left = 40, .top = 55, .width = 800, .height = 477,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = true,
           .tabIndex = 0, .visible = false}, [](Listbox& c) {
        configureList(c, 2, "Index\tLink", "10%,*");
    });
    LinkList()->ConstructContextualMenu.Connect([this](Listbox& l, MenuItem& base, qint64 x, qint64 y) {
        return LinkList_ConstructContextualMenu(l, base, x, y);
    });
    LinkList()->ContextualMenuAction.Connect([this](Listbox& l, MenuItem& item) { return LinkList_ContextualMenuAction(l, item); });

    build(*this, New<Listbox>(), "ImageList", {.page = 4,
           .left = 40, .top = 55, .width = 800, .height = 477,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = true,
           .tabIndex = 0, .visible = false}, [](Listbox& c) {
        configureList(c, 4, "Index\tLink\tAlt\tSize", "10%,*");
    });

    // Unlike the lists, the HTML text area is built visible and editable.
    build(*this, New<TextArea>(), "HTMLText", {.page = 5,
           .left = 40, .top = 55, .width = 800, .height = 477,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = true,
           .tabIndex = 0, .visible = true}, [](TextArea& c) {
        c.SetReadOnly(false);
        c.SetAutomaticallyCheckSpelling(true);
        c.SetHideSelection(true);
        c.SetTextFont(QStringLiteral("Courier"), 12);
    });

    build(*this, New<Label>(), "Label1", {.page = 2,
           .left = 38, .top = 512, .width = 804, .height = 20,
           .lockLeft = true, .lockTop = false, .lockRight = true, .lockBottom = true,
           .tabIndex = 3, .visible = true}, [](Label& c) {
        c.SetText(QStringLiteral("Please replace $WebviewerRef with the name of your webviewer and $Value with some value."));
        c.SetTextAlign(0);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<TextField>(), "codeGet", {.page = 2,
           .left = 38, .top = 478, .width = 804, .height = 22,
           .lockLeft = true, .lockTop = false, .lockRight = true, .lockBottom = true,
           .tabIndex = 4, .visible = false}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(true);
        c.SetTextFont(QStringLiteral("System"));
    });

    // The popup starts with no rows; Event_Open fills it from the stored history. PopupURL sits at
    // 40 to 120, 12 pixels left of iURL.
    build(*this, New<PopupMenu>(), "PopupURL", {.page = 1,
           .left = 40, .top = 55, .width = 80, .height = 20,
           .lockLeft = true, .lockTop = true, .lockRight = false, .lockBottom = false,
           .tabIndex = 2, .visible = true}, [](PopupMenu& c) {
        c.SetInitialValue(QString());
        c.SetListIndex(0);
        c.SetTextFont(QStringLiteral("System"));
    });
    // PopupURL_Change ignores changes while InitDone is false, which is the case while Event_Open
    // or AddURL rebuild the rows.
    PopupURL()->Change.Connect([this](PopupMenu& p) { PopupURL_Change(p); });

    build(*this, New<Label>(), "Label2", {.page = 6,
           .left = 40, .top = 55, .width = 195, .height = 20,
           .lockLeft = true, .lockTop = true, .lockRight = false, .lockBottom = false,
           .tabIndex = 0, .visible = true}, [](Label& c) {
        c.SetText(QStringLiteral("Overwrite user agent:"));
        c.SetTransparent(true);
        c.SetTextFont(QStringLiteral("System"));
    });

    // load() reads this field; while it is empty, no agent is set on the viewer.
    build(*this, New<TextField>(), "UserAgent", {.page = 6,
           .left = 40, .top = 87, .width = 800, .height = 22,
           .lockLeft = true, .lockTop = true, .lockRight = true, .lockBottom = false,
           .tabIndex = 1, .visible = true}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(false);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<Label>(), "Label3", {.page = 6,
           .left = 40, .top = 121, .width = 484, .height = 20,
           .lockLeft = true, .lockTop = true, .lockRight = false, .lockBottom = false,
           .tabIndex = 2, .visible = true}, [](Label& c) {
        c.SetText(QStringLiteral("Default is empty to use whatever the system things is correct."));
        c.SetTransparent(true);
        c.SetTextFont(QStringLiteral("System"));
    });
}

// Only the cursor changes on hover; the label's text stays as it is.
void MainWindow::StaticText1_MouseEnter(Label& label)
{
    label.SetMouseCursor(Cursors::HandOpen);
}

// Returning true claims every press on the label.
bool MainWindow::StaticText1_MouseDown(Label&, qint64, qint64)
{
    return true;
}

void MainWindow::StaticText1_MouseUp(Label&, qint64, qint64)
{
    // The address opens on release, through ShowURL.
    ShowURL(Maker::PageURL());
}

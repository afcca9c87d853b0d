// Building the window's eighteen controls, wiring their events, and the link
// label at the window's foot.

#include "window/MainWindow.h"

#include "app/Maker.h"
#include "toolkit/Services.h"

namespace {
struct Placement {
    int page; // 0: on the window, 1..6: a page of Tabs
    int left, top, width, height;
    bool lockLeft, lockTop, lockRight, lockBottom;
    int tabIndex;
    bool visible;
};
} // namespace

// Creates a control, registers it, and applies its initial properties, its
// container last. Its events are connected by the caller afterwards.
template <class T, class Configure>
static void build(Window& registry, std::unique_ptr<T> created, const char* name,
                  const Placement& p, Configure&& configure)
{
    const QString key = QString::fromLatin1(name);
    registry.AddControl(key, std::move(created));
    T* c = ClassCast<T>(registry.ControlByName(key));
    c->SetBounds(p.left, p.top, p.width, p.height);
    c->SetLocks(p.lockLeft, p.lockTop, p.lockRight, p.lockBottom);
    c->SetTabPanelIndex(p.page);
    c->SetTabIndex(p.tabIndex);
    c->SetVisible(p.visible);
    configure(*c);
    c->SetInitialParent(p.page == 0 ? QString() : QStringLiteral("Tabs"));
}

static void configureList(Listbox& list, int columns, const char* headings, const char* widths)
{
    list.SetColumnCount(columns);
    list.SetHasHeading(true);
    list.SetInitialValue(QString::fromLatin1(headings));
    list.SetColumnsResizable(true);
    list.SetColumnWidths(QString::fromLatin1(widths));
    list.SetTextFont(QStringLiteral("System"));
}

void MainWindow::CreateControls0()
{
    build(*this, New<Label>(), "StaticText1", {0, 20, 544, 840, 16, true, false, true, true, 6, true}, [](Label& c) {
        c.SetText(Maker::LinkText());
        c.SetTextAlign(1);
        c.SetTextFont(QStringLiteral("SmallSystem"));
    });
    StaticText1()->MouseEnter.Connect([this](Label& l) { StaticText1_MouseEnter(l); });
    StaticText1()->MouseDown.Connect([this](Label& l, qint64 x, qint64 y) { return StaticText1_MouseDown(l, x, y); });
    StaticText1()->MouseUp.Connect([this](Label& l, qint64 x, qint64 y) { StaticText1_MouseUp(l, x, y); });

    build(*this, New<TabPanel>(), "Tabs", {0, 20, 14, 840, 526, true, true, true, true, 7, true}, [](TabPanel& c) {
        c.SetTabDefinition(QStringLiteral("Website\r\nForms && Fields\r\nLinks\r\nImages\r\nHTML\r\nSettings"));
        c.SetValue(0);
        c.SetSmallTabs(false);
        c.SetTextFont(QStringLiteral("System"));
    });
    Tabs()->Change.Connect([this](TabPanel& t) { Tabs_Change(t); });

    build(*this, New<PushButton>(), "LoadButton", {1, 760, 55, 80, 20, false, true, true, false, 0, true}, [](PushButton& c) {
        c.SetCaption(QStringLiteral("Load"));
        c.SetDefault(false);
        c.SetCancel(false);
        c.SetButtonStyle(0);
        c.SetTextFont(QStringLiteral("System"));
    });
    LoadButton()->Action.Connect([this](PushButton& b) { LoadButton_Action(b); });

    build(*this, New<TextField>(), "iURL", {1, 132, 55, 616, 22, true, true, true, false, 1, true}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(false);
        c.SetTextFont(QStringLiteral("System"));
    });
    iURL()->KeyDown.Connect([this](TextField& f, const QString& key) { return iURL_KeyDown(f, key); });

    build(*this, New<ProgressBar>(), "ProgressBar1", {1, 40, 520, 280, 12, true, false, false, true, 2, true}, [](ProgressBar& c) {
        c.SetTabStop(false);
        c.SetMaximum(100);
        c.SetValue(0);
    });

    build(*this, New<HTMLViewer>(), "web", {1, 40, 89, 800, 429, true, true, true, true, 0, true}, [](HTMLViewer& c) {
        c.SetRenderer(0);
    });
    {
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
    web()->CancelLoad.Connect([this](HTMLViewer& v, const QString& u) { return web_CancelLoad(v, u); });
    web()->Open.Connect([this](HTMLViewer& v) { web_Open(v); });

    build(*this, New<Listbox>(), "info", {2, 38, 258, 804, 174, true, true, true, true, 0, false}, [](Listbox& c) {
        configureList(c, 2, "Field Name\tDetail", "");
    });

    build(*this, New<Listbox>(), "List", {2, 38, 59, 804, 187, true, true, true, false, 1, false}, [](Listbox& c) {
        configureList(c, 3, "Form Name\tIndex\tType", "40%,20%,40%");
        c.SetHierarchical(true);
    });
    List()->ExpandRow.Connect([this](Listbox& l, qint64 row) { List_ExpandRow(l, row); });
    List()->Change.Connect([this](Listbox& l) { List_Change(l); });

    build(*this, New<TextField>(), "codeSet", {2, 38, 444, 804, 22, true, false, true, true, 2, false}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(true);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<Listbox>(), "LinkList", {3, 40, 55, 800, 477, true, true, true, true, 0, false}, [](Listbox& c) {
        configureList(c, 2, "Index\tLink", "10%,*");
    });
    LinkList()->ConstructContextualMenu.Connect([this](Listbox& l, MenuItem& base, qint64 x, qint64 y) {
        return LinkList_ConstructContextualMenu(l, base, x, y);
    });
    LinkList()->ContextualMenuAction.Connect([this](Listbox& l, MenuItem& item) { return LinkList_ContextualMenuAction(l, item); });

    build(*this, New<Listbox>(), "ImageList", {4, 40, 55, 800, 477, true, true, true, true, 0, false}, [](Listbox& c) {
        configureList(c, 4, "Index\tLink\tAlt\tSize", "10%,*");
    });

    build(*this, New<TextArea>(), "HTMLText", {5, 40, 55, 800, 477, true, true, true, true, 0, true}, [](TextArea& c) {
        c.SetReadOnly(false);
        c.SetAutomaticallyCheckSpelling(true);
        c.SetHideSelection(true);
        c.SetTextFont(QStringLiteral("Courier"), 12);
    });

    build(*this, New<Label>(), "Label1", {2, 38, 512, 804, 20, true, false, true, true, 3, true}, [](Label& c) {
        c.SetText(QStringLiteral("Please replace $WebviewerRef with the name of your webviewer and $Value with some value."));
        c.SetTextAlign(0);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<TextField>(), "codeGet", {2, 38, 478, 804, 22, true, false, true, true, 4, false}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(true);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<PopupMenu>(), "PopupURL", {1, 40, 55, 80, 20, true, true, false, false, 2, true}, [](PopupMenu& c) {
        c.SetInitialValue(QString());
        c.SetListIndex(0);
        c.SetTextFont(QStringLiteral("System"));
    });
    PopupURL()->Change.Connect([this](PopupMenu& p) { PopupURL_Change(p); });

    build(*this, New<Label>(), "Label2", {6, 40, 55, 195, 20, true, true, false, false, 0, true}, [](Label& c) {
        c.SetText(QStringLiteral("Overwrite user agent:"));
        c.SetTransparent(true);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<TextField>(), "UserAgent", {6, 40, 87, 800, 22, true, true, true, false, 1, true}, [](TextField& c) {
        c.SetAutomaticallyCheckSpelling(false);
        c.SetTextFont(QStringLiteral("System"));
    });

    build(*this, New<Label>(), "Label3", {6, 40, 121, 484, 20, true, true, false, false, 2, true}, [](Label& c) {
        c.SetText(QStringLiteral("Default is empty to use whatever the system things is correct."));
        c.SetTransparent(true);
        c.SetTextFont(QStringLiteral("System"));
    });
}

void MainWindow::StaticText1_MouseEnter(Label& label)
{
    label.SetMouseCursor(Cursors::HandOpen);
}

bool MainWindow::StaticText1_MouseDown(Label&, qint64, qint64)
{
    return true;
}

void MainWindow::StaticText1_MouseUp(Label&, qint64, qint64)
{
    ShowURL(Maker::PageURL());
}

/*
 * Defines the main window as a single live instance found by class name. Layout sets the window's
 * initial properties, and typed accessors reach its controls and menu items. Instance returns the
 * open window, or builds one and runs its construction steps. The accessors look controls up by
 * name and menu items in the current menu bar, and cast each to the expected class.
 */
#include "window/MainWindow.h"

#include "app/MenuBar1.h"

namespace {
const QString kClassName = QStringLiteral("MainWindow.MainWindow");
} // namespace

MainWindow::MainWindow()
    : Window(kClassName)
{
}

MainWindow* MainWindow::Instance()
{
    // Only an open window counts, so once its frame has closed, a new window is built.
    Window* live = Window::Live(kClassName);
    if (!live) {
        auto* created = new MainWindow();
        // Constructor runs Layout and the later steps, then shows the window, because Layout asks
        // for it to be visible.
        created->Constructor();
        live = created;
    }
    return ClassCast<MainWindow>(live);
}

void MainWindow::Layout()
{
    SetMenuBar(MenuBar1::Instance());
    SetWidth(880);
    SetHeight(560);
    SetMinWidth(64);
    SetMinHeight(64);
    SetMaxWidth(32000);
    SetMaxHeight(32000);
    SetFrame(0);
    SetTitle(QStringLiteral("Quelbrook"));
    SetCloseButton(true);
    SetResizeable(true);
    SetMaximizeButton(true);
    SetMinimizeButton(true);
    SetFullScreenButton(false);
    SetComposite(true);
    SetMacProcID(0);
    SetPlacement(0);
    // Layout runs while the window is being built, so this only records the request and the frame
    // shows once Constructor's steps are done.
    SetVisible(true);
    SetLiveResize(true);
    SetFullScreen(false);
    SetHasBackColor(false);
    // The color is recorded but not applied, because HasBackColor was just turned off.
    SetBackColor(QColor(0xFF, 0xFF, 0xFF));
    SetMenuBarVisible(true);
}

template <class T>
T* MainWindow::ControlAs(const char* name) const
{
    // Looks the control up by the name it was registered under, then casts it to T with ClassCast.
    return ClassCast<T>(ControlByName(QString::fromLatin1(name)));
}

Label* MainWindow::StaticText1() const { return ControlAs<Label>("StaticText1"); }
TabPanel* MainWindow::Tabs() const { return ControlAs<TabPanel>("Tabs"); }
PushButton* MainWindow::LoadButton() const { return ControlAs<PushButton>("LoadButton"); }
TextField* MainWindow::iURL() const { return ControlAs<TextField>("iURL"); }
ProgressBar* MainWindow::ProgressBar1() const { return ControlAs<ProgressBar>("ProgressBar1"); }
HTMLViewer* MainWindow::web() const { return ControlAs<HTMLViewer>("web"); }
Listbox* MainWindow::info() const { return ControlAs<Listbox>("info"); }
Listbox* MainWindow::List() const { return ControlAs<Listbox>("List"); }
TextField* MainWindow::codeSet() const { return ControlAs<TextField>("codeSet"); }
Listbox* MainWindow::LinkList() const { return ControlAs<Listbox>("LinkList"); }
Listbox* MainWindow::ImageList() const { return ControlAs<Listbox>("ImageList"); }
TextArea* MainWindow::HTMLText() const { return ControlAs<TextArea>("HTMLText"); }
Label* MainWindow::Label1() const { return ControlAs<Label>("Label1"); }
TextField* MainWindow::codeGet() const { return ControlAs<TextField>("codeGet"); }
PopupMenu* MainWindow::PopupURL() const { return ControlAs<PopupMenu>("PopupURL"); }
Label* MainWindow::Label2() const { return ControlAs<Label>("Label2"); }
TextField* MainWindow::UserAgent() const { return ControlAs<TextField>("UserAgent"); }
Label* MainWindow::Label3() const { return ControlAs<Label>("Label3"); }

template <class T>
std::shared_ptr<T> MainWindow::MenuItemAs(const char* name) const
{
    std::shared_ptr<MenuBar> bar = GetMenuBar();
    // A window with no menu bar raises NilObjectException with a message, while an item that
    // cannot be found raises one without a message.
    if (!bar)
        throw NilObjectException(QStringLiteral("The window has no menu bar."));
    std::shared_ptr<MenuItem> item = bar->FindItem(QString::fromLatin1(name));
    if (!item)
        throw NilObjectException();
    // dynamic_pointer_cast shares ownership with the item and gives null for the wrong class,
    // which becomes IllegalCastException.
    auto cast = std::dynamic_pointer_cast<T>(item);
    if (!cast)
        throw IllegalCastException();
    return cast;
}

// Each accessor searches the menu bar on every call, so it follows whatever bar is set at that
// moment; FileQuit alone asks for a subclass and throws IllegalCastException when its item is not
// a QuitMenuItem.
std::shared_ptr<MenuItem> MainWindow::EditMenu() const { return MenuItemAs("EditMenu"); }
std::shared_ptr<MenuItem> MainWindow::EditSelectAll() const { return MenuItemAs("EditSelectAll"); }
std::shared_ptr<MenuItem> MainWindow::UntitledMenu0() const { return MenuItemAs("UntitledMenu0"); }
std::shared_ptr<MenuItem> MainWindow::EditClear() const { return MenuItemAs("EditClear"); }
std::shared_ptr<MenuItem> MainWindow::EditPaste() const { return MenuItemAs("EditPaste"); }
std::shared_ptr<MenuItem> MainWindow::EditCopy() const { return MenuItemAs("EditCopy"); }
std::shared_ptr<MenuItem> MainWindow::EditCut() const { return MenuItemAs("EditCut"); }
std::shared_ptr<MenuItem> MainWindow::UntitledMenu1() const { return MenuItemAs("UntitledMenu1"); }
std::shared_ptr<MenuItem> MainWindow::EditUndo() const { return MenuItemAs("EditUndo"); }
std::shared_ptr<MenuItem> MainWindow::FileMenu() const { return MenuItemAs("FileMenu"); }
std::shared_ptr<QuitMenuItem> MainWindow::FileQuit() const { return MenuItemAs<QuitMenuItem>("FileQuit"); }
std::shared_ptr<MenuItem> MainWindow::FileOpen() const { return MenuItemAs("FileOpen"); }

// Start-up, the shared menu bar, the main window's shape, and quitting.

#include "app/App.h"
#include "app/MenuBar1.h"
#include "prefs/Pref.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <optional>

namespace {
// Marks rows whose item must have no shortcut at all, which an empty string cannot express: ""
// expects a set but empty shortcut.
const char* const kUnset = "<not set>";

// Runs the event loop until `trigger` makes the program quit; false when it
// did not quit within the time allowed.
bool quitsAfter(const std::function<void()>& trigger)
{
    bool timedOut = false;
    // Posted with zero delay so that the trigger runs only once exec below has started the loop it
    // is meant to end.
    QTimer::singleShot(0, trigger);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The watchdog ends the loop itself and records the timeout, so a program that never quits
    // fails the test instead of hanging it.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    watchdog.start(20000);
    QCoreApplication::exec();
    return !timedOut;
}

// Qt quits on the last window by default; starting from the opposite shows
// that it is the program that turns AutoQuit on.
void forgetQtsAutoQuit()
{
    // With Qt's own last-window quitting off, an AutoQuit seen afterwards can only have been set
    // by the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

// Records InitDone at each construction event of the window.
class ProbeWindow : public MainWindow {
public:
    // One "step:flag" entry per construction step, the flag being IsInitDone() as 0 or 1.
    QStringList seen;
    static ProbeWindow* Make()
    {
        auto* w = new ProbeWindow;
        // Constructor runs after the object is complete, so the virtual steps it calls reach these
        // overrides; called from a base constructor they would not.
        w->Constructor();
        return w;
    }

protected:
    // Each override notes before calling the base, so the list records the order in which the
    // steps start.
    void Layout() override { note("Layout"); MainWindow::Layout(); }
    void CreateControls() override { note("CreateControls"); MainWindow::CreateControls(); }
    void AddMenuHandlers() override { note("AddMenuHandlers"); MainWindow::AddMenuHandlers(); }
    // Noting both sides of the base Open shows whether InitDone changes inside it.
    void Event_Open() override
    {
        note("Open");
        MainWindow::Event_Open();
        note("after Open");
    }

private:
    void note(const char* step) { seen << QStringLiteral("%1:%2").arg(step).arg(IsInitDone()); }
};
} // namespace

class AppShellTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the parent menu's name (empty for the bar itself), the item's name, its text
    // and its expected shortcut.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("File") << "" << "FileMenu" << "File" << "";
        QTest::newRow("Open") << "FileMenu" << "FileOpen" << "Open File..." << "Ctrl+O";
        // The quit item keeps its ampersand in its text and has an empty shortcut.
        QTest::newRow("Quit") << "FileMenu" << "FileQuit" << "&Beenden" << "";
        QTest::newRow("Edit") << "" << "EditMenu" << "Edit" << "";
        QTest::newRow("Undo") << "EditMenu" << "EditUndo" << "Undo" << "Ctrl+Z";
        // Separators have "-" as their text and no shortcut value at all.
        QTest::newRow("separator 1") << "EditMenu" << "UntitledMenu1" << "-" << kUnset;
        QTest::newRow("Cut") << "EditMenu" << "EditCut" << "Cut" << "Ctrl+X";
        QTest::newRow("Copy") << "EditMenu" << "EditCopy" << "Copy" << "Ctrl+C";
        QTest::newRow("Paste") << "EditMenu" << "EditPaste" << "Paste" << "Ctrl+V";
        QTest::newRow("Delete") << "EditMenu" << "EditClear" << "Delete" << "";
        QTest::newRow("separator 0") << "EditMenu" << "UntitledMenu0" << "-" << kUnset;
        QTest::newRow("Select all") << "EditMenu" << "EditSelectAll" << "Select all" << "Ctrl+A";
    }
    void menuEntries()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        auto bar = MenuBar1::Instance();
        std::shared_ptr<MenuItem> item = bar->FindItem(name);
        QVERIFY(item);
        QCOMPARE(item->Text(), text);
        QVERIFY(item->AutoEnable());
        QVERIFY(item->Visible());
        // An optional with no value and one holding an empty string are different results, so the
        // two cases are checked apart.
        if (shortcut == QLatin1String(kUnset))
            QVERIFY(!item->KeyboardShortcut().has_value());
        else
            QCOMPARE(item->KeyboardShortcut(), std::optional<QString>(shortcut));
        // Top-level menus must have the bar itself as parent; any other item must have its named
        // menu.
        MenuItem* parent = menu.isEmpty() ? bar.get() : bar->Child(menu).get();
        QCOMPARE(item->Parent(), parent);
        // FileQuit must be the one item of the QuitMenuItem type, and no other row may be.
        QCOMPARE(dynamic_cast<QuitMenuItem*>(item.get()) != nullptr, name == "FileQuit");
    }

    // The separators are in the order UntitledMenu1, then UntitledMenu0, which only the position
    // check shows.
    void menuOrder()
    {
        auto bar = MenuBar1::Instance();
        const auto names = [](const MenuItem& m) {
            QStringList out;
            for (qsizetype i = 0; i < m.Count(); ++i)
                out << m.Item(i)->Name();
            return out;
        };
        QCOMPARE(names(*bar), QStringList({"FileMenu", "EditMenu"}));
        QCOMPARE(names(*bar->Child("FileMenu")), QStringList({"FileOpen", "FileQuit"}));
        QCOMPARE(names(*bar->Child("EditMenu")),
                 QStringList({"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste", "EditClear",
                              "UntitledMenu0", "EditSelectAll"}));
    }

    void oneSharedMenuBar()
    {
        ProgramFixture program;
        MainWindow* window = program.Start();
        auto bar = MenuBar1::Instance();
        // Instance must hand back the same bar every time, and that bar must be the one the
        // application and the window use.
        QCOMPARE(MenuBar1::Instance(), bar);
        QCOMPARE(Application::Current()->GetMenuBar(), std::static_pointer_cast<MenuBar>(bar));
        QCOMPARE(window->GetMenuBar(), std::static_pointer_cast<MenuBar>(bar));
    }

    void menuBarShownInTheWindow()
    {
        ProgramFixture program;
        MainWindow* window = program.Start();
        auto* frame = qobject_cast<QMainWindow*>(window->FrameWidget());
        QVERIFY(frame->menuBar()->isVisible());
        const QList<QAction*> menus = frame->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString("File"));
        QCOMPARE(menus[1]->text(), QString("Edit"));

        // Each action becomes "text|shortcut" in portable form, or "-" for a separator, so the Qt
        // widgets can be compared with the menu model.
        const auto describe = [](QMenu* menu) {
            QStringList out;
            for (QAction* a : menu->actions())
                out << (a->isSeparator() ? QString("-") : a->text() + "|" + a->shortcut().toString(QKeySequence::PortableText));
            return out;
        };
        QCOMPARE(describe(menus[0]->menu()), QStringList({"Open File...|Ctrl+O", "&Beenden|"}));
        QCOMPARE(describe(menus[1]->menu()),
                 QStringList({"Undo|Ctrl+Z", "-", "Cut|Ctrl+X", "Copy|Ctrl+C", "Paste|Ctrl+V", "Delete|", "-",
                              "Select all|Ctrl+A"}));
        // Open File... has its handler, so it is on offer from the start.
        QVERIFY(window->FileOpen()->Enabled());
        // The quit item must also be enabled on a freshly started window.
        QVERIFY(window->FileQuit()->Enabled());
    }

    void versionData()
    {
        ProgramFixture program;
        // Turned off before Start, so the AutoQuit checked at the end was switched on by the
        // start-up itself.
        forgetQtsAutoQuit();
        program.Start();
        const Application::VersionData& v = Application::Current()->Version();
        QCOMPARE(v.majorVersion, 1);
        QCOMPARE(v.minorVersion, 5);
        QCOMPARE(v.bugVersion, 0);
        QCOMPARE(v.nonReleaseVersion, 0);
        QCOMPARE(v.stageCode, 0);
        QCOMPARE(v.shortVersion, QString("1.5"));
        QVERIFY(!v.longVersion.isEmpty());
        // The long version must be a single line.
        QVERIFY(!v.longVersion.contains('\n'));
        QCOMPARE(v.packageInfo, QString());
        QVERIFY(Application::Current()->AutoQuit());
    }

    void windowProperties()
    {
        ProgramFixture program;
        MainWindow* window = program.Start();
        auto* frame = window->FrameWidget();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->windowTitle(), QString("Quelbrook"));
        QCOMPARE(window->Content()->size(), QSize(880, 560));
        QCOMPARE(window->Width(), 880);
        QCOMPARE(window->Height(), 560);
        // The frame's height minus the content's is what the menu bar takes, so the frame's limits
        // are the content's 64 and 32000 plus that amount.
        const int menu = frame->size().height() - window->Content()->height();
        QCOMPARE(frame->minimumSize(), QSize(64, 64 + menu));
        QCOMPARE(frame->maximumSize(), QSize(32000, 32000 + menu));
        const Qt::WindowFlags flags = frame->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(!frame->isFullScreen());
        QVERIFY(window->Resizeable());
        QVERIFY(!window->FullScreenButton());
        QVERIFY(window->MenuBarVisible());
        QVERIFY(window->Forms().empty());
    }

    void oneSharedWindow()
    {
        ProgramFixture program;
        Pref::Init();
        Pref::SetValue("URLs", "http://a/\nhttp://b/");
        // Two addresses joined by a newline in the "URLs" preference become two popup entries.
        MainWindow* first = program.Start();
        QCOMPARE(first->PopupURL()->ListCount(), qint64(2));
        // A second Open, of this window or a new one, would read this.
        Pref::SetValue("URLs", "http://c/");
        // Instance returns the existing window without another Open, so the changed preference is
        // not read and the popup keeps its two entries.
        MainWindow* again = MainWindow::Instance();
        QCOMPARE(again->PopupURL()->ListCount(), qint64(2));
        QCOMPARE(again, first);
        // A single iURL widget shows the controls were not created a second time.
        QCOMPARE(first->FrameWidget()->findChildren<QWidget*>("iURL").size(), 1);
    }

    void initDoneTurnsTrueAtTheEndOfOpen()
    {
        ProgramFixture program;
        Pref::Init();
        Pref::SetValue("URLs", "http://a/\nhttp://b/");
        ProbeWindow* w = ProbeWindow::Make();
        // InitDone must stay false through Layout, CreateControls, AddMenuHandlers and the start
        // of Open, and be true only after Open has run.
        QCOMPARE(w->seen, QStringList({"Layout:0", "CreateControls:0", "AddMenuHandlers:0", "Open:0", "after Open:1"}));
        // Filling the popup started no load.
        QVERIFY(!w->web()->HasDocument());
        QCOMPARE(w->iURL()->Text(), QString());
    }

    void accessorsFindTheirControls_data()
    {
        // One row per control name; the test itself maps each name to its accessor.
        QTest::addColumn<QString>("name");
        for (const char* n : {"StaticText1", "Tabs", "LoadButton", "iURL", "ProgressBar1", "web", "info", "List",
                              "codeSet", "LinkList", "ImageList", "HTMLText", "Label1", "codeGet", "PopupURL",
                              "Label2", "UserAgent", "Label3"})
            QTest::newRow(n) << QString(n);
    }
    void accessorsFindTheirControls()
    {
        QFETCH(QString, name);
        ProgramFixture program;
        MainWindow* w = program.Start();
        const std::map<QString, std::function<Control*()>> accessors = {
            {"StaticText1", [w] { return w->StaticText1(); }}, {"Tabs", [w] { return w->Tabs(); }},
            {"LoadButton", [w] { return w->LoadButton(); }}, {"iURL", [w] { return w->iURL(); }},
            {"ProgressBar1", [w] { return w->ProgressBar1(); }}, {"web", [w] { return w->web(); }},
            {"info", [w] { return w->info(); }}, {"List", [w] { return w->List(); }},
            {"codeSet", [w] { return w->codeSet(); }}, {"LinkList", [w] { return w->LinkList(); }},
            {"ImageList", [w] { return w->ImageList(); }}, {"HTMLText", [w] { return w->HTMLText(); }},
            {"Label1", [w] { return w->Label1(); }}, {"codeGet", [w] { return w->codeGet(); }},
            {"PopupURL", [w] { return w->PopupURL(); }}, {"Label2", [w] { return w->Label2(); }},
            {"UserAgent", [w] { return w->UserAgent(); }}, {"Label3", [w] { return w->Label3(); }},
        };
        Control* c = accessors.at(name)();
        QVERIFY(c);
        // A second call must return the same control, not a new one.
        QCOMPARE(c, accessors.at(name)());
        // The accessor, lookup by name, the control's own name and its widget's object name must
        // all agree.
        QCOMPARE(c, w->ControlByName(name));
        QCOMPARE(c->Name(), name);
        QCOMPARE(c->Widget()->objectName(), name);
    }

    void menuItemAccessors()
    {
        ProgramFixture program;
        MainWindow* w = program.Start();
        auto bar = MenuBar1::Instance();
        QCOMPARE(w->FileOpen(), bar->FindItem("FileOpen"));
        // FileQuit returns the quit-item subtype, so it is cast to MenuItem for the comparison.
        QCOMPARE(std::static_pointer_cast<MenuItem>(w->FileQuit()), bar->FindItem("FileQuit"));
        QCOMPARE(w->UntitledMenu0()->Text(), QString("-"));
        QCOMPARE(w->UntitledMenu1()->Text(), QString("-"));
        QCOMPARE(w->EditMenu()->Text(), QString("Edit"));
        QCOMPARE(w->FileMenu()->Text(), QString("File"));
        for (const auto& item : {w->EditSelectAll(), w->EditClear(), w->EditPaste(), w->EditCopy(), w->EditCut(),
                                 w->EditUndo()})
            QCOMPARE(item->Parent(), bar->Child("EditMenu").get());
    }

    void closingTheWindowQuits()
    {
        ProgramFixture program;
        forgetQtsAutoQuit();
        MainWindow* w = program.Start();
        QVERIFY(quitsAfter([w] { w->Close(); }));
        // Once the loop has ended, no MainWindow may remain live.
        QVERIFY(!Window::Live("MainWindow.MainWindow"));
    }

    // What the program does after its event loop, with the window still open
    // (quit from the menu): the frame's own top-level children, its menus,
    // go with it, and nothing is deleted twice.
    void destroyingTheWindowsThatAreLeft()
    {
        // Repeated rounds show that starting and destroying can be done again and again without
        // deleting anything twice.
        for (int round = 0; round < 5; ++round) {
            ProgramFixture program;
            QPointer<QWidget> frame = program.Start()->FrameWidget();
            Window::DestroyAll();
            // The guarded pointer is null only if DestroyAll really deleted the frame.
            QVERIFY(!frame);
            QVERIFY(!Window::Live("MainWindow.MainWindow"));
        }
    }

    void quitItemQuits()
    {
        ProgramFixture program;
        MainWindow* w = program.Start();
        // Triggering the quit item's action must end the event loop in time.
        QVERIFY(quitsAfter([w] { w->FileQuit()->Action()->trigger(); }));
    }

    void startCreatesThePreferenceFile()
    {
        ProgramFixture program;
        // The fixture's preference file must be absent before Start and created by it.
        QVERIFY(!QFile::exists(program.PrefFile()));
        program.Start();
        QVERIFY(QFile::exists(program.PrefFile()));
    }
};

QB_TEST_MAIN(AppShellTest)
#include "app_shell_test.moc"

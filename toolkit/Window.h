#pragma once
// A document window: a top-level frame with a menu bar and a content area in
// which controls sit at absolute positions, anchored to its edges. Its
// construction raises Layout, CreateControls, AddMenuHandlers and Open, and
// it first shows once they are done, with its controls in it.

#include "toolkit/ClassCast.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AnchorLayout;
class Control;
class ControlRegistry;
class MenuBar;
class MenuItem;
class MenuView;
class QWidget;
class WindowFrame;

class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Builds the window and raises its four construction events once each.
    void Constructor();

    // The open window of class `className`, or null.
    static Window* Live(const QString& className);
    // Destroys every window still there, so that their controls (the web
    // engine's above all) go before the application does.
    static void DestroyAll();

    // The control registry. Adding a control names it and puts it on the
    // window, or on the page of the container its InitialParent names.
    void AddControl(const QString& name, std::unique_ptr<Control> control);
    Control* ControlByName(const QString& name) const;
    const std::vector<Control*>& Controls() const;

    // Binds a handler to the menu item named `itemName` for this window.
    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    // Carries out a chosen menu item: the focused control first, then the
    // window's handlers, then the item's own action.
    void MenuItemChosen(MenuItem& item);
    // Sets Enabled of every auto-enabled item for the current focus.
    void EnableMenuItems();

    std::shared_ptr<MenuBar> GetMenuBar() const;
    void SetMenuBar(std::shared_ptr<MenuBar> bar);

    // Initial properties. Width and Height are the content area's; the size
    // set last is also the one the controls' positions are given for.
    // Visible and FullScreen set while the window is built take effect as it
    // first shows.
    int Width() const;
    int Height() const;
    void SetWidth(int width);
    void SetHeight(int height);
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    int MaxWidth() const { return maxWidth_; }
    int MaxHeight() const { return maxHeight_; }
    void SetMinWidth(int v) { minWidth_ = v; ApplySizeLimits(); }
    void SetMinHeight(int v) { minHeight_ = v; ApplySizeLimits(); }
    void SetMaxWidth(int v) { maxWidth_ = v; ApplySizeLimits(); }
    void SetMaxHeight(int v) { maxHeight_ = v; ApplySizeLimits(); }
    int Frame() const { return frameType_; }
    void SetFrame(int type) { frameType_ = type; }
    QString Title() const;
    void SetTitle(const QString& title);
    bool CloseButton() const { return closeButton_; }
    void SetCloseButton(bool on) { closeButton_ = on; ApplyFlags(); }
    bool Resizeable() const { return resizeable_; }
    void SetResizeable(bool on) { resizeable_ = on; ApplySizeLimits(); }
    bool MaximizeButton() const { return maximizeButton_; }
    void SetMaximizeButton(bool on) { maximizeButton_ = on; ApplyFlags(); }
    bool MinimizeButton() const { return minimizeButton_; }
    void SetMinimizeButton(bool on) { minimizeButton_ = on; ApplyFlags(); }
    bool FullScreenButton() const { return fullScreenButton_; }
    void SetFullScreenButton(bool on) { fullScreenButton_ = on; }
    bool Composite() const { return composite_; }
    void SetComposite(bool on) { composite_ = on; }
    int MacProcID() const { return macProcID_; }
    void SetMacProcID(int id) { macProcID_ = id; }
    int Placement() const { return placement_; }
    void SetPlacement(int placement) { placement_ = placement; }
    bool Visible() const;
    void SetVisible(bool on);
    bool LiveResize() const { return liveResize_; }
    void SetLiveResize(bool on) { liveResize_ = on; }
    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    bool HasBackColor() const { return hasBackColor_; }
    void SetHasBackColor(bool on);
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    bool MenuBarVisible() const { return menuBarVisible_; }
    void SetMenuBarVisible(bool on);

    void Close();
    // True while a close asked for waits for the code that holds the window.
    bool Closing() const;

    // The top-level Qt widget and the content area (tests and the platform layer only).
    QWidget* FrameWidget() const;
    QWidget* Content() const { return content_; }

protected:
    // `className` is the key under which the live window is found again.
    explicit Window(const QString& className);

    // Creates a control of class T on behalf of the window (not yet registered).
    template <class T>
    std::unique_ptr<T> New() { return std::make_unique<T>(); }

    // The construction events, raised in this order by Constructor().
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Event_Open() {}

private:
    void ApplySize();
    void ApplySizeLimits();
    void ApplyFlags();
    void Show();

    QString className_;
    WindowFrame* frame_ = nullptr;
    QWidget* content_ = nullptr;
    AnchorLayout* layout_ = nullptr;
    std::unique_ptr<ControlRegistry> controls_;
    std::unique_ptr<MenuView> menus_;
    // While the construction events run, the window is not shown yet.
    bool building_ = false;
    bool visible_ = false;
    int width_ = 300;
    int height_ = 300;
    int minWidth_ = 64;
    int minHeight_ = 64;
    int maxWidth_ = 32000;
    int maxHeight_ = 32000;
    int frameType_ = 0;
    bool closeButton_ = true;
    bool resizeable_ = true;
    bool maximizeButton_ = true;
    bool minimizeButton_ = true;
    bool fullScreenButton_ = false;
    bool composite_ = false;
    int macProcID_ = 0;
    int placement_ = 0;
    bool liveResize_ = true;
    bool fullScreen_ = false;
    bool hasBackColor_ = false;
    QColor backColor_ = Qt::white;
    bool menuBarVisible_ = true;
};

#pragma once
// The program's one window: its controls, its menu bar, the page loading and
// URL history of the Website tab, and the handlers of the inspection tabs.

#include "inspect/FormModel.h"
#include "toolkit/HTMLViewer.h"
#include "toolkit/Label.h"
#include "toolkit/Listbox.h"
#include "toolkit/MenuItem.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/PushButton.h"
#include "toolkit/TabPanel.h"
#include "toolkit/TextArea.h"
#include "toolkit/TextField.h"
#include "toolkit/Window.h"

#include <memory>
#include <vector>

class PageScan;

class MainWindow : public Window {
public:
    // The one shared window, created and opened on first use.
    static MainWindow* Instance();

    // Control accessors: each looks its control up by name at every call.
    Label* StaticText1() const;
    TabPanel* Tabs() const;
    PushButton* LoadButton() const;
    TextField* iURL() const;
    ProgressBar* ProgressBar1() const;
    HTMLViewer* web() const;
    Listbox* info() const;
    Listbox* List() const;
    TextField* codeSet() const;
    Listbox* LinkList() const;
    Listbox* ImageList() const;
    TextArea* HTMLText() const;
    Label* Label1() const;
    TextField* codeGet() const;
    PopupMenu* PopupURL() const;
    Label* Label2() const;
    TextField* UserAgent() const;
    Label* Label3() const;

    // Menu-item accessors, looked up in the window's menu bar.
    std::shared_ptr<MenuItem> EditMenu() const;
    std::shared_ptr<MenuItem> EditSelectAll() const;
    std::shared_ptr<MenuItem> UntitledMenu0() const;
    std::shared_ptr<MenuItem> EditClear() const;
    std::shared_ptr<MenuItem> EditPaste() const;
    std::shared_ptr<MenuItem> EditCopy() const;
    std::shared_ptr<MenuItem> EditCut() const;
    std::shared_ptr<MenuItem> UntitledMenu1() const;
    std::shared_ptr<MenuItem> EditUndo() const;
    std::shared_ptr<MenuItem> FileMenu() const;
    std::shared_ptr<QuitMenuItem> FileQuit() const;
    std::shared_ptr<MenuItem> FileOpen() const;

    // Reading the page, in the window's own order of operations.
    void Findforms();
    // The value of a script expression in the loaded page, as text; "" when
    // the script did not run.
    QString JS(const QString& expression);
    void load();
    void FindLinks();
    // Offers to show or copy `url`; true when the user chose either.
    bool AskURL(const QString& url);
    void FindImages();
    void FindHTML();
    void AddURL(const QString& url);

    const std::vector<std::shared_ptr<myForm>>& Forms() const { return forms; }
    bool IsInitDone() const { return InitDone; }

protected:
    MainWindow();

    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers() override;
    void Event_Open() override;

private:
    void CreateControls0();
    // Findforms' reading, under the scan it runs in.
    void ReadForms(const PageScan& scan);

    // Link label.
    void StaticText1_MouseEnter(Label& label);
    bool StaticText1_MouseDown(Label& label, qint64 x, qint64 y);
    void StaticText1_MouseUp(Label& label, qint64 x, qint64 y);
    // Inspection tabs.
    void Tabs_Change(TabPanel& tabs);
    // Page loading and load feedback.
    void LoadButton_Action(PushButton& button);
    bool iURL_KeyDown(TextField& field, const QString& key);
    void web_DocumentProgressChanged(HTMLViewer& viewer, const QString& url, qint64 progress);
    void web_DocumentComplete(HTMLViewer& viewer, const QString& url);
    void web_DocumentBegin(HTMLViewer& viewer, const QString& url);
    void web_Error(HTMLViewer& viewer, qint64 code, const QString& message);
    bool web_CancelLoad(HTMLViewer& viewer, const QString& url);
    void web_Open(HTMLViewer& viewer);
    // Form tree, field inspector and link list.
    void List_ExpandRow(Listbox& list, qint64 row);
    void List_Change(Listbox& list);
    bool LinkList_ConstructContextualMenu(Listbox& list, MenuItem& base, qint64 x, qint64 y);
    bool LinkList_ContextualMenuAction(Listbox& list, MenuItem& item);
    // History popup.
    void PopupURL_Change(PopupMenu& popup);
    bool FileOpen_Action();

    template <class T>
    T* ControlAs(const char* name) const;
    template <class T = MenuItem>
    std::shared_ptr<T> MenuItemAs(const char* name) const;

    std::vector<std::shared_ptr<myForm>> forms;
    bool InitDone = false;
    // URLs recorded while the store could not be written, oldest first: the
    // next recording that reaches the file stores them too.
    QStringList unstored_;
    // Tabs_Change is reading the page for a tab.
    bool switchingTabs_ = false;
};

// Switching tabs: read the page for the tab chosen, then show only that
// tab's own controls among the ten that belong to one tab.

#include "window/MainWindow.h"

#include <QScopedValueRollback>

void MainWindow::Tabs_Change(TabPanel& tabs)
{
    // Tabs chosen by code while a scan runs would each start a scan of their
    // own inside it: the loop below reads only the tab chosen last.
    if (switchingTabs_)
        return;
    const QScopedValueRollback<bool> switching(switchingTabs_, true);
    for (qint64 v = tabs.Value();; v = tabs.Value()) {
        // The scan runs to its end before anything shows: a failure leaves the
        // controls as they were.
        switch (v) {
        case 1: Findforms(); break;
        case 2: FindLinks(); break;
        case 3: FindImages(); break;
        case 4: FindHTML(); break;
        default: break;
        }
        LoadButton()->SetVisible(v == 0);
        web()->SetVisible(v == 0);
        iURL()->SetVisible(v == 0);
        List()->SetVisible(v == 1);
        info()->SetVisible(v == 1);
        codeGet()->SetVisible(v == 1);
        codeSet()->SetVisible(v == 1);
        HTMLText()->SetVisible(v == 4);
        LinkList()->SetVisible(v == 2);
        ImageList()->SetVisible(v == 3);
        if (tabs.Value() == v || Closing())
            return;
    }
}

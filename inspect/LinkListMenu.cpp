// The link list's context menu. Not built yet.

#include "window/MainWindow.h"

bool MainWindow::LinkList_ConstructContextualMenu(Listbox&, MenuItem&, qint64, qint64) { return false; }
bool MainWindow::LinkList_ContextualMenuAction(Listbox&, MenuItem&) { return false; }

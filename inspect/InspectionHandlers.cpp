// The inspection tabs' handlers. The scans, the form tree, the field
// inspector and the link list's context menu are not built yet: until they
// are, switching tabs and choosing rows do nothing.

#include "window/MainWindow.h"

void MainWindow::Tabs_Change(TabPanel&) {}
void MainWindow::List_ExpandRow(Listbox&, qint64) {}
void MainWindow::List_Change(Listbox&) {}
bool MainWindow::LinkList_ConstructContextualMenu(Listbox&, MenuItem&, qint64, qint64) { return false; }
bool MainWindow::LinkList_ContextualMenuAction(Listbox&, MenuItem&) { return false; }

// The forms scan and the form tree. Not built yet.

#include "window/MainWindow.h"

void MainWindow::Findforms() {}
void MainWindow::List_ExpandRow(Listbox&, qint64) {}

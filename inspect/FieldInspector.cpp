// The field inspector and its snippets. Not built yet.

#include "window/MainWindow.h"

void MainWindow::List_Change(Listbox&) {}

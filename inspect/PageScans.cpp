// Tab switching and the links, images and HTML scans. Not built yet.

#include "window/MainWindow.h"

void MainWindow::Tabs_Change(TabPanel&) {}
void MainWindow::FindLinks() {}
void MainWindow::FindImages() {}
void MainWindow::FindHTML() {}
bool MainWindow::AskURL(const QString&) { return false; }

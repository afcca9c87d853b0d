/*
 * Prepares the web engine environment before QApplication exists, names the application, then
 * hands control to Main's start-up chain.
 */
#include "app/App.h"
#include "toolkit/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    PrepareWebEngineEnvironment();
    QApplication runtime(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelbrook"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelbrook"));
    return Main();
}

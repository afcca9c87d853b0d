#pragma once
// Runs the program's start-up chain inside a test, over a preference folder
// of the test's own.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class MainWindow;

class ProgramFixture {
public:
    // A fresh, empty preferences folder.
    ProgramFixture();
    // Closes the window, if open, and points the configuration folder back
    // where it was (Qt writes its own settings there at exit).
    ~ProgramFixture();

    QString PrefsFolder() const { return dir_.path(); }
    QString PrefFile() const;

    // The start-up chain up to the opened main window (no event loop of its own).
    MainWindow* Start();
    // Closes the main window and waits until it is gone, as a quit would.
    void CloseWindow();

private:
    QByteArray previousConfigHome_;
    QTemporaryDir dir_;
};

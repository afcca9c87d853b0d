#pragma once
// The program itself, started as a process of its own on this test's display
// over a preferences folder of its own, to be driven through the X server
// as a user drives it, and watched to its end.

#include "support/XEvents.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ProgramProcess {
public:
    // Starts the program over a preferences folder of its own; check Started().
    ProgramProcess();
    // Starts the program over `configFolder`, which other copies may share;
    // the folder stays the caller's.
    explicit ProgramProcess(const QString& configFolder);
    // Ends the program if it still runs.
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return started_; }
    // Its window once it is on screen; 0 when it did not show in time.
    XWindow Window(int timeoutMs = 60000);
    // Waits for the program to end; false when it still runs after `timeoutMs`.
    bool WaitForEnd(int timeoutMs);
    // How it ended, as a line for a test's message: exit code or signal, and what it printed last.
    QString Ending() const;
    bool EndedNormally() const;
    int ExitCode() const;

    // The URL history in its preference file, read straight from the file
    // with SQLite; a single "error: ..." row when the file cannot be read
    // whole.
    QStringList StoredHistory() const;

private:
    QTemporaryDir home_;
    // The configuration folder it runs over: home_'s, or the one it was given.
    QString configFolder_;
    QProcess process_;
    bool started_ = false;
    // What it printed to standard error so far.
    mutable QByteArray errors_;
};

/*
 * Runs the program binary QB_PROGRAM as a child process over its own XDG_CONFIG_HOME. Its standard
 * output is thrown away and its standard error kept for Ending. Window polls the X server for the
 * process's window. WaitForEnd keeps this test's event loop turning while it waits, so servers
 * living in the test can still answer the program. StoredHistory opens the program's preference
 * database read-only with SQLite after it has run.
 */
#include "support/ProgramProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

ProgramProcess::ProgramProcess() : ProgramProcess(QString()) {}

ProgramProcess::ProgramProcess(const QString& configFolder)
    : configFolder_(configFolder.isEmpty() ? home_.path() : configFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder_);
    // The C library's own last words go to standard error, not to a terminal.
    environment.insert(QStringLiteral("LIBC_FATAL_STDERR_"), QStringLiteral("1"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is dropped so its pipe cannot fill up; standard error stays on a pipe for
    // Ending.
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(QStringLiteral(QB_PROGRAM), {});
    // started_ is false if the temporary folder could not be made, even when the process itself
    // started.
    started_ = home_.isValid() && process_.waitForStarted(30000);
}

ProgramProcess::~ProgramProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

XWindow ProgramProcess::Window(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    XWindow window = 0;
    // Polls every 50 ms and stops on the first window found, on timeout, or as soon as the process
    // is no longer running; a window it never finds comes back as 0.
    while (!window && clock.elapsed() < timeoutMs && process_.state() == QProcess::Running) {
        window = FindXWindow(process_.processId(), QStringLiteral("Quelbrook"));
        if (!window)
            QTest::qWait(50);
    }
    return window;
}

bool ProgramProcess::WaitForEnd(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Keeps this test's own event loop turning: its loopback server answers the program.
    while (process_.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs)
        QTest::qWait(50);
    return process_.state() == QProcess::NotRunning;
}

bool ProgramProcess::EndedNormally() const
{
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit;
}

int ProgramProcess::ExitCode() const
{
    return process_.exitCode();
}

QString ProgramProcess::Ending() const
{
    // Reading the channel consumes it, hence the const_cast on a const method. The mutable errors_
    // keeps earlier output, so a second call still shows it.
    errors_ += const_cast<QProcess&>(process_).readAllStandardError();
    QStringList last;
    for (const QByteArray& line : errors_.split('\n')) {
        if (!line.trimmed().isEmpty())
            last << QString::fromLocal8Bit(line);
    }
    const QString how = process_.state() != QProcess::NotRunning ? QStringLiteral("still running")
        : process_.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code %1").arg(process_.exitCode())
                                                         : QStringLiteral("crashed (%1)").arg(process_.exitCode());
    return how + QStringLiteral("; it printed last:\n") + last.mid(std::max<qsizetype>(0, last.size() - 12)).join(u'\n');
}

QStringList ProgramProcess::StoredHistory() const
{
    const QString path = QDir(configFolder_).filePath(QStringLiteral("Quelbrook.pref"));
    sqlite3* db = nullptr;
    // Opened read-only so the check cannot change the file. If the open fails, the message is
    // still taken from the handle, which is then closed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString error = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return {error};
    }
    QStringList rows;
    // Runs one statement and hands each row to `row`. If preparing or stepping fails, rows is
    // replaced by a single "error: ..." entry and the lambda returns false.
    const auto query = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            rows = {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
            return false;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            rows = {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
        return rc == SQLITE_DONE;
    };
    QString integrity;
    // The URL list is read only when the integrity check finishes and its value is "ok". The
    // callback overwrites integrity, so if the check gives several rows the last one is the one
    // reported.
    if (query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
            integrity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        })) {
        if (integrity != QStringLiteral("ok")) {
            rows = {QStringLiteral("error: ") + integrity};
        } else {
            query("SELECT Value FROM Pref WHERE Key = 'URLs'", [&](sqlite3_stmt* s) {
                const QString value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
                // The stored value is one URL per line; empty lines are dropped. A missing URLs
                // row leaves the list empty.
                rows = value.split(u'\n', Qt::SkipEmptyParts);
            });
        }
    }
    sqlite3_close(db);
    return rows;
}

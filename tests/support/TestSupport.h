#pragma once
// Helpers shared by the tests.

#include "toolkit/Application.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

// Calls `respond` with the next modal widget (a message box or a dialog) as
// soon as it shows, from inside its own event loop.
void WhenModalShows(std::function<void(class QWidget*)> respond, int timeoutMs = 20000);
// The text of the message box shown while `action` runs, which is then closed.
// Empty when none showed.
QString MessageShownBy(const std::function<void()>& action, int timeoutMs = 20000);

// A test main for tests that need the web engine: prepares the process for
// it before QApplication exists, as the program's own main() does.
#define QB_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        PrepareWebEngineEnvironment();                                                             \
        QApplication app(argc, argv);                                                              \
        QApplication::setApplicationName(QStringLiteral("Quelbrook"));                             \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// While it lives, closes every message box as soon as it shows and keeps its
// text, so that a load error can never hold a test up.
class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    QStringList Texts() const { return *texts_; }

private:
    std::shared_ptr<QStringList> texts_;
    std::unique_ptr<class QTimer> timer_;
};

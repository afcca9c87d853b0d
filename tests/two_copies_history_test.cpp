// Two copies of the program on one configuration folder, as a user may run
// them side by side: pages typed into each, in turns, through the X server.
// Every URL either copy recorded stays in the one preference file, newest
// first, and both copies quit cleanly.

#include "support/LoopbackServer.h"
#include "support/ProgramFixture.h"
#include "support/ProgramProcess.h"
#include "support/TestSupport.h"
#include "support/XEvents.h"
#include "window/MainWindow.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

class TwoCopiesHistoryTest : public QObject {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;
    // The URL field, in the window's coordinates.
    QPoint urlField_;

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        for (const char* path : {"/a0", "/a1", "/a2", "/b0", "/b1"})
            server_->Serve(QString::fromLatin1(path), QByteArray("<title>page</title><p>") + path + "</p>");

        // The same code lays the same window out in this process too.
        ProgramFixture program;
        MainWindow* w = program.Start();
        QVERIFY(QTest::qWaitForWindowExposed(w->FrameWidget()));
        QWidget* field = w->iURL()->Widget();
        urlField_ = field->mapTo(w->FrameWidget(), field->rect().center());
    }

    void copiesLoadingInTurnsKeepEveryUrl()
    {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        ProgramProcess a(config.path());
        QVERIFY(a.Started());
        const XWindow windowA = a.Window();
        QVERIFY2(windowA, qPrintable(a.Ending()));
        // The second copy finds the file that the first one made.
        ProgramProcess b(config.path());
        QVERIFY(b.Started());
        const XWindow windowB = b.Window();
        QVERIFY2(windowB, qPrintable(b.Ending()));

        struct Step {
            XWindow window;
            const char* path;
        };
        const std::vector<Step> steps = {
            {windowA, "/a0"}, {windowA, "/a1"}, {windowB, "/b0"}, {windowA, "/a2"}, {windowB, "/b1"}};
        for (const Step& step : steps) {
            const QString url = server_->Url(QString::fromLatin1(step.path)).toString();
            SendClick(step.window, urlField_);
            // Selects what the field holds, so that the address replaces it.
            SendKeys(step.window, {'a'}, Qt::ControlModifier);
            SendText(step.window, url);
            SendKeys(step.window, {Keysym::Return});
            // The recording is done once its URL heads the stored history.
            QTRY_COMPARE_WITH_TIMEOUT(a.StoredHistory().value(0), url, 30000);
        }

        SendCloseRequest(windowA);
        SendCloseRequest(windowB);
        QVERIFY2(a.WaitForEnd(60000), qPrintable(a.Ending()));
        QVERIFY2(b.WaitForEnd(60000), qPrintable(b.Ending()));
        QVERIFY2(a.EndedNormally() && a.ExitCode() == 0, qPrintable(a.Ending()));
        QVERIFY2(b.EndedNormally() && b.ExitCode() == 0, qPrintable(b.Ending()));

        QStringList expected;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            expected << server_->Url(QString::fromLatin1(step->path)).toString();
        // Compared as one line, so that a failure shows both lists.
        QCOMPARE(a.StoredHistory().join(u' '), expected.join(u' '));
    }
};

QB_TEST_MAIN(TwoCopiesHistoryTest)
#include "two_copies_history_test.moc"

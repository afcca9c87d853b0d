/*
 * Starts a fresh program for each test, waits until its window is exposed, then makes it the
 * active window.
 */
#include "support/ProgramTest.h"

#include "window/MainWindow.h"

#include <QApplication>
#include <QTest>

void ProgramTest::StartProgram()
{
    program_ = std::make_unique<ProgramFixture>();
    w_ = program_->Start();
    QVERIFY(QTest::qWaitForWindowExposed(w_->FrameWidget()));
    QApplication::setActiveWindow(w_->FrameWidget());
}

void ProgramTest::cleanup()
{
    // w_ points into the program the fixture ran, so it is cleared together with it.
    program_.reset();
    w_ = nullptr;
}

#pragma once
// Base of a test class whose every test runs the program afresh: started over
// a preferences folder of its own, its window shown and active. A class that
// needs more before each test declares its own init() and calls StartProgram().

#include "support/ProgramFixture.h"

#include <QObject>

#include <memory>

class MainWindow;

class ProgramTest : public QObject {
    Q_OBJECT
protected:
    void StartProgram();
    MainWindow* w_ = nullptr;

private slots:
    void init() { StartProgram(); }
    void cleanup();

private:
    std::unique_ptr<ProgramFixture> program_;
};

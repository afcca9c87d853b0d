#pragma once
#include "toolkit/Control.h"

class QProgressBar;

// Keeps the value it is given, even outside 0..Maximum; the bar shows it clamped.
class ProgressBar : public Control {
public:
    ProgressBar();

    qint64 Maximum() const { return maximum_; }
    void SetMaximum(qint64 maximum);
    qint64 Value() const { return value_; }
    void SetValue(qint64 value);

private:
    // Hands the kept maximum and value to the Qt bar, clamped to what it can show.
    void ClampIntoBar();
    QProgressBar* bar_;
    qint64 maximum_ = 100;
    qint64 value_ = 0;
};

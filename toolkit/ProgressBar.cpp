/*
 * Keeps the maximum and value exactly as given, and after each change, and at construction, hands
 * the Qt bar a copy clamped to what it can hold.
 */
#include "toolkit/ProgressBar.h"

#include <QProgressBar>

#include <algorithm>

ProgressBar::ProgressBar()
    : Control(new QProgressBar)
    , bar_(static_cast<QProgressBar*>(Widget()))
{
    bar_->setTextVisible(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    ClampIntoBar();
}

void ProgressBar::SetMaximum(qint64 maximum)
{
    maximum_ = maximum;
    ClampIntoBar();
}

void ProgressBar::SetValue(qint64 value)
{
    value_ = value;
    ClampIntoBar();
}

void ProgressBar::ClampIntoBar()
{
    // For example, a maximum of -5 gives the range 0..0, and a value of 150 under a maximum of 100
    // shows as 100.
    const qint64 max = std::clamp<qint64>(maximum_, 0, INT32_MAX);
    bar_->setRange(0, static_cast<int>(max));
    bar_->setValue(static_cast<int>(std::clamp<qint64>(value_, 0, max)));
}

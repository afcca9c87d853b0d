#include "toolkit/ScanDeadline.h"

#include <algorithm>

using std::chrono::milliseconds;

ScanDeadline::ScanDeadline(milliseconds budget, Clock::time_point now)
    : at_(now + budget)
{
}

milliseconds ScanDeadline::WaitAtMost(milliseconds bound, Clock::time_point now) const
{
    if (Passed(now))
        return milliseconds(0);
    // Whole milliseconds, rounded up: a wait given all that is left ends
    // with the deadline passed, never a moment before it.
    return std::min(bound, std::chrono::ceil<milliseconds>(at_ - now));
}

void ScanDeadline::Reading(Clock::time_point now)
{
    last_ = now;
}

void ScanDeadline::Answered(Clock::time_point now)
{
    if (!last_)
        return;
    at_ += std::min<Clock::duration>(now - *last_, kPromptAnswer);
    last_ = now;
}

void ScanDeadline::PromptOnly(Clock::time_point now)
{
    at_ = now + kPromptAnswer;
    last_ = now;
}

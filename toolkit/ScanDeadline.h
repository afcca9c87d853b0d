#pragma once
// The one deadline of a scan, on the steady clock, taken when the scan
// begins: every wait of the scan ends at it or earlier, however the wait
// itself fares. A wait that returns at once brings it no nearer and puts it
// off no further; the clock alone decides when it has passed. Only answers
// put it off: while the scan reads its document, the prompt part of the time
// from one answer to the next (the scan's own work and the page's quick
// reply) costs nothing, so that a responsive page is read whole however long
// that takes, while the slow part of every answer is spent.

#include <chrono>
#include <optional>

class ScanDeadline {
public:
    using Clock = std::chrono::steady_clock;
    // How long the answers of one scan may keep it waiting beyond prompt ones.
    static constexpr std::chrono::milliseconds kBudget{10000};
    // So much of the time from one answer to the next costs nothing.
    static constexpr std::chrono::milliseconds kPromptAnswer{100};

    explicit ScanDeadline(std::chrono::milliseconds budget, Clock::time_point now = Clock::now());

    Clock::time_point At() const { return at_; }
    bool Passed(Clock::time_point now = Clock::now()) const { return now >= at_; }
    // How long a wait that begins at `now` may last: at most `bound`, and
    // no longer than the deadline allows.
    std::chrono::milliseconds WaitAtMost(std::chrono::milliseconds bound, Clock::time_point now = Clock::now()) const;

    // The scan reads its document from `now` on: answers count from here.
    void Reading(Clock::time_point now = Clock::now());
    // The document read answered at `now`: the prompt part of the time since
    // the last answer, or since reading began, puts the deadline off.
    void Answered(Clock::time_point now = Clock::now());
    // From `now` on, the scan reads on only as long as each answer is prompt.
    void PromptOnly(Clock::time_point now = Clock::now());

private:
    Clock::time_point at_;
    // The last answer, or the start of reading; none before it.
    std::optional<Clock::time_point> last_;
};

#pragma once
// Waiting for a page's answers, one at a time and never for long. A wait
// spins a local event loop, ended by the answer, the bound, the page's going,
// its renderer's end, or Interrupt(). An ask that goes unanswered marks the
// page unresponsive: later asks fail at once until the late answer comes or
// Reset() says a new document or renderer took over. So a hung page costs
// one bounded wait, not one per value.

#include <QEventLoop>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWebEnginePage;

class PageWait {
public:
    // How long one ask may wait for the page.
    static constexpr std::chrono::milliseconds kBound{5000};

    // How the last ask ended.
    enum class Outcome {
        Answered,
        Unanswered,  // not in time, or the page is known not to answer
        Gone,        // the page or its renderer went during the wait
        Interrupted, // Interrupt() ended it
        Busy,        // another wait was running: a wait never nests
    };

    using Reply = std::function<void(const QVariant&)>;
    // How an ask ended, with the page's answer when it came.
    struct Answer {
        std::optional<QVariant> value;
        Outcome outcome = Outcome::Unanswered;
    };

    PageWait();
    ~PageWait();
    PageWait(const PageWait&) = delete;
    PageWait& operator=(const PageWait&) = delete;

    // Starts `ask` on `page`, handing it the reply to call, and waits for
    // that reply, processing events as `flags` allow, for the bound or
    // `within`, whichever is shorter. Nothing unless it was Answered (see
    // LastOutcome()).
    std::optional<QVariant> Ask(QWebEnginePage& page, const std::function<void(Reply)>& ask,
                                QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents,
                                std::chrono::milliseconds within = std::chrono::milliseconds::max());
    Outcome LastOutcome() const;
    // Lets `time` pass as a wait does, processing events as `flags` allow,
    // unless Interrupt() or the page's going ends it first: Answered when it
    // lasted. Never nested in another wait.
    Outcome Pause(QWebEnginePage& page, std::chrono::milliseconds time,
                  QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents);
    // Ends the running wait at once, without an answer; the page is not
    // taken for unresponsive.
    void Interrupt();

    bool Waiting() const;
    bool Unresponsive() const;
    // A new document or renderer is in place: it gets its own chance to answer.
    void Reset();

    std::chrono::milliseconds Bound() const { return bound_; }
    void SetBound(std::chrono::milliseconds bound) { bound_ = bound; }

private:
    struct State;
    // Runs `loop` until something quits it or `time` has passed; false when
    // the page went meanwhile.
    bool Spin(QEventLoop& loop, QWebEnginePage& page, std::chrono::milliseconds time,
              QEventLoop::ProcessEventsFlags flags);
    // Shared with the replies, which may come after the wait, or never.
    std::shared_ptr<State> state_;
    std::chrono::milliseconds bound_ = kBound;
};

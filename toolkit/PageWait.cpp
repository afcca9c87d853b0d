/*
 * Waits for a page's answers by spinning a local event loop: Ask and Pause both go through Spin,
 * which ends on its single-shot timer, on the page's destruction, or when Interrupt() quits the
 * loop recorded in the shared State. The State is shared with each reply through a weak pointer,
 * so a reply that comes after its wait has returned can still clear the unresponsive mark. A wait
 * never nests, and a call made while one runs returns Busy. Once an ask goes unanswered its id is
 * kept, and each later Ask fails as Unanswered without waiting, until that late reply or Reset()
 * clears the mark.
 */
#include "toolkit/PageWait.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include <algorithm>

struct PageWait::State {
    quint64 asked = 0;
    // The ask that went unanswered, 0 when none.
    quint64 unanswered = 0;
    // Bumped by Reset(): an ask of an earlier document marks nothing.
    quint64 epoch = 0;
    bool waiting = false;
    bool interrupted = false;
    QEventLoop* loop = nullptr;
    Outcome outcome = Outcome::Answered;
};

PageWait::PageWait()
    : state_(std::make_shared<State>())
{
}

PageWait::~PageWait()
{
    // A wait still running belongs to a caller that is going too.
    Interrupt();
}

bool PageWait::Waiting() const
{
    return state_->waiting;
}

bool PageWait::Unresponsive() const
{
    return state_->unanswered != 0;
}

PageWait::Outcome PageWait::LastOutcome() const
{
    return state_->outcome;
}

void PageWait::Reset()
{
    state_->unanswered = 0;
    // A wait still running for the old document then leaves no mark, because its epoch no longer
    // matches.
    ++state_->epoch;
}

void PageWait::Interrupt()
{
    if (!state_->loop)
        return;
    state_->interrupted = true;
    state_->loop->quit();
}

std::optional<QVariant> PageWait::Ask(QWebEnginePage& page, const std::function<void(Reply)>& ask,
                                      QEventLoop::ProcessEventsFlags flags, std::chrono::milliseconds within)
{
    // Held here: the wait's owner may go while the loop runs.
    const std::shared_ptr<State> held = state_;
    State& state = *held;
    if (state.waiting) {
        state.outcome = Outcome::Busy;
        return std::nullopt;
    }
    if (state.unanswered != 0) {
        state.outcome = Outcome::Unanswered;
        return std::nullopt;
    }

    struct Answer {
        QEventLoop* loop = nullptr;
        bool arrived = false;
        QVariant value;
    };
    // Shared with the reply, which may run after Ask has returned; its loop is cleared after the
    // spin, so a late reply quits nothing.
    const auto answer = std::make_shared<Answer>();
    const quint64 id = ++state.asked;
    const quint64 epoch = state.epoch;
    ask([answer, weak = std::weak_ptr<State>(state_), id](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (answer->loop)
            answer->loop->quit();
        // Only the ask that set the mark can clear it.
        if (const auto late = weak.lock(); late && late->unanswered == id)
            late->unanswered = 0; // late, but the page answers again
    });
    // The ask may call the reply before it returns; then no loop is spun.
    if (answer->arrived) {
        state.outcome = Outcome::Answered;
        return answer->value;
    }

    bool ended = false;
    QEventLoop loop;
    QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, [&loop, &ended] {
        ended = true;
        loop.quit();
    });
    answer->loop = &loop;
    // Waits for the shorter span: a bound of 5000 ms and a within of 300 ms give 300 ms.
    const bool alive = Spin(loop, page, std::min(bound_, within), flags);
    answer->loop = nullptr;

    if (answer->arrived && alive) {
        state.outcome = Outcome::Answered;
        return answer->value;
    }
    // A page or renderer that went outranks an Interrupt, which outranks running out of time.
    if (!alive || ended)
        state.outcome = Outcome::Gone;
    else if (state.interrupted)
        state.outcome = Outcome::Interrupted;
    else
        state.outcome = Outcome::Unanswered;
    if (state.outcome == Outcome::Unanswered && state.epoch == epoch)
        state.unanswered = id;
    return std::nullopt;
}

PageWait::Outcome PageWait::Pause(QWebEnginePage& page, std::chrono::milliseconds time,
                                  QEventLoop::ProcessEventsFlags flags)
{
    const std::shared_ptr<State> held = state_;
    State& state = *held;
    if (state.waiting) {
        state.outcome = Outcome::Busy;
        return state.outcome;
    }
    QEventLoop loop;
    if (!Spin(loop, page, time, flags))
        state.outcome = Outcome::Gone;
    else
        state.outcome = state.interrupted ? Outcome::Interrupted : Outcome::Answered;
    return state.outcome;
}

bool PageWait::Spin(QEventLoop& loop, QWebEnginePage& page, std::chrono::milliseconds time,
                    QEventLoop::ProcessEventsFlags flags)
{
    // The caller holds the state: the wait's owner may go while the loop runs.
    State& state = *state_;
    const QPointer<QWebEnginePage> alive(&page);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&page, &QObject::destroyed, &loop, &QEventLoop::quit);
    state.loop = &loop;
    // Cleared for each spin, since an earlier interrupted wait leaves it set.
    state.interrupted = false;
    state.waiting = true;
    timer.start(time);
    loop.exec(flags);
    state.waiting = false;
    state.loop = nullptr;
    return !alive.isNull();
}

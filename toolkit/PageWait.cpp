#include "toolkit/PageWait.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

struct PageWait::State {
    quint64 asked = 0;
    // The ask that went unanswered, 0 when none.
    quint64 unanswered = 0;
    // Bumped by Reset(): an ask of an earlier document marks nothing.
    quint64 epoch = 0;
    bool waiting = false;
};

PageWait::PageWait()
    : state_(std::make_shared<State>())
{
}

PageWait::~PageWait() = default;

bool PageWait::Waiting() const
{
    return state_->waiting;
}

bool PageWait::Unresponsive() const
{
    return state_->unanswered != 0;
}

void PageWait::Reset()
{
    state_->unanswered = 0;
    ++state_->epoch;
}

std::optional<QVariant> PageWait::Ask(QWebEnginePage& page, const std::function<void(Reply)>& ask)
{
    // Held here: the wait's owner may go while the loop runs.
    const std::shared_ptr<State> held = state_;
    State& state = *held;
    if (state.waiting || state.unanswered != 0)
        return std::nullopt;

    struct Answer {
        QEventLoop* loop = nullptr;
        bool arrived = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    const quint64 id = ++state.asked;
    const quint64 epoch = state.epoch;
    ask([answer, weak = std::weak_ptr<State>(state_), id](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (answer->loop)
            answer->loop->quit();
        if (const auto late = weak.lock(); late && late->unanswered == id)
            late->unanswered = 0; // late, but the page answers again
    });
    if (answer->arrived)
        return answer->value;

    const QPointer<QWebEnginePage> alive(&page);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&page, &QObject::destroyed, &loop, &QEventLoop::quit);
    QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, [&loop] { loop.quit(); });
    answer->loop = &loop;
    state.waiting = true;
    timer.start(bound_);
    // No key or click may re-enter the program while it waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    state.waiting = false;
    answer->loop = nullptr;

    if (answer->arrived && alive)
        return answer->value;
    if (alive && state.epoch == epoch)
        state.unanswered = id;
    return std::nullopt;
}

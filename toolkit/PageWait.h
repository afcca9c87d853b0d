#pragma once
// Waiting for a page's answers, one at a time and never for long. A wait
// spins a local event loop without user input, ended by the answer, the
// bound, the page's going, or its renderer's end. An ask that goes
// unanswered marks the page unresponsive: later asks fail at once until the
// late answer comes or Reset() says a new document or renderer took over.
// So a hung page costs one bounded wait, not one per value.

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

    using Reply = std::function<void(const QVariant&)>;

    PageWait();
    ~PageWait();
    PageWait(const PageWait&) = delete;
    PageWait& operator=(const PageWait&) = delete;

    // Starts `ask` on `page`, handing it the reply to call, and waits for
    // that reply. Nothing when the page did not answer in time, went away,
    // is known to be unresponsive, or another wait is running: a wait never
    // nests.
    std::optional<QVariant> Ask(QWebEnginePage& page, const std::function<void(Reply)>& ask);

    bool Waiting() const;
    bool Unresponsive() const;
    // A new document or renderer is in place: it gets its own chance to answer.
    void Reset();

    std::chrono::milliseconds Bound() const { return bound_; }
    void SetBound(std::chrono::milliseconds bound) { bound_ = bound; }

private:
    struct State;
    // Shared with the replies, which may come after the wait, or never.
    std::shared_ptr<State> state_;
    std::chrono::milliseconds bound_ = kBound;
};

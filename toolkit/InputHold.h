#pragma once
// Holds the user's input back while the program waits for a page: keys,
// clicks, wheel turns, pointer moves and shortcuts are kept, in the order
// they came, instead of reaching any window. Escape is the exception: it
// reaches no one either, but is reported at once. Take() hands what was
// kept over, to be handed on later, from the event loop.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QEvent;

// Input that was held back, in the order it came.
class HeldInput {
public:
    HeldInput() = default;
    HeldInput(HeldInput&&) = default;
    HeldInput& operator=(HeldInput&&) = default;

    bool Empty() const { return events_.empty(); }
    // Sends each event on to where it was going, in order; stops before the
    // first event for which `stop` says so. Only once.
    void HandOn(const std::function<bool()>& stop = {});

private:
    friend class InputHold;
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> events_;
};

class InputHold : public QObject {
public:
    explicit InputHold(std::function<void()> escape);
    // Stops holding; what was held and not taken is dropped.
    ~InputHold() override;

    // Stops holding and hands over what was held.
    HeldInput Take();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void Stop();

    std::function<void()> escape_;
    HeldInput held_;
    bool holding_ = true;
};

#pragma once
// Holds the user's input back while the program waits for a page: keys,
// clicks, wheel turns, pointer moves and shortcuts are kept, in the order
// they came, instead of reaching any window. Escape is the exception: it
// reaches no one either, but is reported at once. Release() hands the kept
// input on to where it was going, in its order.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QEvent;

class InputHold : public QObject {
public:
    explicit InputHold(std::function<void()> escape);
    ~InputHold() override;

    // Stops holding and delivers what was held; only once.
    void Release();
    // Stops holding and forgets what was held.
    void Discard();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    void Stop();

    std::function<void()> escape_;
    std::vector<Held> held_;
    bool holding_ = true;
};

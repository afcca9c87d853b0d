#pragma once
// A control's or window's event: one connected handler at most. Raising it
// calls the handler; an exception that escapes the handler never crosses the
// event loop but goes to UnhandledException, and the event then yields the
// default result (false for Boolean events).

#include "toolkit/UnhandledException.h"

#include <functional>
#include <type_traits>

template <class Signature>
class Event;

template <class R, class... Args>
class Event<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    void Connect(Handler handler) { handler_ = std::move(handler); }
    bool IsConnected() const { return static_cast<bool>(handler_); }

    R Raise(Args... args) const
    {
        if (!handler_)
            return R();
        try {
            return handler_(std::forward<Args>(args)...);
        } catch (...) {
            UnhandledException(std::current_exception());
        }
        return R();
    }

private:
    Handler handler_;
};

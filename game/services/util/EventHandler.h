#pragma once
// A callback that can be compared: copies of one handler are equal, two handlers made separately
// are not, so lists can refuse duplicates and remove a handler they were given before.
#include <functional>
#include <memory>
#include <type_traits>

template <class... Args>
class EventHandler {
public:
    EventHandler() = default;
    EventHandler(std::nullptr_t) {}
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, EventHandler> && std::is_invocable_v<F&, Args...>>>
    EventHandler(F fn) {
        std::function<void(Args...)> f(std::move(fn));
        if (f) fn_ = std::make_shared<const std::function<void(Args...)>>(std::move(f));
    }

    void operator()(Args... args) const {
        if (fn_) (*fn_)(args...);
    }
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const EventHandler& other) const { return fn_ == other.fn_; }

private:
    std::shared_ptr<const std::function<void(Args...)>> fn_;
};

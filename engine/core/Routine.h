#pragma once
// Routines: timed sequences written as C++20 coroutines. A routine is a member function that
// returns Routine and takes its parameters by value (no coroutine lambdas: they are fragile on
// our compiler), started from its component:
//
//     eng::Routine Drop(float delay) {
//         co_await eng::waitSeconds(delay);      // scaled time; frozen at time scale 0
//         co_await Raise(2);                     // another routine, run to its end
//         co_await eng::waitUntil([this] { return landed; });
//     }
//     RoutineHandle h = startRoutine(Drop(0.5f));
//
// Starting runs it at once up to its first wait. Waits end in frame step 5 (end-of-frame waits
// in step 9), never in the frame they began; a wait of d seconds ends on the first frame at which
// d has elapsed within 1 µs. The routine dies when its object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace eng {

struct RoutineRun;  // the runner's record of one started routine and the chain it awaits

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineRun* run = nullptr;
        std::coroutine_handle<> caller;  // the routine awaiting this one, if any
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    // Awaiting a routine runs it now and goes on once it has finished.
    struct Awaiter {
        Handle callee;
        bool await_ready() const noexcept { return !callee || callee.done(); }
        std::coroutine_handle<> await_suspend(Handle caller) noexcept;
        void await_resume() const noexcept {}
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

enum class WaitKind { Seconds, RealSeconds, Frame, EndOfFrame, Until };

// What a routine awaits. Made by the functions below.
struct Wait {
    WaitKind kind = WaitKind::Frame;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const { return kind == WaitKind::Until && (!until || until()); }
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

inline Wait waitSeconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
// Unscaled time: goes on at time scale 0 (pause screens, real-time countdowns).
inline Wait waitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline Wait waitFrame() { return {WaitKind::Frame, 0, {}}; }
// After late update and presentation, before destruction (step 9).
inline Wait waitEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Checked once a frame in step 5; a condition that already holds does not wait at all.
// g++ 12 destroys the temporaries of a co_await operand twice: give the condition only `this` or
// plain values to capture, never an owning pointer such as a shared_ptr.
inline Wait waitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace eng

#include "engine/core/Routine.h"

#include <cstdlib>
#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/RoutineRunner.h"

namespace eng {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

// A routine never started (or awaited) is simply dropped; one the runner holds is released first.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() const noexcept {
    // Game logic does not throw; a throwing routine is a bug to see at once, not to swallow.
    spdlog::critical("a routine let an exception escape");
    std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& p = finished.promise();
    if (p.caller) {
        // The awaiting routine goes on in the same breath, unless someone stopped the chain.
        if (p.run && p.run->stopped) return std::noop_coroutine();
        return p.caller;
    }
    if (p.run) p.run->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle caller) noexcept {
    RoutineRun* run = caller.promise().run;
    callee.promise().run = run;
    callee.promise().caller = caller;
    if (run && run->stopped) return std::noop_coroutine();
    return callee;
}

void Wait::await_suspend(Routine::Handle waiting) {
    RoutineRun* run = waiting.promise().run;
    if (!run || !run->runner) return;  // not started through a runner: stays suspended until dropped
    run->runner->beginWait(*run, waiting, std::move(*this));
}

}  // namespace eng

/*
 * Settles promises and passes the outcome down a chain. Resolve and Reject store status and
 * values; statusStep then runs the matching callback and hands both to thenPromise through
 * startAfter, which either runs the follower's own handler or settles it the same way. Then also
 * calls statusStep, so a follower added after settling starts at once. All and Any build a result
 * promise that a frame timer settles by polling the chains.
 */
#include "game/services/util/Promise.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Engine.h"

Promise::Ptr Promise::Create(Handler handler) {
    auto p = std::make_shared<Promise>();
    p->handler = std::move(handler);
    p->begin();
    return p;
}

void Promise::begin() {
    if (status != Status::None || !handler) return;
    // Set before the handler runs, because a handler may settle the promise before it returns.
    status = Status::Pending;
    // The two settle functions own the promise, so it lives as long as the handler's work keeps
    // one of them.
    auto self = shared_from_this();
    handler([self](Values v) { self->Resolve(std::move(v)); }, [self](Values v) { self->Reject(std::move(v)); });
}

void Promise::Resolve(Values values) {
    status = Status::Resolved;
    paras = std::move(values);
    statusStep();
}

void Promise::Reject(Values values) {
    status = Status::Rejected;
    paras = std::move(values);
    statusStep();
}

void Promise::statusStep() {
    if (status != Status::Resolved && status != Status::Rejected) return;
    // Called once and forgotten, before the chain goes on.
    Callback act = std::move(status == Status::Resolved ? actResolve : actReject);
    actResolve = nullptr;
    actReject = nullptr;
    if (act) act(paras);
    if (thenPromise) thenPromise->startAfter(status, paras);
}

void Promise::startAfter(Status settled, const Values& values) {
    // A follower with a handler not yet started runs it whatever the outcome before it; one made
    // from callbacks takes over status and values, so a rejection travels on to later reject
    // callbacks.
    if (handler && status == Status::None) {
        begin();
        return;
    }
    status = settled;
    paras = values;
    statusStep();
}

Promise::Ptr Promise::Then(Callback resolve, Callback reject) {
    auto next = std::make_shared<Promise>();
    next->actResolve = std::move(resolve);
    next->actReject = std::move(reject);
    thenPromise = next;
    statusStep();
    return next;
}

Promise::Ptr Promise::Then(Handler h) {
    auto next = std::make_shared<Promise>();
    next->handler = std::move(h);
    thenPromise = next;
    statusStep();
    return next;
}

bool Promise::isResolvedRecursive() const {
    for (const Promise* p = this; p; p = p->thenPromise.get())
        if (p->status != Status::Resolved) return false;
    return true;
}

bool Promise::isRejectedRecursive() const {
    for (const Promise* p = this; p; p = p->thenPromise.get())
        if (p->status == Status::Rejected) return true;
    return false;
}

Promise::Ptr Promise::All(std::vector<Ptr> promises) {
    std::erase(promises, nullptr);
    // An empty list gives 0, which the first check already meets, so the result resolves.
    const int count = static_cast<int>(promises.size());
    return watch(std::move(promises), count);
}

Promise::Ptr Promise::Any(int count, std::vector<Ptr> promises) {
    std::erase(promises, nullptr);
    if (promises.empty()) return nullptr;
    // Read the size before the list is moved into the call: the order of arguments is the compiler's.
    const int needed = std::clamp(count, 1, static_cast<int>(promises.size()));
    return watch(std::move(promises), needed);
}

Promise::Ptr Promise::watch(std::vector<Ptr> promises, int count) {
    auto result = std::make_shared<Promise>();
    result->status = Status::Pending;
    // True once the watched list has decided the result.
    auto check = [result, promises, count]() {
        int resolved = 0, rejected = 0;
        for (const Ptr& p : promises) {
            if (p->isResolvedRecursive()) ++resolved;
            else if (p->isRejectedRecursive()) ++rejected;
        }
        const int total = static_cast<int>(promises.size());
        if (resolved >= count) {
            result->Resolve();
            return true;
        }
        // With 3 chains and a count of 2, the second rejection leaves at most 1 to resolve, and 2
        // > 3 - 2 rejects. For All, count equals total, so one rejection is enough.
        if (rejected > total - count) {
            result->Reject();
            return true;
        }
        return false;
    };
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        spdlog::error("Promise: no engine to watch the promises on");
        check();
        return result;
    }
    // Checked once a frame, from the next frame on.
    auto timer = std::make_shared<eng::TimerHandle>();
    eng::Scheduler* scheduler = &engine->scheduler();
    *timer = scheduler->addTimer(0, 0, true, [check, timer, scheduler]() {
        // The handle is shared because the lambda is built before addTimer returns it.
        if (check()) scheduler->removeTimer(*timer);
    });
    return result;
}

/*
 * Keeps delayed calls, timers and delayed destroys in one list of entries, each due at a time on
 * the scaled or unscaled clock. Scheduling appends an entry; cancelling only marks it removed.
 * fireDue queues the due entries, runs each by its kind, then erases the marked ones. Callbacks
 * may add or cancel entries while it runs, so a pointer into the list holds only until a callback
 * starts.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <map>
#include <queue>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

double Scheduler::now(bool unscaled) const { return unscaled ? time_.unscaledTime : time_.time; }

void Scheduler::callLater(Component& target, const std::string& operation, double seconds) {
    if (!finiteSeconds(seconds, "a delayed call of " + operation)) return;
    Entry e;
    e.id = nextId_++;
    // A negative delay counts as zero: the call is due at once but still waits for fireDue.
    e.due = now(false) + std::max(0.0, seconds);
    e.target = &target;
    e.hasOwner = true;
    e.operation = operation;
    entries_.push_back(std::move(e));
}

void Scheduler::cancelCalls(const Component& target, const std::string& operation) {
    // Marking instead of erasing leaves the list intact when an operation cancels calls during
    // fireDue; find then skips the entry.
    for (auto& e : entries_)
        if (e.hasOwner && e.target.get() == &target && e.operation == operation) e.removed = true;
}

void Scheduler::cancelAllCalls(const Component& target) {
    for (auto& e : entries_)
        if (e.hasOwner && e.target.get() == &target) e.removed = true;
}

bool Scheduler::isCallPending(const Component& target, const std::string& operation) const {
    for (const auto& e : entries_)
        if (!e.removed && e.hasOwner && e.target.get() == &target && e.operation == operation) return true;
    return false;
}

TimerHandle Scheduler::addTimer(double seconds, int loops, bool unscaled, std::function<void()> fn) {
    // A refused duration gives the empty handle, whose id 0 matches no entry because ids start at
    // 1.
    if (!finiteSeconds(seconds, "a timer")) return {};
    Entry e;
    e.id = nextId_++;
    e.due = now(unscaled) + std::max(0.0, seconds);
    e.interval = std::max(0.0, seconds);
    e.loopsLeft = loops;
    e.unscaled = unscaled;
    e.fn = std::move(fn);
    const TimerHandle h{e.id};
    entries_.push_back(std::move(e));
    return h;
}

void Scheduler::removeTimer(TimerHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle.id) e.removed = true;
}

bool Scheduler::hasTimer(TimerHandle handle) const {
    for (const auto& e : entries_)
        if (e.id == handle.id && !e.removed) return true;
    return false;
}

void Scheduler::destroyLater(SceneObject& object, double seconds) {
    if (!finiteSeconds(seconds, "destroying " + object.name())) return;
    Entry e;
    e.id = nextId_++;
    e.due = now(false) + std::max(0.0, seconds);
    e.doomed = &object;
    entries_.push_back(std::move(e));
}

Scheduler::Entry* Scheduler::find(uint64_t id) {
    // Looked up by id each time: firing may grow the vector or remove entries.
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries_.end() || it->removed ? nullptr : &*it;
}

void Scheduler::fireDue() {
    const uint64_t lastId = nextId_;  // entries added while firing wait for the next frame
    // Due order, then creation order; a timer faster than the frame goes back in for each interval
    // that fits, so it fires as often as its interval says.
    using Due = std::pair<double, uint64_t>;
    // std::greater puts the smallest pair on top: of two entries due at 2.0 with ids 7 and 9, 7
    // runs first.
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue;
    for (const Entry& e : entries_)
        if (!e.removed && e.id < lastId && now(e.unscaled) >= e.due - Time::kEpsilon) queue.push({e.due, e.id});
    std::map<uint64_t, int> firings;
    while (!queue.empty()) {
        const uint64_t id = queue.top().second;
        queue.pop();
        Entry* e = find(id);
        if (!e) continue;
        if (e->hasOwner) {
            // Marked before the call, so isCallPending is already false inside the operation,
            // which may schedule itself again. Target and name are copied because a new entry can
            // move the vector and leave e dangling.
            e->removed = true;
            Ref<Component> target = e->target;
            const std::string op = e->operation;
            if (Component* c = target.get()) c->callOperation(op);
        } else if (e->doomed.get() || !e->fn) {
            // When the object is already gone, doomed reads null and fn is empty, so the entry is
            // dropped without a destroy.
            e->removed = true;
            if (SceneObject* o = e->doomed.get()) o->engine().destroy(*o);
        } else {
            // With loops = 3 the count goes 2, 1, 0 and the third firing removes the timer; a
            // count of 0 or less is never touched. The next due time builds on the old one, not on
            // the current time, so late frames cause no drift.
            if (e->loopsLeft > 0 && --e->loopsLeft == 0) e->removed = true;
            else e->due += e->interval;
            std::function<void()> fn = e->fn;  // the callback may remove its own timer
            fn();
            e = find(id);
            if (!e) continue;
            const double t = now(e->unscaled);
            if (e->interval <= 0) {
                e->due = t;  // a zero-interval timer fires once a frame
            } else if (t >= e->due - Time::kEpsilon) {
                // A 0.01 s timer started at 0 and first seen at 0.035 fires for 0.01, 0.02 and
                // 0.03, then stays due at 0.04.
                if (++firings[id] < kMaxTimerFiringsPerFrame) {
                    queue.push({e->due, id});
                } else {
                    if (!e->warnedBehind)
                        spdlog::warn("a timer of {} s fell behind; it fires at most {} times a frame", e->interval,
                                     kMaxTimerFiringsPerFrame);
                    e->warnedBehind = true;
                    // Restarting from the current time drops the backlog, which would otherwise
                    // carry into the next frame.
                    e->due = t + e->interval;
                }
            }
        }
    }
    // Erased only now that no entry is in use. Calls whose component is gone leave too, even if
    // not yet due.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed || (e.hasOwner && !e.target.get()); }),
                   entries_.end());
}

void Scheduler::clearForSceneLoad() {
    // Timers and delayed destroys have no owner and stay scheduled.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.hasOwner && !e.target.get(); }),
                   entries_.end());
}

}  // namespace eng

#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

double Scheduler::now(bool unscaled) const { return unscaled ? time_.unscaledTime : time_.time; }

void Scheduler::callLater(Component& target, const std::string& operation, double seconds) {
    Entry e;
    e.id = nextId_++;
    e.due = now(false) + std::max(0.0, seconds);
    e.target = &target;
    e.hasOwner = true;
    e.operation = operation;
    entries_.push_back(std::move(e));
}

void Scheduler::cancelCalls(const Component& target, const std::string& operation) {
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
    Entry e;
    e.id = nextId_++;
    e.due = now(false) + std::max(0.0, seconds);
    e.doomed = &object;
    entries_.push_back(std::move(e));
}

void Scheduler::fireDue() {
    const uint64_t lastId = nextId_;  // entries added while firing wait for the next frame
    std::vector<size_t> due;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.removed || e.id >= lastId) continue;
        if (now(e.unscaled) >= e.due - Time::kEpsilon) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        return x.due != y.due ? x.due < y.due : x.id < y.id;
    });
    std::vector<uint64_t> ids;
    for (size_t i : due) ids.push_back(entries_[i].id);
    for (uint64_t id : ids) {
        // Look the entry up again: firing may have grown the vector or removed entries.
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || it->removed) continue;
        if (it->hasOwner) {
            it->removed = true;
            Ref<Component> target = it->target;
            const std::string op = it->operation;
            if (Component* c = target.get()) c->callOperation(op);
        } else if (it->doomed.get() || !it->fn) {
            it->removed = true;
            if (SceneObject* o = it->doomed.get()) o->engine().destroy(*o);
        } else {
            if (it->loopsLeft > 0 && --it->loopsLeft == 0) it->removed = true;
            else it->due += it->interval > 0 ? it->interval : 0;
            std::function<void()> fn = it->fn;  // the callback may remove its own timer
            fn();
            if (it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
                it != entries_.end() && !it->removed && it->interval <= 0) {
                it->due = now(it->unscaled);  // a zero-interval timer fires once a frame
            }
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) {
                                      return e.removed || (e.hasOwner && !e.target.get());
                                  }),
                   entries_.end());
}

void Scheduler::clearForSceneLoad() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.hasOwner && !e.target.get(); }),
                   entries_.end());
}

}  // namespace eng

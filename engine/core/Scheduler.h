#pragma once
// Delayed calls of operations by name and game timers (the event-queue pattern): entries wait
// on scaled or unscaled time and fire in step 5 of the frame, in due order, then creation order.
// A duration that is NaN or infinite is refused with a log line (nothing is scheduled).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Component;
class SceneObject;
struct Time;

struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

class Scheduler {
public:
    static constexpr int kMaxTimerFiringsPerFrame = 1000;

    explicit Scheduler(const Time& time) : time_(time) {}

    void callLater(Component& target, const std::string& operation, double seconds);
    void cancelCalls(const Component& target, const std::string& operation);
    void cancelAllCalls(const Component& target);
    bool isCallPending(const Component& target, const std::string& operation) const;

    // Fires fn every `seconds`; `loops` times in all, or for ever when loops <= 0. A timer faster than
    // the frame fires once for each interval that has passed (up to kMaxTimerFiringsPerFrame a frame,
    // the rest dropped with a log line); an interval of 0 fires once a frame. Empty when refused.
    TimerHandle addTimer(double seconds, int loops, bool unscaled, std::function<void()> fn);
    void removeTimer(TimerHandle handle);
    bool hasTimer(TimerHandle handle) const;

    void destroyLater(SceneObject& object, double seconds);

    // Step 5 of the frame. Entries added while firing wait for the next frame.
    void fireDue();
    void clearForSceneLoad();  // drops what belonged to objects that did not survive

private:
    struct Entry {
        uint64_t id = 0;
        double due = 0;
        double interval = 0;
        int loopsLeft = 1;  // <= 0: for ever
        bool unscaled = false;
        Ref<Component> target;  // delayed call
        std::string operation;
        Ref<SceneObject> doomed;  // delayed destroy
        bool hasOwner = false;
        std::function<void()> fn;  // timer
        bool removed = false;
        bool warnedBehind = false;
    };
    double now(bool unscaled) const;
    Entry* find(uint64_t id);
    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    bool firing_ = false;
};

}  // namespace eng

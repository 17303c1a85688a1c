/*
 * Drives the started routines through a list of heap-allocated records. start() takes over the
 * coroutine and runs it to its first wait, beginWait() notes what it waits for and since when, and
 * the two passes resume the records that due() lets through. Stopping only sets a flag; sweep()
 * later removes stopped and finished records and destroys their frames. That delay is what lets a
 * routine stop itself or others, or start new ones, while it is running.
 */
#include "engine/core/RoutineRunner.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

RoutineRunner::~RoutineRunner() {
    for (auto& run : runs_) run->stopped = true;
    sweep();
}

RoutineHandle RoutineRunner::start(Component& owner, Routine routine) {
    if (owner.isDestroyed() || !owner.object().activeInHierarchy()) {
        spdlog::warn("a routine of {} on \"{}\" was not started: the object is inactive", owner.typeName(),
                     owner.object().name());
        return {};
    }
    if (!routine.handle_) return {};
    auto run = std::make_unique<RoutineRun>();
    run->id = nextId_++;
    run->owner = &owner;
    run->ownerObject = owner.object().handle();
    run->root = routine.release();
    run->root.promise().run = run.get();
    run->waiting = run->root;
    run->runner = this;
    // The record stays at its address when runs_ grows, so this reference outlives the move below.
    // The handle is built before resume(), because a routine that finishes at once may have its
    // record swept there.
    RoutineRun& ref = *run;
    runs_.push_back(std::move(run));
    const RoutineHandle handle{ref.id};
    resume(ref);  // synchronously up to its first wait
    return handle;
}

void RoutineRunner::beginWait(RoutineRun& run, std::coroutine_handle<> waiting, Wait wait) {
    const Time& t = engine().time();
    // Only the innermost routine suspends on a wait, so one wait per record is enough for a whole
    // chain.
    run.waiting = waiting;
    run.waitStart = wait.kind == WaitKind::RealSeconds ? t.unscaledTime : t.time;
    run.waitFrame = t.frameCount;
    run.waitBegunAtEndOfFrame = inEndOfFrame_;
    // A wait that could never end ends on the next frame instead, as a wait of 0 does.
    if ((wait.kind == WaitKind::Seconds || wait.kind == WaitKind::RealSeconds) && !finiteSeconds(wait.seconds, "a wait"))
        wait.seconds = 0;
    run.wait = std::move(wait);
}

void RoutineRunner::stop(RoutineHandle handle, const Component* owner) {
    for (auto& run : runs_) {
        if (run->id != handle.id) continue;
        // Someone else's routine is left alone.
        if (owner && run->owner.get() != owner) return;
        run->stopped = true;
    }
    sweep();
}

void RoutineRunner::stopAll(const Component& owner) {
    stopWhere([](const RoutineRun& r, const void* key) { return r.owner.get() == key; }, &owner);
}

bool RoutineRunner::isRunning(RoutineHandle handle) const {
    for (const auto& run : runs_)
        if (run->id == handle.id) return !run->stopped && !run->finished;
    return false;
}

void RoutineRunner::setPaused(RoutineHandle handle, bool paused) {
    // The clock of a wait is not shifted: a 2 second wait paused for 5 seconds is over once
    // unpaused, and resumes in the next pass that handles its kind.
    for (auto& run : runs_)
        if (run->id == handle.id) run->paused = paused;
}

bool RoutineRunner::isPaused(RoutineHandle handle) const {
    for (const auto& run : runs_)
        if (run->id == handle.id) return run->paused;
    return false;
}

size_t RoutineRunner::runningCount() const {
    return static_cast<size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->stopped && !r->finished; }));
}

bool RoutineRunner::due(const RoutineRun& run, bool endOfFramePass) const {
    const Time& t = engine().time();
    const Wait& w = run.wait;
    if (endOfFramePass) {
        // One that began waiting inside this very pass waits for the next frame's.
        return w.kind == WaitKind::EndOfFrame && (run.waitFrame < t.frameCount || !run.waitBegunAtEndOfFrame);
    }
    // A wait begun in frame 10 is looked at from frame 11 on, even if its time is 0 or its
    // condition has come true meanwhile.
    if (w.kind == WaitKind::EndOfFrame || run.waitFrame >= t.frameCount) return false;
    switch (w.kind) {
        case WaitKind::Seconds: return Time::reached(t.time, run.waitStart, w.seconds);
        case WaitKind::RealSeconds: return Time::reached(t.unscaledTime, run.waitStart, w.seconds);
        case WaitKind::Until: return !w.until || w.until();
        case WaitKind::Frame:
        case WaitKind::EndOfFrame: return true;
    }
    return true;
}

void RoutineRunner::resumePass(bool endOfFramePass) {
    if (runs_.empty()) return;
    passing_ = true;
    inEndOfFrame_ = endOfFramePass;
    // Routines started during the pass begin waiting in it, so they are not due before the next frame.
    const size_t n = runs_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference holds through the pass: passing_ keeps sweep() from erasing records, so
        // the indices below n stay valid too, even when routines are started or stopped.
        RoutineRun& run = *runs_[i];
        if (run.stopped || run.finished) continue;
        const Component* owner = run.owner.get();
        // A routine whose owner is gone or inactive ends here even if nothing stopped it before.
        if (!owner || !owner->object().activeInHierarchy()) {
            run.stopped = true;
            continue;
        }
        // The pause is tested first, so a paused routine's condition is not called.
        if (!run.paused && due(run, endOfFramePass)) resume(run);
    }
    // Must be cleared before sweep(), which does nothing while it is set.
    passing_ = false;
    inEndOfFrame_ = false;
    sweep();
}

void RoutineRunner::resumeRoutines() { resumePass(false); }

void RoutineRunner::endOfFrame() { resumePass(true); }

void RoutineRunner::resume(RoutineRun& run) {
    // A count rather than a flag, since a running routine can start another, which nests a
    // resume() inside this one. Only the outermost return brings it to 0 and lets sweep() free
    // frames.
    ++depth_;
    // May run more than one routine: when the innermost finishes, its final awaiter passes control
    // to its caller, and so on up the chain until the next wait. `run` may be gone after the sweep
    // below.
    run.waiting.resume();
    --depth_;
    sweep();
}

void RoutineRunner::objectDeactivated(SceneObject& object) {
    // Matches by the object's handle, so the routines of every component on it stop together.
    const Handle h = object.handle();
    stopWhere([](const RoutineRun& r, const void* key) { return r.ownerObject == *static_cast<const Handle*>(key); }, &h);
}

void RoutineRunner::componentDestroyed(Component& component) { stopAll(component); }

void RoutineRunner::stopWhere(bool (*match)(const RoutineRun&, const void*), const void* key) {
    if (runs_.empty()) return;
    for (auto& run : runs_)
        if (match(*run, key)) run->stopped = true;
    sweep();
}

void RoutineRunner::sweep() {
    // Frames are freed only when no routine is on the call stack and no pass is walking the list.
    if (depth_ > 0 || passing_) return;
    // Frames are destroyed only after the list has been tidied, because that runs the destructors
    // of the routines' locals, and those may call back into the runner.
    std::vector<Routine::Handle> ended;
    std::erase_if(runs_, [&ended](const std::unique_ptr<RoutineRun>& r) {
        if (!r->stopped && !r->finished) return false;
        ended.push_back(r->root);
        return true;
    });
    // Destroying a frame destroys the routines it awaits with it.
    for (Routine::Handle h : ended) h.destroy();
}

}  // namespace eng

namespace eng {

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().module<RoutineRunner>().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    // Passing `this` limits the stop to routines this component started.
    if (RoutineRunner* runner = engine().findModule<RoutineRunner>()) runner->stop(handle, this);
}

void Component::stopAllRoutines() {
    if (RoutineRunner* runner = engine().findModule<RoutineRunner>()) runner->stopAll(*this);
}

}  // namespace eng

/*
 * Takes tweens from start to finish: add() stamps and stores them, advanceTweens() begins each
 * after its delay and applies its eased progress, and end() handles both completion and kills. A
 * finished tween is only marked dead_, and the sweep after the loop in advanceTweens() removes it,
 * so callbacks can start or kill tweens in the middle of a pass. Handles keep an id rather than a
 * pointer, so they can still be asked about a tween that has been removed.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

Tween::Tween(SceneObject& target, std::string kind, double duration, TweenOptions options)
    : target_(&target), kind_(std::move(kind)), duration_(std::max(0.0, duration)), options_(std::move(options)) {
    // Like a wait, a tween that could never begin or end is refused such times: it runs as one of 0.
    if (!finiteSeconds(duration, "a tween's duration")) duration_ = 0;
    if (!finiteSeconds(options_.delay, "a tween's delay")) options_.delay = 0;
    options_.delay = std::max(0.0, options_.delay);
    if (options_.loops == 0) options_.loops = 1;
}

void Tween::guardWith(Component& component) {
    guard_ = &component;
    // Kept apart from guard_, because a null guard_ alone could mean either that none was set or
    // that the component was destroyed.
    guarded_ = true;
}

bool Tween::alive() const { return target_.get() && (!guarded_ || guard_.get()); }

bool TweenHandle::isActive() const {
    const TweenRunner* runner = engine_ ? engine_->findModule<TweenRunner>() : nullptr;
    return runner && runner->isActive(id_);
}

void TweenHandle::kill(bool complete) const {
    if (TweenRunner* runner = engine_ ? engine_->findModule<TweenRunner>() : nullptr) runner->kill(id_, complete);
}

double TweenRunner::now(bool unscaled) const { return unscaled ? engine().time().unscaledTime : engine().time().time; }

TweenHandle TweenRunner::add(std::unique_ptr<Tween> tween) {
    Tween& t = *tween;
    t.id_ = nextId_++;
    // Taken from the tween's own clock, scaled or real; advance() has to read the same one for the
    // elapsed time to mean anything.
    t.createdAt_ = now(t.options_.unscaled);
    if (isRecording(engine())) {
        const TweenOptions& o = t.options_;
        Json args = Json::object();
        args["kind"] = t.kind_;
        // Runs before begin(), so describe() can report only what the tween was made with, not its
        // start value.
        t.describe(args);
        args["duration"] = t.duration_;
        args["ease"] = easeName(o.ease.value_or(t.defaultEase()));
        if (o.delay > 0) args["delay"] = o.delay;
        if (o.loops != 1) args["loops"] = o.loops;
        if (o.loopMode == LoopMode::Yoyo) args["yoyo"] = true;
        if (o.relative) args["relative"] = true;
        if (o.unscaled) args["unscaled"] = true;
        record(engine(), "tween.start", t.target_->name(), std::move(args));
    }
    tweens_.push_back(std::move(tween));
    return TweenHandle(&engine(), t.id_);
}

Tween* TweenRunner::find(uint64_t id) const {
    for (const auto& t : tweens_)
        if (t->id_ == id) return t.get();
    return nullptr;
}

bool TweenRunner::isActive(uint64_t id) const {
    const Tween* t = find(id);
    // A killed tween stays in the list until the next sweep, so finding it isn't enough.
    return t && !t->dead_ && t->alive();
}

void TweenRunner::kill(uint64_t id, bool complete) {
    if (Tween* t = find(id)) end(*t, complete, "tween.kill");
}

int TweenRunner::killTarget(const SceneObject& target, bool complete) {
    int n = 0;
    // Callbacks may start new tweens on the target; those live.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // This reference survives a callback that grows the vector, because the vector holds
        // pointers and the Tween itself doesn't move. An iterator would not survive.
        Tween& t = *tweens_[i];
        if (t.dead_ || t.target_.get() != &target) continue;
        end(t, complete, "tween.kill");
        ++n;
    }
    return n;
}

int TweenRunner::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead_ && t->alive(); }));
}

int TweenRunner::activeCount(const SceneObject& target) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&target](const auto& t) {
        return !t->dead_ && t->alive() && t->target_.get() == &target;
    }));
}

void TweenRunner::advanceTweens() {
    if (tweens_.empty()) return;
    // Tweens made during the pass (by callbacks) first move in the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *tweens_[i];
        if (t.dead_) continue;
        if (!t.alive()) {
            t.dead_ = true;  // its target is gone: no value, no callback, no record
            continue;
        }
        advance(t);
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead_; });
}

void TweenRunner::advance(Tween& t) {
    const TweenOptions& o = t.options_;
    const double elapsed = now(o.unscaled) - t.createdAt_;
    if (!t.begun_) {
        if (!Time::reached(elapsed, 0, o.delay)) return;
        t.begun_ = true;
        t.begin();
    }
    const double local = elapsed - o.delay;
    const double d = t.duration_;
    // Testing d first keeps the divisions below from dividing by 0, and makes a tween of zero
    // length complete at once even when it loops for ever. Negative loops never complete by time.
    if (d <= 0 || (o.loops > 0 && Time::reached(local, 0, d * o.loops))) {
        end(t, true, "tween.complete");
        return;
    }
    // With d = 0.5 and local = 0.8, loop is 1 and p is 0.6, or 0.4 for a yoyo. A time just short
    // of a boundary already counts as the next loop; p then comes out slightly negative and the
    // clamp makes it 0.
    const double loop = std::floor((local + Time::kEpsilon) / d);
    double p = std::clamp((local - loop * d) / d, 0.0, 1.0);
    if (o.loopMode == LoopMode::Yoyo && std::fmod(loop, 2.0) == 1.0) p = 1 - p;
    t.apply(applyEase(o.ease.value_or(t.defaultEase()), static_cast<float>(p)));
    if (o.onUpdate && t.alive()) o.onUpdate();
}

void TweenRunner::end(Tween& t, bool complete, const char* event) {
    if (t.dead_) return;
    // Set before the callbacks run, so one that kills this same tween returns at the check above
    // instead of ending it twice.
    t.dead_ = true;
    if (!t.alive()) return;
    const TweenOptions& o = t.options_;
    if (complete) {
        // A tween completed during its delay has not read its start yet, and settle() may need it,
        // for a relative end or an even yoyo.
        if (!t.begun_) {
            t.begun_ = true;
            t.begin();
        }
        // A yoyo with an even number of loops ends where it started.
        t.settle(!(o.loopMode == LoopMode::Yoyo && o.loops > 0 && o.loops % 2 == 0));
        if (o.onUpdate && t.alive()) o.onUpdate();
    }
    // A setter or on-update that destroyed the target ends the tween there, like any destroyed target.
    if (!t.alive()) return;
    if (isRecording(engine())) {
        Json args = Json::object();
        args["kind"] = t.kind_;
        if (event != std::string_view("tween.complete")) args["completed"] = complete;
        record(engine(), event, t.target_->name(), std::move(args));
    }
    // Runs after the record is made, so whatever the callback records comes later. A kill without
    // completing calls neither callback.
    if (complete && o.onComplete) o.onComplete();
}

namespace tween {

TweenHandle start(std::unique_ptr<Tween> tween) {
    // Read before the tween is moved away. A null tween or a destroyed target gives an empty
    // handle, and the tween is discarded.
    SceneObject* target = tween ? tween->target() : nullptr;
    if (!target) return {};
    return target->engine().module<TweenRunner>().add(std::move(tween));
}

int kill(SceneObject& target, bool complete) {
    TweenRunner* runner = target.engine().findModule<TweenRunner>();
    return runner ? runner->killTarget(target, complete) : 0;
}

bool isTweening(const SceneObject& target) {
    const TweenRunner* runner = target.engine().findModule<TweenRunner>();
    return runner && runner->activeCount(target) > 0;
}

}  // namespace tween

}  // namespace eng

/*
 * Plays an animator controller's states as a clock that fires clip events; it draws nothing
 * itself. Game code sets triggers and parameters, and each update first lets those pick a state,
 * then moves the state's time on and calls the operations of the events it passes on the object's
 * own components. Every state change goes through enter(), whose counters tell the running update
 * that its state was replaced. Parameter changes, state changes and events are also written to the
 * engine's recorder.
 */
#include "engine/anim/Animator.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/present/RecordValues.h"
#include "engine/present/Recorder.h"

namespace eng {

namespace {
constexpr int kMaxLoopsPerFrame = 100;  // a tiny looping clip at a huge step cannot stall a frame

Json arg(const OpArg& a) {
    if (const int* i = std::get_if<int>(&a)) return *i;
    if (const float* f = std::get_if<float>(&a)) return recordValue(*f);
    if (const std::string* s = std::get_if<std::string>(&a)) return *s;
    if (const bool* b = std::get_if<bool>(&a)) return *b;
    return nullptr;
}
}  // namespace

// With the animator inactive, the state stays at -1, which update() skips, until onEnable() enters
// the default state.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    state_ = -1;
    if (controller_ && isActiveAndEnabled()) enter(controller_->defaultState, nullptr);
}

// Triggers are a set, so setting one twice before it is taken causes one transition. It stays set
// until a state takes it or resetTrigger() removes it.
void Animator::setTrigger(const std::string& name) {
    triggers_.insert(name);
    record(engine(), "anim.trigger", object().name(), {{"name", name}});
}

void Animator::resetTrigger(const std::string& name) {
    triggers_.erase(name);
    record(engine(), "anim.resetTrigger", object().name(), {{"name", name}});
}

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
    record(engine(), "anim.bool", object().name(), {{"name", name}, {"value", value}});
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::setInt(const std::string& name, int value) {
    ints_[name] = value;
    record(engine(), "anim.int", object().name(), {{"name", name}, {"value", value}});
}

int Animator::getInt(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::setFloat(const std::string& name, float value) {
    floats_[name] = value;
    record(engine(), "anim.float", object().name(), {{"name", name}, {"value", recordValue(value)}});
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::setSpeed(float speed) {
    speed_ = speed;
    record(engine(), "anim.speed", object().name(), {{"value", recordValue(speed)}});
}

// The request is recorded even when no state has that name; the current state then plays on and
// the result is false.
bool Animator::play(const std::string& state) {
    const int i = controller_ ? controller_->find(state) : -1;
    record(engine(), "anim.play", object().name(), {{"state", state}});
    if (i < 0) return false;
    enter(i, nullptr);
    return true;
}

const std::string& Animator::stateName() const {
    static const std::string none;
    return controller_ && state_ >= 0 ? controller_->states[static_cast<size_t>(state_)].name : none;
}

// Only the animator's own switch is recorded, not its object being shown or hidden.
void Animator::recordEnabled() {
    if (enabled() == recordedEnabled_) return;
    recordedEnabled_ = enabled();
    record(engine(), "anim.enabled", object().name(), {{"value", recordedEnabled_}});
}

// Enabling starts again from the default state, but triggers and parameters set earlier are kept.
void Animator::onEnable() {
    recordEnabled();
    if (controller_) enter(controller_->defaultState, nullptr);
}

void Animator::onDisable() { recordEnabled(); }

void Animator::enter(int state, const char* event) {
    state_ = state;
    time_ = 0;
    nextEvent_ = 0;
    // Counts entries rather than comparing states, so fireEvents() also notices when the same
    // state is entered again.
    ++entries_;
    enteredFrame_ = engine().time().frameCount;
    if (event) record(engine(), event, object().name(), {{"state", stateName()}});
}

double Animator::paramValue(const ParamCondition& c) const {
    switch (c.kind) {
        case ParamKind::Bool: return getBool(c.param) ? 1 : 0;
        case ParamKind::Int: return getInt(c.param);
        case ParamKind::Float: return getFloat(c.param);
    }
    return 0;
}

// Takes at most one transition, and list order is priority: the first state that qualifies wins.
// Needs a controller and a valid current state, which update() checks.
void Animator::takeTransition() {
    const auto& states = controller_->states;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (!s.trigger.empty()) {
            // A trigger whose state's condition fails is not used up; it can still fire in a later
            // frame.
            if (!isTriggerSet(s.trigger) || !conditionHolds(s)) continue;
            triggers_.erase(s.trigger);
            enter(static_cast<int>(i), "anim.state");  // a trigger restarts its state
            return;
        }
        // The current state is left out, or it would restart every frame while its condition held
        // and never get past time zero.
        if (s.when && static_cast<int>(i) != state_ && conditionHolds(s)) {
            enter(static_cast<int>(i), "anim.state");
            return;
        }
    }
    const AnimatorState& current = states[static_cast<size_t>(state_)];
    // A state entered by trigger is not dropped when its condition stops holding; it plays until
    // its clip ends or another state takes over.
    if (current.trigger.empty() && !conditionHolds(current) && state_ != controller_->defaultState)
        enter(controller_->defaultState, "anim.state");
}

void Animator::update() {
    if (!controller_ || state_ < 0) return;
    takeTransition();
    const Time& t = time();
    // Like waits and tweens, a state entered in this frame begins to play in the next.
    if (enteredFrame_ >= t.frameCount) return;
    advance((unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed_);
}

void Animator::advance(double seconds) {
    // A zero or negative speed therefore holds the clip still; it never plays backwards.
    if (seconds <= 0) return;
    time_ += seconds;
    for (int loops = 0; loops < kMaxLoopsPerFrame; ++loops) {
        const AnimationClip& clip = controller_->states[static_cast<size_t>(state_)].clip;
        if (!fireEvents(clip)) return;
        if (!Time::reached(time_, 0, clip.duration)) return;
        if (clip.loop) {
            // The overshoot is kept: a 1 s loop at 0.9 s given a 0.3 s step reaches 1.2 s, fires
            // the events up to its end, then goes on from 0.2 s and fires those up to there. If
            // the loop cap stops this early, the time left over stays in time_ for the next
            // update.
            time_ = std::max(0.0, time_ - clip.duration);
            nextEvent_ = 0;
            continue;
        }
        // A finished clip in the default state rests at its end, and its events do not fire again
        // because nextEvent_ is not reset.
        time_ = clip.duration;
        if (state_ != controller_->defaultState) enter(controller_->defaultState, "anim.state");
        return;
    }
}

// False when an event switched the animator off, hid its object or changed its state.
bool Animator::fireEvents(const AnimationClip& clip) {
    const uint64_t entry = entries_;
    while (nextEvent_ < clip.events.size() && Time::reached(time_, 0, clip.events[nextEvent_].time)) {
        // The index moves on before the operation runs, so a reset made by enter() during the call
        // is not overwritten. Events must be sorted by time, since the loop stops at the first one
        // not yet reached.
        const AnimationEvent& e = clip.events[nextEvent_++];
        if (isRecording(engine())) {
            Json args{{"state", stateName()}, {"operation", e.operation}};
            if (!std::holds_alternative<std::monostate>(e.arg)) args["arg"] = arg(e.arg);
            record(engine(), "anim.event", object().name(), std::move(args));
        }
        // Taken first: an operation may add or remove components of this object.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : object().components())
            if (!c->isDestroyed() && c->operations().has(e.operation)) receivers.emplace_back(c.get());
        bool taken = false;
        // Every receiver is called, even after one has taken the event; a component destroyed by
        // an earlier receiver is skipped.
        for (const Ref<Component>& r : receivers)
            if (Component* c = r.get()) taken |= c->callOperation(e.operation, e.arg);
        if (!taken)
            spdlog::warn("animation event {} of state \"{}\" on \"{}\" was taken by no component", e.operation, stateName(),
                         object().name());
        if (!isActiveAndEnabled() || entries_ != entry) return false;
    }
    return true;
}

}  // namespace eng

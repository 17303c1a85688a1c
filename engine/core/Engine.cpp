#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/store/Prefs.h"

namespace eng {

namespace {
thread_local Engine* g_current = nullptr;

// Creation numbers are unique, so no two components tie: order -1 created ninth runs before order
// 0 created second. The step lists are kept sorted by this, so a component's executionOrder() must
// not change while it is listed.
bool runsBefore(const Component* a, const Component* b) {
    const int oa = a->executionOrder(), ob = b->executionOrder();
    return oa != ob ? oa < ob : a->creationSequence() < b->creationSequence();
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      logicRng_(config.seed),
      presentationRng_(config.seed ^ 0x5eed5eed5eed5eedULL),
      // A fixed date moving with game time until the host sets the real calendar (the window does),
      // so headless runs and tests that never set one stay repeatable.
      clock_(std::make_unique<FakeClock>(ticks::fromCivil(2026, 1, 1, 9), &time_.unscaledTime)),
      scheduler_(time_) {
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    for (auto& o : objects_) o->doomed_ = true;
    anyDoomed_ = true;
    // Runs before the modules are cleared, because retiring objects and components calls module
    // hooks.
    destroyMarked();
    moduleOrder_.clear();
    modules_.clear();
    // A short-lived engine (a content check inside a run) hands `current` back.
    if (g_current == this) g_current = previous_;
}

Engine* Engine::current() { return g_current; }

void Engine::setTimeScale(double scale) {
    if (!std::isfinite(scale)) {
        spdlog::error("time scale {} refused; it stays {}", scale, time_.timeScale);
        return;
    }
    if (scale > Time::kMaxTimeScale) spdlog::warn("time scale {} clamped to {}", scale, Time::kMaxTimeScale);
    time_.timeScale = std::clamp(scale, 0.0, Time::kMaxTimeScale);
}

void Engine::setPrefs(Prefs* prefs) {
    prefs_ = prefs;
    if (prefs_) prefs_->finishStagedFiles();
}

void Engine::step() { frame(config_.frameSeconds); }

void Engine::stepSeconds(double realSeconds) {
    if (applicationPaused_) return;
    frame(std::isfinite(realSeconds) ? std::clamp(realSeconds, 0.0, config_.maxFrameSeconds) : 0.0);
}

void Engine::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    spdlog::info(paused ? "application paused" : "application resumed");
    if (paused && prefs_) prefs_->save();
}

void Engine::run(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void Engine::runFor(double gameSeconds) {
    if (!finiteSeconds(gameSeconds, "running the engine")) return;
    const double start = time_.time;
    // A frozen clock would never get there; give it the same number of frames instead.
    if (time_.timeScale <= 0) {
        // Adding 0.5 rounds to the nearest frame: 1 second at 0.02 a frame gives 50.5, cut to 50.
        // The clamp keeps the value within int for the cast and turns a negative duration into no
        // frames.
        run(static_cast<int>(std::clamp(gameSeconds / config_.frameSeconds + 0.5, 0.0, 2e9)));
        return;
    }
    while (!Time::reached(time_.time, start, gameSeconds)) step();
}

void Engine::runStep(std::vector<Component*>& list, void (Component::*step)(), bool Component::*uses) {
    bool dropped = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->running_) continue;
        (c->*step)();
        // Read after the call, since the base-class step is what clears the flag. A type without
        // the step is thus called once and then dropped, and so is an override that also calls the
        // base version.
        dropped |= !(c->*uses);
    }
    // Types without this step leave the list once, so idle steps cost nothing afterwards.
    if (dropped) std::erase_if(list, [uses](Component* c) { return !(c->*uses); });
}

void Engine::forEachModule(void (EngineModule::*hook)()) {
    for (size_t i = 0; i < moduleOrder_.size(); ++i) (moduleOrder_[i]->*hook)();
}

void Engine::frame(double unscaledDelta) {
    time_.frameCount += 1;
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.unscaledTime += unscaledDelta;
    time_.time += time_.deltaTime;

    const auto callbacksDone = [this] { forEachModule(&EngineModule::callbacksDone); };
    // 1
    if (scenes_.queued_) {
        applySceneLoad();
        callbacksDone();
    }
    // 2
    forEachModule(&EngineModule::deliverMessages);
    callbacksDone();
    // 3
    fixedAccumulator_ += time_.deltaTime;
    const double frameDelta = time_.deltaTime;
    int steps = 0;
    while (fixedAccumulator_ >= Time::kFixedStep - 1e-9 && steps < Time::kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedStep;
        time_.fixedTime += Time::kFixedStep;
        time_.inFixedStep = true;
        time_.deltaTime = Time::kFixedStep;
        runStep(fixedList_, &Component::fixedUpdate, &Component::usesFixed_);
        forEachModule(&EngineModule::physicsStep);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        ++steps;
    }
    // A frame owing more steps than the cap drops the rest, so one long frame cannot snowball.
    const bool dropping = steps == Time::kMaxFixedStepsPerFrame && fixedAccumulator_ >= Time::kFixedStep - 1e-9;
    if (dropping) {
        if (!droppingFixedSteps_)
            spdlog::warn("physics fell behind: {:.3f} s of fixed steps dropped (at most {} steps a frame)", fixedAccumulator_,
                         Time::kMaxFixedStepsPerFrame);
        fixedAccumulator_ = 0;
    }
    droppingFixedSteps_ = dropping;
    // 4
    forEachModule(&EngineModule::readInput);
    startQueued();
    callbacksDone();
    runStep(updateList_, &Component::update, &Component::usesUpdate_);
    callbacksDone();
    // 5
    scheduler_.fireDue();
    callbacksDone();
    forEachModule(&EngineModule::resumeRoutines);
    callbacksDone();
    // 6
    forEachModule(&EngineModule::advanceTweens);
    callbacksDone();
    // 7
    runStep(lateList_, &Component::lateUpdate, &Component::usesLate_);
    forEachModule(&EngineModule::lateUpdate);
    callbacksDone();
    // 8
    forEachModule(&EngineModule::present);
    // 9
    forEachModule(&EngineModule::endOfFrame);
    destroyMarked();
    callbacksDone();
    if (frameEndHook_) frameEndHook_();
}

void Engine::applySceneLoad() {
    const int index = *scenes_.queued_;
    // Cleared before any callback runs, so a load requested by one of them is not erased here.
    scenes_.queued_.reset();
    auto async = std::move(scenes_.queuedAsync_);
    const SceneManager::Entry* entry = scenes_.byIndex(index);
    if (!entry) return;

    forEachModule(&EngineModule::sceneUnloading);
    // What the old scene's onDestroy callbacks create dies with it too, unless it is kept across loads.
    for (bool more = true; more;) {
        more = false;
        for (auto& o : objects_) {
            // The root decides: a child under a persistent root stays even if its own flag is
            // unset.
            if (o->doomed_ || o->transform().root()->object().persistent_) continue;
            o->doomed_ = true;
            more = true;
        }
        anyDoomed_ = true;
        destroyMarked();
    }
    scheduler_.clearForSceneLoad();

    scenes_.active_ = index;
    scenes_.loads_ += 1;
    spdlog::debug("scene {} ({}) loading", index, entry->name);
    const SceneManager::Builder builder = entry->builder;  // the builder may register scenes
    try {
        build([&] { builder(*this); });
    } catch (const std::exception& e) {
        spdlog::error("scene {} ({}) could not be built: {}", index, entry->name, e.what());
        throw;
    }
    startQueued();
    if (async) {
        async->progress = 1;
        async->isDone = true;
    }
}

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = o.get();
    // Objects and components draw from one counter, which lets abandonBuild compare both with a
    // single number.
    raw->sequence_ = ++sequence_;
    raw->sceneIndex_ = scenes_.active_;
    objects_.push_back(std::move(o));
    if (parent) {
        raw->transform().setParent(&parent->transform(), false);
        if (parent->persistent_) raw->persistent_ = true;
        if (parent->doomed_) {  // goes with its parent
            raw->doomed_ = true;
            anyDoomed_ = true;
        }
    }
    return raw;
}

void Engine::endBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // A callback may open and end a build of its own. That inner endBuild goes over this whole
    // list, passes by what is already created and clears it, so the size must be read again on
    // each turn.
    for (size_t i = 0; i < awaitingCreate_.size(); ++i) {
        Component* c = awaitingCreate_[i];
        if (!c->destroyed_) awakenComponent(*c);
    }
    awaitingCreate_.clear();
}

void Engine::abandonBuild(uint64_t since) {
    if (buildDepth_ > 0) --buildDepth_;
    // Nothing made since `since` has been created yet (creation waits for the outermost build),
    // so it goes without a callback.
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        SceneObject& o = *objects_[i];
        if (o.retired_) continue;
        if (o.sequence_ > since) {
            destroyNow(o);
            continue;
        }
        for (auto& c : o.components_) {
            // With `since` at 40, object 41 was destroyed whole above, while object 12 stays and
            // loses only what was added to it during the build, such as component 43.
            if (c->sequence_ <= since || c->destroyed_) continue;
            retireComponent(*c);
            // It is already retired; the entry makes destroyMarked go through the component lists
            // and free it.
            pendingRemoval_.push_back(c.get());
            anyDoomed_ = true;
        }
    }
    // What was waiting on an enclosing build, or on this one from before it (an older object shown
    // during it), is created as usual once no build is open.
    if (buildDepth_ == 0) {
        // endBuild does nothing at depth 0, so the depth is raised to 1 for it to count back down.
        ++buildDepth_;
        endBuild();
    }
}

void Engine::register_(Component& c) {
    c.sequence_ = ++sequence_;
    ++componentSetVersion_;
    if (c.object_->retired_) {
        // Added to an object already destroyed (destroyNow, or from inside its own onDestroy):
        // it goes with it, never created, never started.
        retireComponent(c);
        return;
    }
    if (buildDepth_ > 0) {
        awaitingCreate_.push_back(&c);
        return;
    }
    // On an inactive object this returns at once, and objectActivityChanged tries again when the
    // object is shown.
    awakenComponent(c);
}

void Engine::awakenComponent(Component& c) {
    if (c.created_ || c.destroyed_ || !c.object_->activeInHierarchy()) return;
    // Set before onCreate, so that hiding and showing the object inside it cannot create the
    // component twice. The checks that follow are made afresh because onCreate may destroy,
    // disable or deactivate.
    c.created_ = true;
    c.onCreate();
    if (c.destroyed_) return;
    if (c.enabled_ && c.object_->activeInHierarchy()) enableComponent(c);
    if (!c.queued_ && !c.started_) {
        c.queued_ = true;
        fresh_.push_back(&c);
        startPending_ = true;
    }
}

void Engine::enableComponent(Component& c) {
    if (c.running_ || c.destroyed_ || !c.created_) return;
    // Set before onEnable, so a component that disables itself there still gets its onDisable.
    c.running_ = true;
    if (!c.started_) startPending_ = true;
    c.onEnable();
}

void Engine::disableComponent(Component& c) {
    if (!c.running_) return;
    c.running_ = false;
    c.onDisable();
}

void Engine::objectActivityChanged(SceneObject& o, bool nowActive) {
    auto& comps = o.components_;
    // Components added by the callbacks go through register_ themselves, so only those present at
    // the start are visited.
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (c.destroyed_) continue;
        if (nowActive) {
            if (!c.created_) {
                if (buildDepth_ > 0) {
                    if (std::find(awaitingCreate_.begin(), awaitingCreate_.end(), &c) == awaitingCreate_.end())
                        awaitingCreate_.push_back(&c);
                } else {
                    awakenComponent(c);
                }
            } else if (c.enabled_) {
                enableComponent(c);
            }
        } else {
            disableComponent(c);
        }
    }
    if (!nowActive)
        for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->objectDeactivated(o);
}

void Engine::startQueued() {
    // Components that wait for their first enable (pooled objects, say) are not looked at again
    // until one is enabled or a new one is queued.
    if (!startPending_) return;
    // Cleared before the start calls, so that one which creates or enables a component asks for
    // another pass.
    startPending_ = false;
    const size_t n = fresh_.size();
    std::vector<Component*> waiting;
    for (size_t i = 0; i < n; ++i) {
        Component* c = fresh_[i];
        if (c->destroyed_) continue;
        if (!c->running_) {
            waiting.push_back(c);  // starts once it is first enabled on an active object
            continue;
        }
        c->queued_ = false;
        c->started_ = true;
        c->start();
        if (c->destroyed_) continue;
        // It joins all three lists, and runStep drops it from those it has no step for. If start()
        // disabled it, it stays listed and is skipped until enabled again.
        for (auto* list : {&updateList_, &fixedList_, &lateList_})
            list->insert(std::upper_bound(list->begin(), list->end(), c, runsBefore), c);
    }
    // Components created by the start calls above wait for the next pass.
    waiting.insert(waiting.end(), fresh_.begin() + static_cast<std::ptrdiff_t>(n), fresh_.end());
    fresh_ = std::move(waiting);
}

// Marks the object and its current children and calls nothing back, so it can be used in the
// middle of a callback. A child attached later is caught by the parent check in destroyMarked.
void Engine::destroy(SceneObject& object) {
    ++componentSetVersion_;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->doomed_ = true;
        for (Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
    anyDoomed_ = true;
}

void Engine::destroy(SceneObject& object, double seconds) {
    if (seconds <= 0) {
        destroy(object);
        return;
    }
    scheduler_.destroyLater(object, seconds);
}

void Engine::destroyNow(SceneObject& object) {
    destroy(object);
    // Callbacks and references end now; the memory goes at the end of the frame,
    // so a caller still inside one of this object's callbacks stays safe.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The children are read after this call, so one attached by the parent's onDestroy goes
        // too.
        destroyTree(*o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
}

void Engine::destroyComponent(Component& component) {
    if (component.destroyed_) return;
    // The component keeps running until the next sweep. Asking twice adds it twice, and the sweep
    // passes by the second entry.
    pendingRemoval_.push_back(&component);
    anyDoomed_ = true;
}

void Engine::retireComponent(Component& c) {
    if (c.destroyed_) return;
    disableComponent(c);
    // Set after onDisable and before onDestroy, so a further request to remove it from inside
    // onDestroy is ignored. A component that was never created gets no onDestroy, but the modules
    // still hear of it.
    c.destroyed_ = true;
    ++componentSetVersion_;
    if (c.created_) c.onDestroy();
    for (size_t m = 0; m < moduleOrder_.size(); ++m) moduleOrder_[m]->componentDestroyed(c);
    c.retire();
}

void Engine::destroyTree(SceneObject& o) {
    if (o.retired_) return;
    // Set first, so that register_ retires at once whatever the callbacks add to this object.
    // Children are left to the caller.
    o.retired_ = true;
    auto& comps = o.components_;
    for (size_t i = 0; i < comps.size(); ++i) retireComponent(*comps[i]);
    for (size_t m = 0; m < moduleOrder_.size(); ++m) moduleOrder_[m]->objectDestroyed(o);
    o.retire();
}

void Engine::destroyMarked() {
    if (!anyDoomed_) return;
    // Callbacks first (they may look at each other), then the memory. Callbacks may remove more
    // components and doom more objects; the passes go on until one finds nothing new.
    for (bool more = true; more;) {
        more = false;
        anyDoomed_ = false;
        for (size_t i = 0; i < pendingRemoval_.size(); ++i) {  // grows while onDestroy runs
            Component* c = pendingRemoval_[i];
            if (c->destroyed_) continue;
            retireComponent(*c);
            more = true;
        }
        for (size_t i = 0; i < objects_.size(); ++i) {
            SceneObject& o = *objects_[i];
            if (o.retired_) continue;
            // Catches a child attached after its parent was marked. A grandchild listed before
            // that child is caught on the next pass, which the child's own destruction brings
            // about.
            if (!o.doomed_ && o.parentObject() && o.parentObject()->doomed_) o.doomed_ = true;
            if (!o.doomed_) continue;
            destroyTree(o);
            more = true;
        }
    }
    anyDoomed_ = false;
    auto gone = [](Component* c) { return c->destroyed_; };
    // These lists point at components that are about to be freed, so they are purged first.
    std::erase_if(updateList_, gone);
    std::erase_if(fixedList_, gone);
    std::erase_if(lateList_, gone);
    std::erase_if(fresh_, gone);
    std::erase_if(awaitingCreate_, gone);
    for (auto& o : objects_) {
        if (o->retired_) {
            // A living parent must not keep a freed child in its list. When the parent is retired
            // as well, both go together and no detaching is needed.
            if (Transform* p = o->transform().parent(); p && !p->object().retired_) o->transform().setParent(nullptr, false);
        } else if (!pendingRemoval_.empty()) {
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
    }
    pendingRemoval_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->retired_; });
}

// An object is no longer found once it is marked, though its memory lasts until the sweep. Among
// equal names the earliest created wins.
SceneObject* Engine::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->doomed_ && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* Engine::findIncludingInactive(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->doomed_ && o->name() == name) return o.get();
    return nullptr;
}

// Includes disabled and inactive components, in creation order whatever their executionOrder().
std::vector<Component*> Engine::allComponents() const {
    std::vector<Component*> out;
    for (auto& o : objects_) {
        if (o->doomed_) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_) out.push_back(c.get());
    }
    std::sort(out.begin(), out.end(),
              [](const Component* a, const Component* b) { return a->creationSequence() < b->creationSequence(); });
    return out;
}

}  // namespace eng

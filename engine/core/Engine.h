#pragma once
// The frame loop (game-loop pattern). Each step() is one frame:
//   1 apply a queued scene load (build all, create all, then start all)
//   2 deliver SDK messages and finished HTTP requests        (modules)
//   3 fixed steps owed by scaled time: fixed update, then physics (modules)
//   4 read input (modules); start what was created since; update
//   5 delayed calls and game timers; routines               (modules)
//   6 tweens                                                  (modules)
//   7 late update; camera rig                                 (modules)
//   8 present                                                 (modules)
//   9 end-of-frame waits (modules); destroy what was marked
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/store/Files.h"

namespace eng {

class Prefs;
class Content;

struct EngineConfig {
    bool headless = true;
    double frameSeconds = 1.0 / 60.0;  // headless frame length
    double maxFrameSeconds = 0.1;      // cap of a real frame in the window
    uint64_t seed = 1;
    // The one developer setting: debug paths (shortcut keys, test panels, test switches, data
    // resets) act only with it on. Off for players; the scenario runner can turn it on.
    bool developer = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread, for the game's single instances that need one.
    static Engine* current();

    const EngineConfig& config() const { return config_; }
    bool developer() const { return config_.developer; }
    void setDeveloper(bool on) { config_.developer = on; }
    void step();                           // one frame of config().frameSeconds (headless)
    void stepSeconds(double realSeconds);  // one frame of a measured length (window), capped; none while paused
    void run(int frames);
    // Called once at the very end of each frame, after destruction (a recording's per-frame digest).
    void setFrameEndHook(std::function<void()> hook) { frameEndHook_ = std::move(hook); }
    void runFor(double gameSeconds);  // frames until scaled time has advanced this much
    // The game asked to end (the application's quit): whatever drives the frames stops after this one.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The application pause (the window minimised or out of focus): the window's frames stop, so
    // nothing moves, counts down or plays on unattended; going into it saves the preferences store.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    const Time& time() const { return time_; }
    // Before the first frame: the clocks, the frame count and the fixed steps owed go on from these
    // (a recording that starts in the middle of a session).
    void resumeTime(const Time& time, double fixedOwed) {
        time_ = time;
        fixedAccumulator_ = fixedOwed;
    }
    double fixedStepsOwed() const { return fixedAccumulator_; }
    // Clamped to 0 .. Time::kMaxTimeScale; NaN and infinity are refused (logged, the scale unchanged).
    void setTimeScale(double scale);
    double timeScale() const { return time_.timeScale; }
    int targetFrameRate = 60;

    Rng& logicRng() { return logicRng_; }
    Rng& presentationRng() { return presentationRng_; }

    WallClock& clock() { return *clock_; }
    void setClock(std::unique_ptr<WallClock> clock) { clock_ = std::move(clock); }

    // Objects. Creating during a build (scene load or template) defers onCreate until the build ends.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    void destroy(SceneObject& object);                  // at the end of this frame
    void destroy(SceneObject& object, double seconds);  // after scaled seconds
    void destroyNow(SceneObject& object);
    void destroyComponent(Component& component);     // at the end of this frame
    SceneObject* find(std::string_view name) const;  // first active object of that name
    SceneObject* findIncludingInactive(std::string_view name) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->doomed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->doomed_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* t : o->getComponents<T>()) out.push_back(t);
        }
        return out;
    }
    // Every live component in creation order (the scenario runner's view).
    std::vector<Component*> allComponents() const;
    // Moves whenever that set may have changed (a component added or destroyed, an object marked for
    // destruction), so a lookup into it can be kept until then.
    uint64_t componentSetVersion() const { return componentSetVersion_; }
    // False when no object is marked for destruction (true may also mean one was, and is gone).
    bool anyMarkedForDestruction() const { return anyDoomed_; }

    // A build groups object creation: onCreate/onEnable run for all of it when the outermost build ends.
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    // Runs fn inside a build. When fn throws, what it made is discarded before any of its callbacks ran
    // (its objects destroyed, its components removed), the engine leaves build mode, and the exception
    // goes on to the caller.
    template <class F>
    decltype(auto) build(F&& fn) {
        const uint64_t since = sequence_;
        beginBuild();
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                endBuild();
            } else {
                decltype(auto) made = fn();
                endBuild();
                return made;
            }
        } catch (...) {
            abandonBuild(since);
            throw;
        }
    }

    SceneManager& scenes() { return scenes_; }
    Templates& templates() { return templates_; }
    Scheduler& scheduler() { return scheduler_; }

    template <class M>
    M& module() {
        auto it = modules_.find(typeid(M));
        if (it != modules_.end()) return static_cast<M&>(*it->second);
        auto m = std::make_unique<M>(*this);
        M& ref = *m;
        moduleOrder_.push_back(m.get());
        modules_.emplace(typeid(M), std::move(m));
        return ref;
    }
    template <class M>
    M* findModule() const {
        auto it = modules_.find(typeid(M));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second.get());
    }

    // The preferences store, the content and the folders, once the app or a test has set them.
    // The engine does not own them. Taking the store finishes the saves a kill kept from their
    // files after their transaction committed (Prefs::finishStagedFiles), before anything reads them.
    Prefs* prefs() const { return prefs_; }
    void setPrefs(Prefs* prefs);
    Content* content() const { return content_; }
    void setContent(Content* content) { content_ = content; }
    const Folders& folders() const { return folders_; }
    void setFolders(Folders folders) { folders_ = std::move(folders); }

private:
    friend class SceneObject;
    friend class Component;
    void frame(double unscaledDelta);
    void applySceneLoad();
    void register_(Component& c);
    void awaken(SceneObject& o);
    void awakenComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void objectActivityChanged(SceneObject& o, bool nowActive);
    void startQueued();
    void mergeNewComponents();
    void destroyMarked();
    void destroyTree(SceneObject& o);
    void retireComponent(Component& c);
    void abandonBuild(uint64_t since);
    void forEachModule(void (EngineModule::*hook)());
    void runStep(std::vector<Component*>& list, void (Component::*step)(), bool Component::*uses);

    EngineConfig config_;
    Time time_;
    Rng logicRng_;
    Rng presentationRng_;
    std::unique_ptr<WallClock> clock_;
    double fixedAccumulator_ = 0;
    bool applicationPaused_ = false;
    bool droppingFixedSteps_ = false;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Started components, by (order, creation), one list per step they take part in.
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> fresh_;  // created since the last start pass
    bool startPending_ = false;      // fresh_ holds one that may start
    std::vector<Component*> awaitingCreate_;
    std::vector<Component*> pendingRemoval_;
    uint64_t sequence_ = 0;
    uint64_t componentSetVersion_ = 0;
    int buildDepth_ = 0;
    bool anyDoomed_ = false;
    bool quitRequested_ = false;

    SceneManager scenes_;
    Templates templates_;
    Scheduler scheduler_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleOrder_;
    Prefs* prefs_ = nullptr;
    Content* content_ = nullptr;
    Engine* previous_ = nullptr;
    Folders folders_;
    std::function<void()> frameEndHook_;
};

// The developer setting of the engine running on this thread; off when there is none.
inline bool developerMode() {
    const Engine* e = Engine::current();
    return e && e->developer();
}

}  // namespace eng

#pragma once
// Runs the started routines: resumes those whose wait is over in frame step 5, end-of-frame
// waits in step 9, and ends them with their object (deactivated or destroyed). Stopping is safe
// at any time, also from inside the routine itself: a stopped routine never resumes, and its
// frame is freed once no routine is running.
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

struct RoutineRun {
    uint64_t id = 0;
    Ref<Component> owner;
    Handle ownerObject;               // matched on deactivation
    Routine::Handle root;             // owns the chain of awaited routines
    std::coroutine_handle<> waiting;  // the innermost routine, suspended on `wait`
    Wait wait;
    double waitStart = 0;
    int64_t waitFrame = 0;
    bool waitBegunAtEndOfFrame = false;
    bool finished = false;
    bool stopped = false;
    bool paused = false;  // its wait may end meanwhile, but it resumes only once unpaused
    class RoutineRunner* runner = nullptr;
};

class RoutineRunner : public EngineModule {
public:
    explicit RoutineRunner(Engine& engine) : EngineModule(engine) {}
    ~RoutineRunner() override;

    // An empty handle when the owner's object is inactive or the owner is destroyed.
    RoutineHandle start(Component& owner, Routine routine);
    // Stops it if `owner` started it (any owner when null).
    void stop(RoutineHandle handle, const Component* owner = nullptr);
    void stopAll(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    size_t runningCount() const;
    // Holds a routine where it is (the routine above it too, when it awaits another one).
    void setPaused(RoutineHandle handle, bool paused);
    bool isPaused(RoutineHandle handle) const;

    // The wait a routine suspends on (called by Wait::await_suspend).
    void beginWait(RoutineRun& run, std::coroutine_handle<> waiting, Wait wait);

    void resumeRoutines() override;
    void endOfFrame() override;
    void objectDeactivated(SceneObject& object) override;
    void componentDestroyed(Component& component) override;

private:
    bool due(const RoutineRun& run, bool endOfFramePass) const;
    void resumePass(bool endOfFramePass);
    void resume(RoutineRun& run);
    void stopWhere(bool (*match)(const RoutineRun&, const void*), const void* key);
    void sweep();

    std::vector<std::unique_ptr<RoutineRun>> runs_;
    uint64_t nextId_ = 1;
    int depth_ = 0;         // routines on the call stack right now
    bool passing_ = false;  // inside a resume pass
    bool inEndOfFrame_ = false;
};

}  // namespace eng

#pragma once
// A facility that plugs into the frame loop (physics, routines, tweens, input, presentation...).
// Each hook is one step of Engine::step(); modules are called in the order they were created.
namespace eng {

class Engine;
class SceneObject;
class Component;

class EngineModule {
public:
    explicit EngineModule(Engine& engine) : engine_(engine) {}
    virtual ~EngineModule() = default;
    Engine& engine() const { return engine_; }

    virtual void deliverMessages() {}  // 2: SDK messages, finished HTTP requests
    virtual void physicsStep() {}      // 3: after fixed update, once per fixed step
    virtual void readInput() {}        // 4: before start and update
    virtual void resumeRoutines() {}   // 5: after delayed calls and timers
    virtual void advanceTweens() {}    // 6
    virtual void lateUpdate() {}       // 7: after the components' late update
    virtual void present() {}          // 8
    virtual void endOfFrame() {}       // 9: before destruction
    virtual void objectDeactivated(SceneObject&) {}
    virtual void objectDestroyed(SceneObject&) {}
    virtual void componentDestroyed(Component&) {}
    virtual void sceneUnloading() {}  // before the old scene's objects are destroyed
    // After each step of the frame whose callbacks may have created, shown or placed objects.
    virtual void callbacksDone() {}

private:
    Engine& engine_;
};

}  // namespace eng

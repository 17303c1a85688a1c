#pragma once
// A behaviour attached to a scene object. The engine calls it through one lifecycle:
//   onCreate  - once, the first time its object is active (after the whole scene or template is built)
//   onEnable / onDisable - each time it becomes / stops being enabled on an active object
//   start     - once, before its first update
//   fixedUpdate (each physics step), update (each frame), lateUpdate (after tweens)
//   onTriggerEnter / onTriggerExit - contacts, in the physics step
//   onDestroy - once, when its object is destroyed, if onCreate ran
// Within one phase components run in creation order; executionOrder() moves a type earlier (negative)
// or later (positive). Any callback may destroy, remove or add objects and components; what that does
// (a component added to a destroyed object is never created, removals from onDestroy are honoured, a
// throwing build leaves nothing half made) is in docs/engine-timing.md.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Operations.h"
#include "engine/core/Ref.h"

namespace eng {

class Engine;
class SceneObject;
class Transform;
struct Time;
class Routine;
struct RoutineHandle;

class Component : public Referable {
public:
    virtual ~Component() = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and created.
    bool isActiveAndEnabled() const { return running_; }

    // The type's name as scenarios, state views and operation calls know it.
    virtual const char* typeName() const { return "Component"; }
    virtual int executionOrder() const { return 0; }
    uint64_t creationSequence() const { return sequence_; }
    bool isDestroyed() const { return destroyed_; }
    // The fields a scenario can read as Class.field; false when the type has none. ENG_STATE(out,
    // spawnCount) writes a field under its own name.
    virtual bool writeState(nlohmann::ordered_json&) const { return false; }

    OperationTable& operations() { return ops_; }
    const OperationTable& operations() const { return ops_; }
    bool callOperation(std::string_view name, const OpArg& arg = {}) const { return ops_.call(name, arg); }

    // Delayed calls of an operation by name, on scaled time. They survive deactivation
    // and die with the object.
    void callLater(const std::string& operation, double seconds);
    void cancelCalls(const std::string& operation);
    void cancelAllCalls();
    bool isCallPending(const std::string& operation) const;

    // Routines (engine/core/Routine.h; defined in RoutineRunner.cpp): timed sequences that die when
    // the object is deactivated or destroyed. Starting one on an inactive object gives an empty handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

protected:
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // The defaults note that the type has no such step, so the frame loop stops calling it.
    virtual void update() { usesUpdate_ = false; }
    virtual void fixedUpdate() { usesFixed_ = false; }
    virtual void lateUpdate() { usesLate_ = false; }
    virtual void onDestroy() {}

public:
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    OperationTable ops_;
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool running_ = false;  // onEnable delivered and not yet disabled
    bool queued_ = false;   // waiting for start
    bool destroyed_ = false;
    bool usesUpdate_ = true;
    bool usesFixed_ = true;
    bool usesLate_ = true;
};

}  // namespace eng

namespace eng::state {

// While `filtering`, ENG_STATE writes only the field named `onlyField` (and says so in `written`):
// a condition read every frame then fills one field of a view kept from frame to frame, not all.
inline thread_local bool filtering = false;
inline thread_local std::string_view onlyField;
inline thread_local bool written = false;

// Over a field already in the view it writes in place, so a kept view builds no new keys.
template <class Json, class T>
void write(Json& out, std::string_view name, const T& value) {
    if (filtering) {
        if (name != onlyField) return;
        written = true;
    }
    if (out.is_null()) out = Json::object();
    auto& fields = out.template get_ref<typename Json::object_t&>();
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    fields.emplace(std::string(name), Json(value));
}

}  // namespace eng::state

// Writes the field `field` into a state view under its own name, so name and value are written once.
#define ENG_STATE(out, field) ::eng::state::write((out), #field, (field))

// Names a component type for scenarios and state views: ENG_COMPONENT(Spinner)
#define ENG_COMPONENT(Name)                         \
public:                                             \
    static constexpr const char* kTypeName = #Name; \
    const char* typeName() const override { return kTypeName; }

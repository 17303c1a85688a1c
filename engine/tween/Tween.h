#pragma once
// Tweens: a value of a target object driven from its start to an end over a duration, advanced
// in frame step 6 on scaled time (unless asked for real time), so they freeze at time scale 0.
// The start value is taken when the tween begins (after its delay). A tween made in frame F first
// moves in frame F + 1 and ends on the first frame at which its time has passed within 1 µs, like
// routine waits. One whose target object (or guarding component) is destroyed dies silently.
// Every start, completion and kill is recorded ("tween.start", "tween.complete", "tween.kill").
//
//     tween::scale(icon, Vec3(1), 0.5, {.ease = Ease::OutBack, .onComplete = [this] { Shown(); }});
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace eng {

class Engine;
class SceneObject;
class Component;

enum class LoopMode { Restart, Yoyo };

struct TweenOptions {
    std::optional<Ease> ease{};  // OutQuad (kDefaultEase); punches and shakes run linear
    double delay = 0;            // seconds before it begins, on the same clock
    int loops = 1;               // -1: for ever
    LoopMode loopMode = LoopMode::Restart;
    bool relative = false;  // the end is an offset from the start value
    bool unscaled = false;  // real time: goes on at time scale 0
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
};

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Engine* engine, uint64_t id) : engine_(engine), id_(id) {}
    bool isActive() const;
    // Stops it where it is, or, completing, jumps to its end and calls its on-complete.
    void kill(bool complete = false) const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    Engine* engine_ = nullptr;
    uint64_t id_ = 0;
};

// One running tween. Kinds of value (position, colour, punch...) subclass it.
class Tween {
public:
    virtual ~Tween() = default;
    // `kind` names it in the records ("move", "scale", "fill"...).
    Tween(SceneObject& target, std::string kind, double duration, TweenOptions options);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    // Also dies when this component is destroyed (a tween of an image's fill, a source's volume).
    void guardWith(Component& component);

    const std::string& kind() const { return kind_; }
    double duration() const { return duration_; }
    const TweenOptions& options() const { return options_; }
    SceneObject* target() const { return target_.get(); }

protected:
    virtual Ease defaultEase() const { return kDefaultEase; }
    virtual void begin() = 0;                     // take the start value
    virtual void apply(float eased) = 0;          // 0 at the start, 1 at the end (more with overshoot)
    virtual void settle(bool atEnd) = 0;          // exactly the end (or start) value
    virtual void describe(Json& args) const = 0;  // "end" and anything particular, for the record

private:
    friend class TweenRunner;
    bool alive() const;

    uint64_t id_ = 0;
    Ref<SceneObject> target_;
    Ref<Component> guard_;
    bool guarded_ = false;
    std::string kind_;
    double duration_;
    TweenOptions options_;
    double createdAt_ = 0;
    bool begun_ = false;
    bool dead_ = false;
};

class TweenRunner : public EngineModule {
public:
    explicit TweenRunner(Engine& engine) : EngineModule(engine) {}

    TweenHandle add(std::unique_ptr<Tween> tween);
    bool isActive(uint64_t id) const;
    void kill(uint64_t id, bool complete);
    // Every tween of that target object; how many there were.
    int killTarget(const SceneObject& target, bool complete);
    int activeCount() const;
    int activeCount(const SceneObject& target) const;

    void advanceTweens() override;

private:
    Tween* find(uint64_t id) const;
    void advance(Tween& t);
    void end(Tween& t, bool complete, const char* event);
    double now(bool unscaled) const;

    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
};

namespace tween {
// Hands a made tween to its target's engine.
TweenHandle start(std::unique_ptr<Tween> tween);
// Kills every tween of the target object, optionally completing them; how many there were.
int kill(SceneObject& target, bool complete = false);
bool isTweening(const SceneObject& target);
}  // namespace tween

}  // namespace eng

#pragma once
// A particle system. Playing, it emits `rateOverTime` particles a second and its bursts at their
// times within each `duration`, again and again while looping; a system that does not loop stops
// by itself once its duration has passed and its last particle has died. Stop ends the emission
// and leaves the live particles to die (or clears them); pause freezes everything; emit(n) adds n
// particles at once in any state. Live particles can be read and written back (a coin burst moves
// them itself); they keep their order, the oldest first. Random values come from the engine's
// presentation stream, so the same seed gives the same particles. Deactivating the object clears it;
// playOnAwake plays it whenever it is enabled. Calls are recorded as "particles.play", ".stop",
// ".pause", ".clear", ".emit".
//
// The finish event: once a played system has nothing left (its emission ended or was stopped, and
// its last particle died or was cleared), the render step records "particles.finished" and calls
// `finishOperation` on every component of `finishTarget` (this object when unset) that has it,
// once per play. Deactivating the object or destroying it ends the system without the event.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Rng;

struct Particle {
    Vec3 position{0, 0, 0};  // in the simulation space
    Vec3 velocity{0, 0, 0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float size = 1;
    Color color;
};

struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange(float value = 0) : min(value), max(value) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float pick(Rng& rng) const;
};

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { Local, World };

class ParticleSystem : public Component {
    ENG_COMPONENT(ParticleSystem)
public:
    struct Burst {
        float time = 0;
        int count = 0;
    };

    float duration = 5;
    bool looping = true;
    bool playOnAwake = false;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    Color startColor;
    float gravityModifier = 0;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;

    float rateOverTime = 10;
    std::vector<Burst> bursts;

    Ref<SceneObject> finishTarget;
    std::string finishOperation;
    // Finish events called since creation, for the state views.
    int finishedCount() const { return finished_; }

    // Over each particle's life its start colour and size are multiplied by a value that runs
    // linearly from the first to the second (a spark that fades and shrinks). Off: they stay.
    struct ColorOverLifetime {
        bool enabled = false;
        Color from{1, 1, 1, 1};
        Color to{1, 1, 1, 0};
    } colorOverLifetime;
    struct SizeOverLifetime {
        bool enabled = false;
        float from = 1;
        float to = 0;
    } sizeOverLifetime;
    // What a live particle shows now, with the lifetime modules applied.
    Color currentColor(const Particle& p) const;
    float currentSize(const Particle& p) const;

    // Point: from the centre in every direction. Sphere: from inside the radius, outward.
    // Cone: from a disc of that radius, along forward within `shapeAngle` degrees.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;

    void play();
    void stop(bool clear = false);
    void pause();
    void clear();
    void emit(int count);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isAlive() const { return isEmitting() || !particles_.empty(); }
    double playbackTime() const { return cycleTime_; }

    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Replaces the live particles (at most maxParticles of them).
    void setParticles(std::vector<Particle> particles);
    // In local space the object's whole pose applies, scale included.
    Vec3 worldPosition(const Particle& p) const;

    void simulate(double deltaTime);  // the render system's frame step, on scaled time unless asked

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    void spawn(int count);
    void emitOver(double seconds);
    void finishIfDone();

    State state_ = State::Stopped;
    bool emitting_ = false;
    double cycleTime_ = 0;
    double rateCarry_ = 0;
    bool finishOwed_ = false;  // played, and its finish not yet called
    int finished_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace eng

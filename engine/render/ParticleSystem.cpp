/*
 * Runs a particle effect from play to finish. Each simulate() ages and moves the living particles,
 * then emits new ones from the bursts and the rate, and last checks whether the run is over. A run
 * ends when it was stopped, or its emission ran out, and no particle is left; finishOwed_ makes
 * the finish come once per run. Particles are kept in the object's axes or the world's according
 * to simulationSpace, which spawn, simulate and worldPosition must treat alike.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
// With a length of 0 the steps of a looping emitOver would be 0 and its loop would not end.
constexpr double kMinDuration = 0.01;

// An even z with an even angle around it covers the sphere evenly; the max keeps rounding from
// giving sqrt a negative.
Vec3 randomDirection(Rng& rng) {
    const float z = rng.range(-1.0f, 1.0f);
    const float phi = rng.range(0.0f, 2 * math::kPi);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}
}  // namespace

// Equal ends draw nothing, so the random sequence does not advance.
float FloatRange::pick(Rng& rng) const { return min == max ? min : rng.range(min, max); }

void ParticleSystem::onCreate() { engine().module<RenderSystem>().add(this); }
void ParticleSystem::onDestroy() { engine().module<RenderSystem>().remove(this); }

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

// Drops the owed finish too, so a run cut off by disabling reports none.
void ParticleSystem::onDisable() {
    state_ = State::Stopped;
    emitting_ = false;
    finishOwed_ = false;
    particles_.clear();
}

void ParticleSystem::play() {
    record(engine(), "particles.play", object().name());
    // Resuming keeps the cycle time and the carried fraction; only a start from Stopped resets
    // them.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    finishOwed_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

// Particles left alive go on ageing in simulate, and the finish waits for the last of them.
void ParticleSystem::stop(bool clearParticles) {
    record(engine(), "particles.stop", object().name(), {{"clear", clearParticles}});
    state_ = State::Stopped;
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::pause() {
    record(engine(), "particles.pause", object().name());
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::clear() {
    record(engine(), "particles.clear", object().name());
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    record(engine(), "particles.emit", object().name(), {{"count", count}});
    spawn(count);
}

void ParticleSystem::setParticles(std::vector<Particle> particles) {
    if (particles.size() > static_cast<size_t>(std::max(maxParticles, 0))) particles.resize(std::max(maxParticles, 0));
    particles_ = std::move(particles);
}

namespace {
// 0 when the particle is born, 1 when it dies.
float lifeFraction(const Particle& p) {
    // Avoids dividing by zero.
    if (p.startLifetime <= 0) return 1;
    return math::clamp01(1 - p.remainingLifetime / p.startLifetime);
}
}  // namespace

Color ParticleSystem::currentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.color;
    const float t = lifeFraction(p);
    const Color& a = colorOverLifetime.from;
    const Color& b = colorOverLifetime.to;
    return {p.color.r * math::lerp(a.r, b.r, t), p.color.g * math::lerp(a.g, b.g, t), p.color.b * math::lerp(a.b, b.b, t),
            p.color.a * math::lerp(a.a, b.a, t)};
}

float ParticleSystem::currentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.size;
    return p.size * std::max(0.0f, math::lerp(sizeOverLifetime.from, sizeOverLifetime.to, lifeFraction(p)));
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return transform().transformPoint(p.position);  // a scaled-up effect spreads wider
}

void ParticleSystem::spawn(int count) {
    Rng& rng = engine().presentationRng();
    const Vec3 origin = transform().position();
    const Quat turn = transform().rotation();
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap: 60 degrees
    // gives cosines from 0.5 to 1.
    const float cosAngle = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count && particles_.size() < static_cast<size_t>(std::max(maxParticles, 0)); ++i) {
        Vec3 position{0, 0, 0}, direction{0, 0, 1};
        switch (shape) {
            case ParticleShape::Point: direction = randomDirection(rng); break;
            case ParticleShape::Sphere:
                direction = randomDirection(rng);
                // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
                // The cone's disc needs a square root instead, where 0.25 does.
                position = direction * (shapeRadius * std::cbrt(static_cast<float>(rng.unit())));
                break;
            case ParticleShape::Cone: {
                const float r = shapeRadius * std::sqrt(static_cast<float>(rng.unit()));
                const float phi = rng.range(0.0f, 2 * math::kPi);
                position = {r * std::cos(phi), r * std::sin(phi), 0};
                const float cosTheta = rng.range(cosAngle, 1.0f);
                const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
                const float psi = rng.range(0.0f, 2 * math::kPi);
                direction = {sinTheta * std::cos(psi), sinTheta * std::sin(psi), cosTheta};
                break;
            }
        }
        Particle p;
        p.startLifetime = p.remainingLifetime = startLifetime.pick(rng);
        p.velocity = direction * startSpeed.pick(rng);
        p.size = startSize.pick(rng);
        p.color = startColor;
        p.position = position;
        // World particles are placed once at birth and no longer follow the object; local ones are
        // turned when worldPosition is asked.
        if (simulationSpace == SimulationSpace::World) {
            p.position = origin + turn * position;
            p.velocity = turn * p.velocity;
        }
        particles_.push_back(p);
    }
}

// Cuts the time at cycle ends, so a long frame can cross several loops and still fire each one's
// bursts.
void ParticleSystem::emitOver(double seconds) {
    const double length = std::max<double>(duration, kMinDuration);
    while (seconds > 0 && emitting_) {
        const double step = std::min(seconds, length - cycleTime_);
        const double from = cycleTime_, to = cycleTime_ + step;
        // The window includes its start but not its end, so a burst on the border of two steps
        // fires once, and one timed at the full length does not fire.
        for (const Burst& b : bursts)
            if (b.time >= from - Time::kEpsilon && b.time < to - Time::kEpsilon) spawn(b.count);
        // Fractions carry over: 10 a second over steps of 0.25 gives 2.5, so 2 spawn, then 3.
        rateCarry_ += std::max(rateOverTime, 0.0f) * step;
        const int due = static_cast<int>(rateCarry_);
        rateCarry_ -= due;
        spawn(due);
        cycleTime_ = to;
        seconds -= step;
        if (cycleTime_ >= length - Time::kEpsilon) {
            if (looping) cycleTime_ = 0;
            else emitting_ = false;
        }
    }
}

void ParticleSystem::finishIfDone() {
    if (!finishOwed_ || state_ != State::Stopped || !particles_.empty()) return;
    // Cleared before the operation runs, so one that calls play() can owe a new finish.
    finishOwed_ = false;
    ++finished_;
    record(engine(), "particles.finished", object().name(), {{"operation", finishOperation}});
    if (finishOperation.empty()) return;
    SceneObject* target = finishTarget ? finishTarget.get() : &object();
    // Taken first: the operation may add or remove components of the target.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (!c->isDestroyed() && c->operations().has(finishOperation)) receivers.emplace_back(c.get());
    bool taken = false;
    // The reference is asked again each time, as an earlier receiver may have destroyed this one.
    for (const Ref<Component>& r : receivers)
        if (Component* c = r.get()) taken |= c->callOperation(finishOperation);
    if (!taken)
        spdlog::warn("the finish of particles \"{}\" calls {}, which no component of \"{}\" has", object().name(),
                     finishOperation, target->name());
}

void ParticleSystem::simulate(double deltaTime) {
    // Stopped and cleared by hand: the finish comes at this frame step all the same.
    finishIfDone();
    if (state_ == State::Paused) return;
    const float dt = static_cast<float>(deltaTime * simulationSpeed);
    if (dt <= 0) return;
    // Ageing comes before emission, so newborn particles keep their full lifetime until the next
    // step.
    std::erase_if(particles_, [dt](Particle& p) { return (p.remainingLifetime -= dt) <= 0; });
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    // Turned into the object's axes, so that local particles still fall straight down in the
    // world.
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    if (state_ == State::Playing && emitting_) emitOver(dt);
    // A looping system does not get here by itself, as its emission goes on until stop().
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
    finishIfDone();
}

}  // namespace eng

/*
 * Computes how far an impulse pushes a camera at a given age and distance, and hands new impulses
 * to the rig, which sums them for the brains.
 */
#include "engine/camera/ImpulseSource.h"

#include <cmath>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

float ImpulseDefinition::envelope(float age) const {
    // With these bounds the divisions below are reached only when their attack or decay time is
    // above 0.
    if (age < 0 || age >= duration()) return 0;
    if (age < attackTime) return age / attackTime;
    if (age < attackTime + sustainTime) return 1;
    // With the default times, age 0.55 is halfway through the decay: u is 0.5 and the envelope
    // 0.25.
    const float u = (age - attackTime - sustainTime) / decayTime;
    return (1 - u) * (1 - u);
}

float ImpulseDefinition::distanceScale(float distance) const {
    if (distance <= impactRadius) return 1;
    if (dissipationDistance <= 0) return 0;
    // With the default distances, a listener 600 away gets 1 - 500 / 1000 = 0.5.
    return math::clamp01(1 - (distance - impactRadius) / dissipationDistance);
}

Vec3 ImpulseDefinition::displacement(const Vec3& velocity, float age, float distance) const {
    // A cosine, so without an attack the shake starts at full displacement; at frequency 10 it is
    // fully reversed after 0.05 s.
    const float swing = std::cos(2 * math::kPi * frequency * age);
    return velocity * (amplitudeGain * envelope(age) * distanceScale(distance) * swing);
}

void ImpulseSource::generateImpulseAt(const Vec3& position, const Vec3& velocity) {
    engine().module<CameraRig>().addImpulse(position, velocity, definition);
    record(engine(), "camera.impulse", object().name(),
           {{"position", {position.x, position.y, position.z}}, {"velocity", {velocity.x, velocity.y, velocity.z}}});
}

void ImpulseSource::generateImpulse() { generateImpulseAt(transform().position(), defaultVelocity); }

}  // namespace eng

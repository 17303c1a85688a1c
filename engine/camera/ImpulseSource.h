#pragma once
// Camera shake. A source sends an impulse from a position with a velocity (its direction and
// strength); every brain adds the sum of the running impulses to its camera's position. An impulse
// swings along its velocity at `frequency`, under an envelope that rises over the attack, holds over
// the sustain and fades out over the decay, and weakens with the listener's distance beyond the
// impact radius, to nothing at the dissipation distance beyond it. Impulses run on scaled time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct ImpulseDefinition {
    float amplitudeGain = 1;
    float frequency = 10;  // swings a second
    float attackTime = 0;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    float impactRadius = 100;
    float dissipationDistance = 1000;

    float duration() const { return attackTime + sustainTime + decayTime; }
    float envelope(float age) const;            // 0..1
    float distanceScale(float distance) const;  // 0..1
    Vec3 displacement(const Vec3& velocity, float age, float distance) const;
};

class ImpulseSource : public Component {
    ENG_COMPONENT(ImpulseSource)
public:
    ImpulseDefinition definition;
    Vec3 defaultVelocity{0, -1, 0};

    void generateImpulseAt(const Vec3& position, const Vec3& velocity);
    void generateImpulse();  // at its own position, with the default velocity
};

}  // namespace eng

#pragma once
// A simple rigid body for debris and thrown pieces: it moves its object's transform under gravity,
// forces and impulses, and can rest on the world's ground plane. Bodies do not collide with each
// other; their colliders still make trigger contacts as they move.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;

enum class ForceMode {
    Force,           // over the next physics step, divided by the mass
    Acceleration,    // over the next physics step, whatever the mass
    Impulse,         // at once, divided by the mass
    VelocityChange,  // at once, whatever the mass
};

class RigidBody : public Component {
    ENG_COMPONENT(RigidBody)
public:
    bool isKinematic = false;  // moved only by its transform; ignores forces
    bool useGravity = true;
    float mass = 1;
    float drag = 0;  // per second: v /= 1 + drag·dt each step
    float angularDrag = 0.05f;
    float maxAngularSpeed = 50;     // radians per second
    Vec3 velocity{0, 0, 0};         // world units per second
    Vec3 angularVelocity{0, 0, 0};  // radians per second about world axes

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius` (0: no fall-off).
    // The push comes from `upwardsModifier` below the blast, which tilts it upward.
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void zeroVelocity();
    bool grounded() const { return grounded_; }
    // The point forces act on: the centre of the object's first collider, else its position.
    Vec3 worldCenter() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    float inverseMass() const;
    Vec3 inverseInertiaTimes(const Vec3& torque) const;  // world torque to angular acceleration
    Collider* shape() const;

    // What the step reads and writes follows the public fields, so a body takes two cache lines.
    Vec3 linearAccel_{0, 0, 0};  // pending Force and Acceleration, for the next step
    Vec3 angularAccel_{0, 0, 0};
    bool grounded_ = false;
    int32_t slot_ = -1;
    mutable Ref<Collider> shape_;
};

}  // namespace eng

#pragma once
// A simple rigid body for debris and thrown pieces: it moves its object's transform under gravity,
// forces and impulses, and can rest on the world's ground plane. Bodies do not collide with each
// other; their colliders still make trigger contacts as they move.
//
// While the body is in the world, what the step reads and writes (velocities, pending forces, the
// settings it integrates with) lives in the world's own arrays, so the accessors go there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // over the next physics step, divided by the mass
    Acceleration,    // over the next physics step, whatever the mass
    Impulse,         // at once, divided by the mass
    VelocityChange,  // at once, whatever the mass
};

class RigidBody : public Component {
    ENG_COMPONENT(RigidBody)
public:
    float mass = 1;
    float angularDrag = 0.05f;
    float maxAngularSpeed = 50;  // radians per second

    bool isKinematic() const { return kinematic_; }  // moved only by its transform; ignores forces
    void setKinematic(bool kinematic);
    bool useGravity() const { return gravity_; }
    void setUseGravity(bool use);
    float drag() const { return drag_; }  // per second: v /= 1 + drag·dt each step
    void setDrag(float drag);
    Vec3 velocity() const;  // world units per second
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second about world axes
    void setAngularVelocity(const Vec3& w);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius` (0: no fall-off).
    // The push comes from `upwardsModifier` below the blast, which tilts it upward.
    void addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void zeroVelocity();
    bool grounded() const;
    // The point forces act on: the centre of the object's first collider, else its position.
    Vec3 worldCenter() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    // The step's state while out of the world; the world's arrays hold it while in.
    struct State {
        Vec3 velocity{0, 0, 0};
        Vec3 angularVelocity{0, 0, 0};
        Vec3 linearAccel{0, 0, 0};  // pending Force and Acceleration, for the next step
        Vec3 angularAccel{0, 0, 0};
        bool grounded = false;
    };
    float inverseMass() const;
    Vec3 inverseInertiaTimes(const Vec3& torque) const;  // world torque to angular acceleration
    Collider* shape() const;
    State state() const;
    void setState(const State& s);

    bool kinematic_ = false;
    bool gravity_ = true;
    float drag_ = 0;
    State out_;
    PhysicsWorld* world_ = nullptr;  // while in it
    int32_t slot_ = -1;
    mutable Ref<Collider> shape_;
};

}  // namespace eng

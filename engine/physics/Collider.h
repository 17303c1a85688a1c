#pragma once
// Sphere and box colliders. Each physics step a collider takes its world pose from its object's
// transform, whatever moved it (a transform write, a tween, a rigid body), and is swept from the
// pose of the step before. It takes part while it is enabled on an active object; the contact
// rules are in PhysicsWorld.h.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

namespace eng {

class Collider : public Component {
public:
    Vec3 center{0, 0, 0};    // in the object's local space
    bool isTrigger = false;
    bool isStatic = false;   // will not move; two static colliders never pair

    // The shape in the world now, from the transform.
    virtual WorldShape worldShape() const = 0;
    // The next step sweeps the motion from the pose now (call it after a jump, such as a looping
    // piece sent back to its start), so the jump does not sweep through everything on the way.
    void resetSweep();
    bool inWorld() const { return slot_ >= 0; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    int32_t slot_ = -1;
    uint64_t registration_ = 0;  // new each time it joins the world, so old contacts are told apart
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, bool trigger = false) : radius(radius) { isTrigger = trigger; }
    float radius = 0.5f;  // scaled by the largest axis of the object's lossy scale
    WorldShape worldShape() const override;
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, bool trigger = false) : size(size) { isTrigger = trigger; }
    Vec3 size{1, 1, 1};   // full edge lengths, scaled per axis by the object's lossy scale
    WorldShape worldShape() const override;
};

}  // namespace eng

#pragma once
// Sphere and box colliders. Each physics step a collider takes its world pose from its object's
// transform, whatever moved it (a transform write, a tween, a rigid body), and is swept from the
// pose of the step before. It takes part while it is enabled on an active object; the contact
// rules are in PhysicsWorld.h.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Shapes.h"

namespace eng {

class Collider : public Component {
public:
    Vec3 center{0, 0, 0};  // in the object's local space
    bool isTrigger = false;
    bool isStatic = false;  // will not move; two static colliders never pair

    // The shape in the world now, from the transform.
    WorldShape worldShape() const {
        WorldShape shape;
        Pose scratch;
        placeShape(object().transform().worldPose(scratch), shape);
        return shape;
    }
    // Writes the shape this collider has on an object at `pose` into `shape`, which holds this
    // collider's shape from before (or a new one). The physics step does it for every collider:
    // not virtual, as only these two kinds exist, and field by field, as building a whole shape
    // and copying it costs more.
    void placeShape(const Pose& pose, WorldShape& shape) const;
    // The next step sweeps the motion from the pose now (call it after a jump, such as a looping
    // piece sent back to its start), so the jump does not sweep through everything on the way.
    void resetSweep();
    bool inWorld() const { return slot_ >= 0; }

protected:
    explicit Collider(WorldShape::Kind kind) : kind_(kind) {}
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    WorldShape::Kind kind_;
    int32_t slot_ = -1;
    uint64_t registration_ = 0;  // new each time it joins the world, so old contacts are told apart
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    SphereCollider() : Collider(WorldShape::Kind::Sphere) {}
    explicit SphereCollider(float radius, bool trigger = false) : Collider(WorldShape::Kind::Sphere), radius(radius) {
        isTrigger = trigger;
    }
    float radius = 0.5f;  // scaled by the largest axis of the object's lossy scale
    void placeShape(const Pose& pose, WorldShape& shape) const {
        const Vec3& s = pose.scale;
        const float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        shape.kind = WorldShape::Kind::Sphere;
        // Most spheres sit at their object's origin, where the turn changes nothing. A scale that is
        // not finite still makes the offset NaN, so the shape stays broken as it should.
        const Vec3 offset = s * center;
        shape.center = offset == Vec3(0) ? pose.position : pose.position + pose.rotation * offset;
        shape.radius = std::fabs(radius * k);
    }
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    BoxCollider() : Collider(WorldShape::Kind::Box) {}
    explicit BoxCollider(const Vec3& size, bool trigger = false) : Collider(WorldShape::Kind::Box), size(size) {
        isTrigger = trigger;
    }
    Vec3 size{1, 1, 1};  // full edge lengths, scaled per axis by the object's lossy scale
    void placeShape(const Pose& pose, WorldShape& shape) const {
        shape = WorldShape::box(pose.position + pose.rotation * (pose.scale * center), 0.5f * size * glm::abs(pose.scale),
                                pose.rotation);
    }
};

inline void Collider::placeShape(const Pose& pose, WorldShape& shape) const {
    if (kind_ == WorldShape::Kind::Sphere) static_cast<const SphereCollider&>(*this).placeShape(pose, shape);
    else static_cast<const BoxCollider&>(*this).placeShape(pose, shape);
}

}  // namespace eng

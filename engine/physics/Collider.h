#pragma once
// Sphere and box colliders. Each physics step a collider takes its world pose from its object's
// transform, whatever moved it (a transform write, a tween, a rigid body), and is swept from the
// pose of the step before. It takes part while it is enabled on an active object; the contact
// rules are in PhysicsWorld.h.
//
// The settings are read through accessors: while the collider is in the world, the step works on
// the world's own copy of them, and a setter passes a change on.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Shapes.h"

namespace eng {

class PhysicsWorld;

// A collider's shape in its object's space, and how it lies in the world at a pose.
struct ColliderShape {
    WorldShape::Kind kind = WorldShape::Kind::Sphere;
    Vec3 center{0, 0, 0};
    float radius = 0.5f;  // sphere: scaled by the largest axis of the lossy scale
    Vec3 size{1, 1, 1};   // box: full edge lengths, scaled per axis

    // Writes the shape at `pose` into `shape`, which holds this collider's shape from before (or a
    // new one): field by field, as building a whole shape and copying it costs more.
    void place(const Pose& pose, WorldShape& shape) const {
        if (kind == WorldShape::Kind::Box) {
            shape = WorldShape::box(pose.position + pose.rotation * (pose.scale * center), 0.5f * size * glm::abs(pose.scale),
                                    pose.rotation);
            return;
        }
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

class Collider : public Component {
public:
    const Vec3& center() const { return shape_.center; }  // in the object's local space
    void setCenter(const Vec3& c);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    bool isStatic() const { return static_; }  // will not move; two static colliders never pair
    void setStatic(bool isStatic);

    // The shape in the world now, from the transform.
    WorldShape worldShape() const {
        WorldShape shape;
        Pose scratch;
        placeShape(object().transform().worldPose(scratch), shape);
        return shape;
    }
    void placeShape(const Pose& pose, WorldShape& shape) const { shape_.place(pose, shape); }
    // The next step sweeps the motion from the pose now (call it after a jump, such as a looping
    // piece sent back to its start), so the jump does not sweep through everything on the way.
    void resetSweep();
    bool inWorld() const { return slot_ >= 0; }

protected:
    Collider(WorldShape::Kind kind, bool trigger) : trigger_(trigger) { shape_.kind = kind; }
    void onEnable() override;
    void onDisable() override;
    void changed();  // the world's copy follows

    ColliderShape shape_;

private:
    friend class PhysicsWorld;
    bool trigger_ = false;
    bool static_ = false;
    PhysicsWorld* world_ = nullptr;  // while in it
    int32_t slot_ = -1;
    uint64_t registration_ = 0;  // new each time it joins the world, so old contacts are told apart
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    SphereCollider() : Collider(WorldShape::Kind::Sphere, false) {}
    explicit SphereCollider(float radius, bool trigger = false) : Collider(WorldShape::Kind::Sphere, trigger) {
        shape_.radius = radius;
    }
    float radius() const { return shape_.radius; }  // scaled by the largest axis of the object's lossy scale
    void setRadius(float radius) {
        shape_.radius = radius;
        changed();
    }
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    BoxCollider() : Collider(WorldShape::Kind::Box, false) {}
    explicit BoxCollider(const Vec3& size, bool trigger = false) : Collider(WorldShape::Kind::Box, trigger) {
        shape_.size = size;
    }
    const Vec3& size() const { return shape_.size; }  // full edge lengths, scaled per axis by the object's lossy scale
    void setSize(const Vec3& size) {
        shape_.size = size;
        changed();
    }
};

}  // namespace eng

#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Pose poseOf(const Transform& t) { return {t.position(), t.rotation(), t.lossyScale()}; }

}  // namespace

void Collider::onEnable() { engine().module<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->remove(*this);
}

void Collider::resetSweep() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->sweepFromHere(*this);
}

WorldShape SphereCollider::worldShape() const {
    const Pose p = poseOf(transform());
    const float k = std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
    return WorldShape::sphere(p.position + p.rotation * (p.scale * center), radius * k);
}

WorldShape BoxCollider::worldShape() const {
    const Pose p = poseOf(transform());
    return WorldShape::box(p.position + p.rotation * (p.scale * center), 0.5f * size * glm::abs(p.scale), p.rotation);
}

}  // namespace eng

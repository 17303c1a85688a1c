#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void RigidBody::onEnable() { engine().module<PhysicsWorld>().add(*this); }

void RigidBody::onDisable() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->remove(*this);
}

float RigidBody::inverseMass() const { return 1.0f / std::max(mass, 1e-6f); }

Collider* RigidBody::shape() const {
    if (!shape_) shape_ = object().getComponent<Collider>();
    return shape_.get();
}

Vec3 RigidBody::worldCenter() const {
    const Collider* c = shape();
    return c ? c->worldShape().center : transform().position();
}

Vec3 RigidBody::inverseInertiaTimes(const Vec3& torque) const {
    const float m = std::max(mass, 1e-6f);
    const Collider* c = shape();
    if (!c) return torque / (0.1f * m);  // as a sphere of radius 0.5
    const WorldShape s = c->worldShape();
    if (s.kind == WorldShape::Kind::Sphere) return torque / std::max(0.4f * m * s.radius * s.radius, 1e-6f);
    const Vec3 h2 = s.halfExtents * s.halfExtents;
    const Vec3 inertia = (m / 3.0f) * Vec3(h2.y + h2.z, h2.x + h2.z, h2.x + h2.y);
    const Vec3 local = glm::transpose(s.axes) * torque;
    return s.axes * (local / glm::max(inertia, Vec3(1e-6f)));
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: linearAccel_ += force * inverseMass(); break;
        case ForceMode::Acceleration: linearAccel_ += force; break;
        case ForceMode::Impulse: velocity += force * inverseMass(); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: angularAccel_ += inverseInertiaTimes(torque); break;
        case ForceMode::Acceleration: angularAccel_ += torque; break;
        case ForceMode::Impulse: angularVelocity += inverseInertiaTimes(torque); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

void RigidBody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier, ForceMode mode) {
    if (isKinematic) return;
    const Vec3 c = worldCenter();
    const float d = glm::length(c - position);
    if (radius > 0 && d > radius) return;
    const float falloff = radius > 0 ? 1 - d / radius : 1;
    const Vec3 away = c - (position - math::kUp * upwardsModifier);
    const float len = glm::length(away);
    const Vec3 dir = len > 1e-6f ? away / len : math::kUp;
    addForce(dir * (force * falloff), mode);
}

void RigidBody::zeroVelocity() {
    velocity = Vec3(0);
    angularVelocity = Vec3(0);
    linearAccel_ = Vec3(0);
    angularAccel_ = Vec3(0);
}

}  // namespace eng

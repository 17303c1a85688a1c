/*
 * Gives a body its motion state, which lives in one of two places: the world's arrays at the
 * body's slot while it is in the world, or a local copy while it is not. Velocity, force and
 * torque calls read the whole state, change part of it and write it back, so they work in either
 * place. Continuous forces add up as pending accelerations, while impulses change velocity at
 * once. Mass and the first collider's shape decide how strongly a force or torque acts.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void RigidBody::onEnable() { engine().module<PhysicsWorld>().add(*this); }

void RigidBody::onDisable() {
    if (world_) world_->remove(*this);
}

RigidBody::State RigidBody::state() const {
    if (!world_) return out_;
    const auto i = static_cast<size_t>(slot_);
    const PhysicsWorld::Bodies& b = world_->bodies_;
    return {b.velocity[i], b.angularVelocity[i], b.linearAccel[i], b.angularAccel[i], b.grounded[i] != 0};
}

void RigidBody::setState(const State& s) {
    if (!world_) {
        out_ = s;
        return;
    }
    const auto i = static_cast<size_t>(slot_);
    PhysicsWorld::Bodies& b = world_->bodies_;
    b.velocity[i] = s.velocity;
    b.angularVelocity[i] = s.angularVelocity;
    b.linearAccel[i] = s.linearAccel;
    b.angularAccel[i] = s.angularAccel;
    b.grounded[i] = s.grounded;
}

void RigidBody::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (world_) world_->bodies_.kinematic[static_cast<size_t>(slot_)] = kinematic;
}

void RigidBody::setUseGravity(bool use) {
    gravity_ = use;
    if (world_) world_->bodies_.gravity[static_cast<size_t>(slot_)] = use;
}

void RigidBody::setDrag(float drag) {
    drag_ = drag;
    // Only the world's copy is clamped: after setDrag(-1), drag() returns -1 but the step's array
    // holds 0, which keeps the divisor 1 + drag·dt from falling below 1.
    if (world_) world_->bodies_.drag[static_cast<size_t>(slot_)] = std::max(drag, 0.0f);
}

Vec3 RigidBody::velocity() const { return state().velocity; }

void RigidBody::setVelocity(const Vec3& v) {
    // Start from the current state, since setState overwrites all five fields; a fresh State would
    // wipe the spin, pending forces and grounded flag.
    State s = state();
    s.velocity = v;
    setState(s);
}

Vec3 RigidBody::angularVelocity() const { return state().angularVelocity; }

void RigidBody::setAngularVelocity(const Vec3& w) {
    State s = state();
    s.angularVelocity = w;
    setState(s);
}

bool RigidBody::grounded() const { return state().grounded; }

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
    // 0.1 is 0.4 · 0.5², the solid sphere factor times the squared radius.
    if (!c) return torque / (0.1f * m);  // as a sphere of radius 0.5
    const WorldShape s = c->worldShape();
    if (s.kind == WorldShape::Kind::Sphere) return torque / std::max(0.4f * m * s.radius * s.radius, 1e-6f);
    const Vec3 h2 = s.halfExtents * s.halfExtents;
    // Solid box about its centre: mass 3 with half extents (1, 2, 3) gives (13, 10, 5). It is
    // diagonal only in the box's own frame, so the torque is turned into that frame and the result
    // back to world axes.
    const Vec3 inertia = (m / 3.0f) * Vec3(h2.y + h2.z, h2.x + h2.z, h2.x + h2.y);
    const Vec3 local = glm::transpose(s.axes) * torque;
    return s.axes * (local / glm::max(inertia, Vec3(1e-6f)));
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    State s = state();
    switch (mode) {
        case ForceMode::Force: s.linearAccel += force * inverseMass(); break;
        case ForceMode::Acceleration: s.linearAccel += force; break;
        case ForceMode::Impulse: s.velocity += force * inverseMass(); break;
        case ForceMode::VelocityChange: s.velocity += force; break;
    }
    setState(s);
}

void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    State s = state();
    switch (mode) {
        case ForceMode::Force: s.angularAccel += inverseInertiaTimes(torque); break;
        case ForceMode::Acceleration: s.angularAccel += torque; break;
        case ForceMode::Impulse: s.angularVelocity += inverseInertiaTimes(torque); break;
        case ForceMode::VelocityChange: s.angularVelocity += torque; break;
    }
    setState(s);
}

void RigidBody::addExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier, ForceMode mode) {
    if (kinematic_) return;
    const Vec3 c = worldCenter();
    const float d = glm::length(c - position);
    if (radius > 0 && d > radius) return;
    // Distance is taken from the real blast point, not the lowered one: force 100, radius 10 and
    // distance 4 give 60.
    const float falloff = radius > 0 ? 1 - d / radius : 1;
    const Vec3 away = c - (position - math::kUp * upwardsModifier);
    const float len = glm::length(away);
    // A centre on the lowered origin has no direction, so push up instead of dividing by zero.
    const Vec3 dir = len > 1e-6f ? away / len : math::kUp;
    addForce(dir * (force * falloff), mode);
}

void RigidBody::zeroVelocity() {
    State s = state();
    // Pending accelerations go too, or forces already queued would set the body moving again.
    s.velocity = s.angularVelocity = s.linearAccel = s.angularAccel = Vec3(0);
    setState(s);
}

}  // namespace eng

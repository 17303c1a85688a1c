/*
 * Enabling a collider enters it in the physics world; disabling it or resetting its sweep does
 * nothing when there is no world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Collider::onEnable() { engine().module<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->remove(*this);
}

void Collider::resetSweep() {
    if (auto* world = engine().findModule<PhysicsWorld>()) world->sweepFromHere(*this);
}

}  // namespace eng

/*
 * Joins the physics world on enable and leaves it on disable; setters store their value before
 * calling changed(), since the world copies the fields at that moment, and without a world the
 * call does nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Collider::onEnable() { engine().module<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::changed() {
    if (world_) world_->settingsChanged(*this);
}

void Collider::setCenter(const Vec3& c) {
    shape_.center = c;
    changed();
}

void Collider::setTrigger(bool trigger) {
    trigger_ = trigger;
    changed();
}

void Collider::setStatic(bool isStatic) {
    static_ = isStatic;
    changed();
}

void Collider::resetSweep() {
    if (world_) world_->sweepFromHere(*this);
}

}  // namespace eng

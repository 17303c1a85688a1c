/*
 * Moves projectiles in the physics step and ends their flight by tag, with separate contact rules
 * for gun and turret bullets. Gun and multiplier bullets leave through Restore, which picks the
 * owner to return to, while turret bullets simply switch their object off. Because objects are
 * reused, onEnable, onDisable and SetPlaneBullet between them reset the trail, the flight clock
 * and the hit flag.
 */
#include "game/combat/bullet.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/AIManager.h"
#include "game/combat/planegunmanager.h"

bullet::bullet() {
    ENG_OP(operations(), SetBullet);
    ENG_OP(operations(), HitAddons);
}

void bullet::onCreate() {
    // A multiplier bullet returns to its multiplier, but it still needs the gun manager for the
    // hit particle and the lifetime limit.
    if (isMultiBullet && !planegM) planegM = planegunmanager::Instance;
}

void bullet::onEnable() {
    flight_ = 0;
    if (isRocketEnemy) return;
    if (bulletPart) bulletPart->play();
    if (tR) {
        tR->clear();
        tR->time = 0.06f;
    }
}

void bullet::onDisable() {
    if (isRocketEnemy) return;
    if (bulletPart) bulletPart->stop();
    if (tR) {
        tR->clear();
        tR->time = 0;
    }
    isShoot = false;
}

void bullet::fixedUpdate() {
    const float step = static_cast<float>(time().fixedDeltaTime);
    transform().translate(eng::math::kForward * moveSpeed * step);
    if (!isPlaneGunBullet) return;
    flight_ += step;
    // A bullet that never reaches a blocker would otherwise fly for ever and drain the pool.
    if (planegM && flight_ >= planegM->bulletLifetime) Restore();
}

void bullet::SetBullet() { showChild(bulletNo); }

void bullet::showChild(int no) {
    eng::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) t.child(i)->object().setActive(i == no);
}

// The first shot picks the model and detaches the bullet; later shots skip both, so a new bNo has
// no effect once isReuse is set.
void bullet::SetPlaneBullet(int bNo, eng::Transform* parent) {
    if (!isReuse) {
        showChild(bNo);
        isReuse = true;
        // From here on it keeps its world orientation, whatever the plane does.
        transform().setParent(nullptr);
    }
    if (parent) transform().setPosition(parent->position());
    // The bullet has just jumped to the muzzle. Without this reset the swept collider would treat
    // the jump as flight and could hit things in between.
    if (auto* c = object().getComponent<eng::Collider>()) c->resetSweep();
    flight_ = 0;
    if (tR) {
        tR->clear();
        tR->emitting = false;
        tR->emitting = true;
    }
}

void bullet::Restore() {
    if (isMultiBullet) {
        if (restoreToMultiplier) restoreToMultiplier(*this);
        else object().setActive(false);
        return;
    }
    if (planegM) planegM->RestoreBullets(this);
    else object().setActive(false);
}

void bullet::HitAddons() {
    if (planegM) planegM->PlayHitParticle(transform().position());
    Restore();
}

void bullet::onTriggerEnter(eng::SceneObject& other) {
    // An earlier contact in the same step may already have switched the bullet off; acting again
    // would return it twice.
    if (!object().activeInHierarchy()) return;
    if (isPlaneGunBullet) planeGunContact(other);
    else turretContact(other);
}

void bullet::planeGunContact(eng::SceneObject& other) {
    const char* blocker = isMultiBullet ? "multiBlocker" : "RangeBlocker";
    if (other.compareTag(blocker) || other.compareTag("Drones") || other.compareTag("Rocket") ||
        other.compareTag("shootablerings")) {
        Restore();
    } else if (other.compareTag("addons")) {
        HitAddons();
    } else if (other.compareTag("multiplier") && !isMultiBullet) {
        // Only gun bullets are used up by a multiplier; a multiplier's own bullets fly on through
        // it.
        Restore();
    }
}

void bullet::turretContact(eng::SceneObject& other) {
    if (isShoot) return;
    AIManager* ai = aM ? aM.get() : AIManager::Instance.get();
    if (other.compareTag("pieces")) {
        // Set before any effect, so a second contact cannot blast or play a hit again. onDisable
        // clears it for the next flight.
        isShoot = true;
        blastPieces();
        if (ai) ai->PlayHit(transform().position(), 1);
        object().setActive(false);
    } else if (other.compareTag("Ground")) {
        object().setActive(false);
    } else if (other.compareTag("drop")) {
        isShoot = true;
        if (ai) ai->PlayHit(transform().position(), 0);
        object().setActive(false);
    }
}

void bullet::blastPieces() {
    const eng::Vec3 at = transform().position();
    // The 0.5 overlap alone decides which pieces break loose; the blast radius of 100 below does
    // not widen that choice.
    const auto near = engine().module<eng::PhysicsWorld>().overlapSphere(at, 0.5f);
    spdlog::info("Count is : {}", near.size());
    for (eng::Collider* c : near) {
        if (!c->object().compareTag("pieces")) continue;
        auto* body = c->object().getComponent<eng::RigidBody>();
        if (!body) continue;
        // A kinematic body does not respond to forces, so it must be released before the blast.
        body->setKinematic(false);
        body->addExplosionForce(70, at, 100);
    }
}

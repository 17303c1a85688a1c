/*
 * Reacts to trigger contacts: a "Player" shrinks the object away and switches it off, a "bullet"
 * makes it fire one of its own. Shoot takes a bullet from availableBullets or instantiates one,
 * and the restoreToMultiplier callback later returns it through RestoreBullet. The callbacks hold
 * a Ref to this component and test it, because they can run after it is gone.
 */
#include "game/run/bulletMultiplier.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/bullet.h"
#include "game/combat/planegunmanager.h"

bulletMultiplier::bulletMultiplier() { ENG_OP(operations(), Gone); }

void bulletMultiplier::onTriggerEnter(eng::SceneObject& other) {
    // The shrinking lasts half a second, during which further contacts must neither restart it nor
    // fire.
    if (isDOne_) return;
    if (other.compareTag("Player")) {
        isDOne_ = true;
        eng::Ref<bulletMultiplier> self(this);
        eng::tween::scale(transform(), 0.0f, 0.5, {.ease = eng::Ease::OutBack, .onComplete = [self] {
                                                       if (self) self->Gone();
                                                   }});
        return;
    }
    if (!other.compareTag("bullet")) return;
    // Its own bullets fly through it.
    if (const ::bullet* b = other.getComponent<::bullet>(); b && b->isMultiBullet) return;
    if (isFirst_) {
        // Its bullets fly on their own from now on, not along with the multiplier.
        isFirst_ = false;
        if (bulletParent) {
            bulletParent->transform().setParent(nullptr, true);
            detached_ = true;
            eng::record(engine(), "multiplier.detach", object().name());
        }
    }
    Shoot();
}

void bulletMultiplier::Shoot() {
    eng::SceneObject* bullet = nullptr;
    // A pooled reference may have died meanwhile, so entries are dropped until a live one turns up
    // or the pool is empty.
    while (!availableBullets.empty() && !bullet) {
        bullet = availableBullets.back().get();
        availableBullets.pop_back();
    }
    eng::Engine& e = engine();
    if (!bullet && !spawnBullets.empty() && e.templates().has(spawnBullets))
        bullet = e.templates().instantiate(e, spawnBullets, bulletParent ? bulletParent.get() : &object());
    if (!bullet) return;
    eng::Transform* muzzle = bulletParent ? &bulletParent->transform() : &transform();
    // Only a plain object is attached here; one with the bullet component is given its muzzle by
    // SetPlaneBullet below.
    if (bullet->transform().parent() != muzzle && !bullet->getComponent<::bullet>()) bullet->transform().setParent(muzzle, false);
    // Placed before it is switched on, so a reused bullet does not show where its last flight
    // ended.
    bullet->transform().setLocalPosition({0, 0, 0});
    bullet->setActive(true);
    if (::bullet* b = bullet->getComponent<::bullet>()) {
        // A gun bullet that comes back here when it ends, never to the plane's gun.
        b->isPlaneGunBullet = true;
        b->isMultiBullet = true;
        b->planegM = planeGm;
        eng::Ref<bulletMultiplier> self(this);
        b->restoreToMultiplier = [self](::bullet& spent) {
            if (self) self->RestoreBullet(&spent.object());
            else spent.object().setActive(false);
        };
        b->SetPlaneBullet(planeGm ? planeGm->gunNo : 0, muzzle);
    }
    ++fired_;
    // One punch at a time: hits during its 0.3 seconds still fire but do not start another.
    if (!isShake_) {
        isShake_ = true;
        eng::Ref<bulletMultiplier> self(this);
        eng::tween::punchScale(transform(), eng::Vec3(0.1f), 0.3, 10, 1, {.onComplete = [self] {
                                   if (self) self->isShake_ = false;
                               }});
    }
    if (muzzlePart) muzzlePart->play();
}

void bulletMultiplier::RestoreBullet(eng::SceneObject* bullet) {
    if (!bullet) return;
    bullet->setActive(false);
    availableBullets.emplace_back(bullet);
}

void bulletMultiplier::Gone() { object().setActive(false); }

bool bulletMultiplier::writeState(nlohmann::ordered_json& out) const {
    out["fired"] = fired_;
    out["taken"] = isDOne_;
    out["detached"] = detached_;
    out["pooled"] = availableBullets.size();
    return true;
}

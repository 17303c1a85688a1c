#pragma once
// The projectile of the forward gun, of the turret and of the bullet multiplier. It flies straight
// along its forward axis in the physics step (its collider is swept, so it cannot skip a thin
// gate) and acts on contact by the other object's tag; the targets deal the damage themselves.
//   forward-gun bullet: idle in its gun's pool -> fired at the muzzle -> back in the pool on a
//                       target, at the range blocker, or after its lifetime
//   turret bullet: shown at the muzzle -> hidden on what it hits
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
class SceneObject;
class TrailRenderer;
class Transform;
}  // namespace eng

class AIManager;
class planegunmanager;

class bullet : public eng::Component {
    ENG_COMPONENT(bullet)
public:
    bullet();

    eng::Ref<eng::ParticleSystem> bulletPart;  // flight effect
    eng::Ref<eng::TrailRenderer> tR;
    bool isShoot = false;  // already hit something
    eng::Ref<AIManager> aM;
    bool isMissile = false;
    float moveSpeed = 90;
    bool isRocketEnemy = false;  // an enemy rocket: no flight effect or trail
    int bulletNo = 0;            // the child model shown
    eng::Ref<planegunmanager> planegM;
    bool isPlaneGunBullet = false;
    bool isReuse = false;  // fired once and detached
    int bulletdamage = 1;
    bool isMultiBullet = false;
    // A multiplier bullet goes back to its multiplier (its RestoreBullet) rather than to a gun.
    std::function<void(bullet&)> restoreToMultiplier;

    void SetBullet();
    void SetPlaneBullet(int bNo, eng::Transform* parent);
    void HitAddons();
    // Back to whichever pool owns it, once per flight.
    void Restore();

    float flightTime() const { return flight_; }
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    void planeGunContact(eng::SceneObject& other);
    void turretContact(eng::SceneObject& other);
    void blastPieces();
    void showChild(int no);

    float flight_ = 0;
};

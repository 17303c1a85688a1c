#pragma once
// The plane's forward gun in a run level. It keeps the firing values pushed by the equipped gun and
// moved by gates during the run, fires pooled bullets on its period in the physics step (object
// pool: a bullet goes back to the idle list when it meets a target or the range blocker), and plays
// the gun's hit and explosion effects for the targets, which roll accuracy against its values.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class ParticleSystem;
class SceneObject;
}  // namespace eng

class AudioManager;
class PlaneHealthShow;
class VibrationManager;
class bullet;
class newrocketContrlr;
class rocketmanager;

class planegunmanager : public eng::Component {
    ENG_COMPONENT(planegunmanager)
public:
    planegunmanager();
    static eng::Ref<planegunmanager> Instance;

    float DefaultFireRate = 0;  // firing period at gate level 0, seconds between shots
    float DefaultFireRange = 0;
    float MaxFireRate = 0;   // shortest allowed period
    float MaxFireRange = 0;  // longest allowed range
    float fireRate = 0.1f;
    float fireRange = 1;
    int fireRateLevel = 0;
    int fireRangeLevel = 0;
    float AddRateVal = 0.1f;
    float AddRangeVal = 1;
    eng::Ref<eng::SceneObject> RangeBlockerObj;  // its local x is the range
    float bulletAccuracy = 0;                    // percent
    int bulletDamage = 0;
    float bulletCriticalHit = 0;  // percent
    int gunNo = 0;                // index into every per-gun list below

    // Per gun, and the equipped gun's picks.
    eng::Ref<eng::SceneObject> gunParent;  // one child model per gun
    std::vector<eng::Ref<eng::Animator>> gunAnims;
    eng::Ref<eng::Animator> gAnim;
    std::vector<eng::Ref<eng::ParticleSystem>> muzzles;
    eng::Ref<eng::ParticleSystem> gMuzzle;
    std::vector<eng::Ref<eng::ParticleSystem>> hitParticles, ExplodeParticles;
    eng::Ref<eng::ParticleSystem> currentHitParticle, currentExplodeParticle;
    std::vector<std::string> allGunImg;  // gun icons
    std::string currentGunImg;

    // The bullet pool.
    std::string spawnBullets;  // template of a new bullet
    std::vector<eng::Ref<bullet>> availableBullets, usedBullets;
    eng::Ref<eng::SceneObject> bulletParent;  // muzzle point
    bool canShoot = false;
    float delay = 0;  // until the next shot
    // A bullet that meets nothing comes back after this long (it covers the longest range).
    float bulletLifetime = 2;

    eng::Ref<PlaneHealthShow> pHshow, gateHshow;  // bars for drones and for gate add-ons
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<AudioManager> aM;
    eng::Ref<VibrationManager> vM;
    eng::Ref<rocketmanager> rM;

    // fireRate in shots per second and Accuracy as a fraction, as the armory gives them.
    void GetAbilities(float fireRate, float fireRange, float damage, float criticalHit, float Accuracy);
    void ChangeGun(int GunNo);
    void SetGun();
    std::string GetCurrentImg() const;
    void AddFireRange(int val);
    void AddFireRate(int val);
    void ReduceFireRate(int val);
    void ReduceFireRange(int val);
    void StartShooting();
    void StopShooting();
    bool CheckAccuracuy();
    bool CheckCritcalHit();
    void PlayHitParticle(eng::Vec3 position);
    void PlayExplodeParticle(eng::Vec3 position);
    void PlayBulletHit(eng::Vec3 position);
    void RestoreBullets(bullet* b);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
    void fixedUpdate() override;

private:
    void fireBullet();
    size_t gunIndex(size_t size, const char* list) const;
    void playAt(eng::ParticleSystem* effect, eng::Vec3 position);

    mutable int reportedGun_ = -1;  // a gun number without entries is logged once
};

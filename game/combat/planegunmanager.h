#pragma once
// The plane's forward gun. So far it holds the firing values, set from the equipped gun's
// abilities, and keeps the gate levels collected during the run on top of them.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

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
    float bulletAccuracy = 0;     // percent
    int bulletDamage = 0;
    float bulletCriticalHit = 0;  // percent
    int gunNo = 0;

    // fireRate in shots per second and Accuracy as a fraction, as the armory gives them.
    void GetAbilities(float fireRate, float fireRange, float damage, float criticalHit, float Accuracy);
    void AddFireRange(int val);
    void AddFireRate(int val);
    void ReduceFireRate(int val);
    void ReduceFireRange(int val);
    bool canShoot = false;
    // Firing itself (bullets, the firing animation) comes with the guns; so far these switch canShoot.
    void StartShooting();
    void StopShooting();
    void PlayBulletHit(eng::Vec3 position);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
};

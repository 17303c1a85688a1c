#pragma once
// A flying enemy of a run level. It hangs over the track in its gate group; an armed drone warns
// when the plane comes within ShootDistance + 10, then fires its bullets in turn every fireRate
// seconds once the plane is within ShootDistance. The forward gun's bullets roll the gun's
// accuracy and critical hit; at no health it pays 5 cash, once, and is gone.
//   approaching -> warning -> firing -> destroyed (hidden)
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

class EconomyManager;
class planegunmanager;
class rocketmanager;

class Drones : public eng::Component {
    ENG_COMPONENT(Drones)
public:
    Drones();

    static constexpr int kDestroyCash = 5;

    bool isArmed = false;
    bool canShoot = false;
    eng::Ref<eng::SceneObject> gunObj;
    float health = 5;
    float defaultHealth = 0;
    eng::Ref<eng::SceneObject> BulletParent;  // muzzle
    std::vector<eng::Ref<eng::SceneObject>> Bullets;
    float fireRate = 1;
    float timer = 0;
    float ShootDistance = 10;
    int bulletNo = 0;
    bool startShoot = false;
    eng::Ref<eng::SceneObject> healthBarpos;
    float distance = 0;
    eng::Ref<eng::SceneObject> planeObj;
    bool isFirst = false;
    eng::Ref<eng::SceneObject> dangerUI;
    bool showUI = false;
    eng::Ref<eng::SceneObject> infoPos, damagePos;
    eng::Vec3 infoScale{1, 1, 1};
    eng::Ref<planegunmanager> planegM;
    eng::Ref<EconomyManager> eM;
    eng::Ref<rocketmanager> rM;
    std::string Objname;
    bool hasDamageVal = false;
    int damage = 0, doubleDamage = 0, dmg = 0;
    bool isDead = false;  // destroyed: further hits are ignored

    // Applies the damage; true when this destroyed the drone.
    bool checkHealth(float val);
    void HideDanger();

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void releaseBar();
    void fire();
    void warn();
    void cacheDamage();
    void hitBy(bool multiBullet);
    eng::Vec3 at(const eng::Ref<eng::SceneObject>& point) const;
};

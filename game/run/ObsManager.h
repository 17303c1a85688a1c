#pragma once
// The factory of the track's hazards and helpers: small obstacles by kind, drones, gate blockers,
// bullet multipliers (with the tutorial hint on the eleventh level) and the checkpoint marker.
// Spawned objects are named "Obs" and a running number.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng

class planegunmanager;
class ringaddon;
class bulletMultiplier;

class ObsManager : public eng::Component {
    ENG_COMPONENT(ObsManager)
public:
    ObsManager();
    static eng::Ref<ObsManager> Instance;

    std::string Normaldrone, ArmedDrone;  // template names
    std::vector<std::string> smallObs;    // by obstacle kind
    std::vector<std::string> ringAddOns;  // 0 wood, 1 steel gate
    std::string BulletMuliplerObj;
    std::string multiTutorialPrefab;
    eng::Ref<eng::SceneObject> CheckPoint;
    bool isAttackLevel = false;
    std::vector<eng::Vec3> obsRot;  // per kind, local Euler angles in the attack level
    eng::Ref<planegunmanager> planeGm;

    eng::SceneObject* SmallObs(int obsNo, eng::SceneObject* parent, eng::Vec3 position);
    eng::SceneObject* SpawnDrones(float x, bool isArmed, eng::SceneObject* parent);
    void SpawnCheckPoint(eng::Vec3 pos, eng::SceneObject* parent);
    ringaddon* SpawnRingAddOns(int kind, int health, eng::SceneObject* gate, eng::Collider* gateTrigger);
    bulletMultiplier* SpawnMultiplier(eng::SceneObject* parent, eng::Vec2 pos);

    int spawnNo() const { return spawnNo_; }
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    eng::SceneObject* spawn(const std::string& templ, eng::SceneObject* parent);
    int spawnNo_ = 0;
};

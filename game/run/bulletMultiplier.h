#pragma once
// A floating gun on the track: every bullet of the plane that hits it fires one more bullet of its
// own (from a pool); the swarm flying into it takes it away.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ParticleSystem;
class SceneObject;
}  // namespace eng

class planegunmanager;

class bulletMultiplier : public eng::Component {
    ENG_COMPONENT(bulletMultiplier)
public:
    bulletMultiplier();

    std::vector<eng::Ref<eng::SceneObject>> availableBullets;  // pool
    std::string spawnBullets;                                  // bullet template
    eng::Ref<eng::SceneObject> bulletParent;
    eng::Ref<planegunmanager> planeGm;
    eng::Ref<eng::ParticleSystem> muzzlePart;

    void RestoreBullet(eng::SceneObject* bullet);

    int fired() const { return fired_; }
    bool taken() const { return isDOne_; }
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

private:
    void Shoot();
    void Gone();

    bool isDOne_ = false;
    bool isFirst_ = true;
    bool isShake_ = false;
    bool detached_ = false;
    int fired_ = 0;
};

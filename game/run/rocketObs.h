#pragma once
// An enemy rocket. A track rocket waits, armed, until the swarm comes within 120 units, then is
// released: it leaves its group, the HUD warns of it, and it flies 120 units at the swarm (or up)
// and is gone. A homing rocket flies at the camera. Bullets can shoot it down for 5 cash.
// The warning stays on while any released rocket still flies.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class OffScreenIndicator;
class SceneObject;
}  // namespace eng

class planegunmanager;
class ringsParent;

class rocketObs : public eng::Component {
    ENG_COMPONENT(rocketObs)
public:
    rocketObs();

    static constexpr float kReleaseDistance = 120;
    static constexpr int kShotDownCash = 5;

    bool isDone = false;
    bool isPlane = false;
    float moveSpeed = 3;
    eng::Ref<eng::SceneObject> FirePart;
    eng::Ref<eng::OffScreenIndicator> tr;
    bool canmove = false;
    float moveDelay = 2;
    eng::Ref<ringsParent> rP;
    float moveTime = 3;
    bool checkDistance = false;
    eng::Ref<eng::SceneObject> playerTransform;
    bool moveFront = true;
    float health = 1;
    eng::Ref<planegunmanager> planeGm;

    bool Damage(int v);
    void DestroyRocket();

    bool released() const { return released_; }
    float distance() const { return Dis; }
    // Whether a released rocket of this engine is still on its way.
    static bool anyInFlight(const eng::Engine& engine);
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void Release();
    void FlightEnded();
    void endFlight();

    float Dis = 0;
    bool released_ = false;
    eng::TweenHandle flight_;
    eng::Ref<eng::SceneObject> mainCam;
};

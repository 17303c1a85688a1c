#pragma once
// One gate group of the track: its gates side by side, an optional obstacle ring, enemy rocket,
// drone and bullet multiplier. It is revealed as the swarm nears it; the swarm passing its trigger
// reveals the next group, and the drop group starts the plane's drop.
//
// A sliding group swings its gates from side to side while its animator is enabled (the bool "rev"
// starts the other way); a turning group, fired with "rotate", swaps its gates over and back.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Image;
class SceneObject;
}  // namespace eng

class newrocketContrlr;
class obs;
class ringmanager;
class rings;
class rocketObs;

class ringsParent : public eng::Component {
    ENG_COMPONENT(ringsParent)
public:
    ringsParent();

    eng::Ref<eng::SceneObject> spawnPos;  // child 0 is where a lone gate stands
    std::vector<eng::Ref<rings>> ringsC;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::SceneObject> gatesRoot;  // what slides and turns
    eng::Ref<rocketObs> RocketObj;
    eng::Ref<eng::SceneObject> RocketParent;
    eng::Ref<obs> RingObs;
    int obsCount = 1;
    eng::Ref<eng::SceneObject> obsParent;
    bool bombDrop = false;
    bool isAttackLevel = false;
    eng::Ref<ringmanager> rM;
    bool isSpawnedFirst = false;
    bool isCollected = false;
    bool hasRocket = false;
    bool upRing = false;
    std::vector<eng::Ref<eng::Image>> RingImg;
    float slideWidth = 1.6f;    // how far the gates swing either way
    float slideSeconds = 2.4f;  // one swing there and back

    void SetCount(int n, float x);
    void SetAction(int ringNo, int no, int value, int varValue, eng::Ref<newrocketContrlr> rC, float deciVal);
    void MakeShootable(int ringNo, int variation);
    void EnableAnim(bool rev);
    void SideRotateAnim();
    void SetObsCount(int count, bool isAnim, float x, float radius, int kind, float spacing, bool flat);
    void EnableRocket(float x);
    void SetDrones(float x, bool isArmed);
    void AddonsRing(int ringNo);
    void SetRingIcon(std::string sprite);
    void SetFireRingIcon(std::string sprite);
    void PunchScaleRings();
    void SetPos(float minX, float maxX);

    bool isDone() const { return isDone_; }
    bool isFireRing() const { return isFireRing_; }
    bool isSiderotate() const { return isSiderotate_; }
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;
    void update() override;

private:
    void DeactivateGroup();
    void DropBomb();
    void StartTurning();

    bool isSiderotate_ = false;
    bool isrev_ = false;
    bool isDone_ = false;
    bool isFireRing_ = false;
    double slideTime_ = 0;
};

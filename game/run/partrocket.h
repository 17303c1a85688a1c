#pragma once
// A missile in flight at the end zone (pooled by the end zone): it flies its 20 arc points, turning
// to face the next, and on arrival reports the landing to its building, explodes and returns to
// the end zone's idle pool. On its first use it takes the swarm's missile as its model; later uses
// hide the swarm's missile instead. In the home base the same flight carries a brick: it grows from
// its start scale as it leaves and on arrival lays itself into the building under construction.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class endPart;
class explosionParent;
class gamemanager;
class meshRocket;
class partsDestroyer;
class PlayerBase;

class partrocket : public eng::Component {
    ENG_COMPONENT(partrocket)
public:
    static constexpr int kPoints = 20;

    std::vector<eng::Vec3> movePoints = std::vector<eng::Vec3>(kPoints);
    bool canmove = false;
    float moveSpeed = 20;
    float distance = 0;
    eng::Ref<partsDestroyer> pD;
    bool isFirst = false;  // it already carries a missile model
    eng::Ref<endPart> eP;
    eng::Ref<explosionParent> endP;
    eng::Ref<gamemanager> gM;
    bool isLast = false;
    bool idestroy = false;
    bool isPlayerBase = false;
    eng::Vec3 startScale{1, 1, 1}, FinalScale{1, 1, 1};
    bool isMiss = false;
    int missileType = 0;         // which explosion it ends in
    eng::Ref<PlayerBase> pBase;  // a brick's base

    void MoveRocket(const std::vector<eng::Vec3>& points, meshRocket* missile, partsDestroyer* building);

protected:
    void update() override;

private:
    void arrive();

    eng::Vec3 currentTarget{0, 0, 0};
    int moveCount = 0;
};

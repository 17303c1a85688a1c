#pragma once
// An object the boss throws at the plane. It flies straight at the plane, spinning (or facing it,
// for a rocket), and slows after its first second. Five turret bullets chip it and the sixth
// destroys it, which costs the boss 20 health. Reaching the plane costs the plane a third of its
// boss-fight health; on the first boss level it only vanishes. A prop the boss picked up comes back
// where it lay a moment after its throw is over, so a long fight keeps throwing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class AIManager;
class Boss;
class ShooterCntrl;
class planeCntrlr;

class throwobjects : public eng::Component {
    ENG_COMPONENT(throwobjects)
public:
    throwobjects();

    static constexpr int kBossDamage = 20;

    eng::Ref<eng::SceneObject> playerPos;
    float speed = 15;
    float redSPeed = 7;  // after the first second
    float rotSpeed = 30;
    float health = 5;
    eng::Ref<Boss> bS;
    bool canHit = false;
    eng::Ref<AIManager> aM;
    eng::Ref<ShooterCntrl> sC;
    bool isDone = false;  // has reached the plane
    bool isRoket = false;
    eng::Ref<planeCntrlr> pC;
    bool isFirst = false;  // start position recorded
    eng::Ref<eng::SceneObject> startPos;
    // Where the boss picked it up (set by its first pick-up); none for the boss's own rockets.
    eng::Ref<eng::SceneObject> homeParent;
    eng::Vec3 homeLocal{};
    static constexpr double kReturnSeconds = 1.0;

    void Kill();
    void Dead();
    void SlowDown();
    void ReturnToHand();

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void onEnable() override;
    void update() override;

private:
    void blast(eng::Vec3 at);
    // The throw is over: hidden, and a picked-up prop goes back where it lay.
    void finish();
    bool firstBossLevel() const;
};

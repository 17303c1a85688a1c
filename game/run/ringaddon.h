#pragma once
// A breakable blocker on a gate (wood, or a steel gate with a turning handle). Bullets take its
// health down and break pieces off; once broken it hands the gate its trigger back, so the swarm
// can take the gate. Touched by the swarm it bumps the swarm back: wood once, steel every time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class RigidBody;
class SceneObject;
}  // namespace eng

class AudioManager;
class PlaneHealthShow;
class newrocketContrlr;
class planegunmanager;

class ringaddon : public eng::Component {
    ENG_COMPONENT(ringaddon)
public:
    ringaddon();

    int health = 300;
    bool isDone = false;
    eng::Ref<planegunmanager> planegM;
    eng::Ref<eng::SceneObject> healthBarpos;
    std::string Objname;
    std::vector<eng::Ref<eng::RigidBody>> rbs;  // the loose pieces, front first
    eng::Ref<eng::SceneObject> wholeObj, rbObj;
    float explosionForce = 800;
    float explosionRadius = 800;
    int breakNo = 1;
    bool isSteelGate = false;
    eng::Ref<eng::SceneObject> gateHandleObj;
    eng::Ref<eng::Collider> myCollider;
    eng::Ref<eng::Collider> ringColl;
    eng::Ref<newrocketContrlr> rc;
    eng::Ref<AudioManager> aM;
    int damage = 0;
    int doubleDamage = 0;

    // Sets the health and how many pieces a hit breaks off.
    void SetHealth(int value);
    // Pieces broken per hit: at least one, whatever the counts (integer divisions).
    static int PiecesPerHit(int pieces, int health);
    void TakeDamage(int amount);

    int defaultHealth() const { return defaultHealth_; }
    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;

private:
    void BreakSomePieces();
    void BreakAllPieces();
    void LoosenPiece(eng::RigidBody& piece, eng::Vec3 at);
    void swapToPieces();
    PlaneHealthShow* gateBar() const;

    int defaultHealth_ = 300;
    bool isFirst_ = true;
    bool canbreak_ = false;
    bool canBounce_ = true;
    float rotVal_ = 0;
};

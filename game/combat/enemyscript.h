#pragma once
// A soldier of the boss stage. It stands, or roams between its points; a turret bullet or a blast
// ragdolls it once, counts the kill and the combo, takes one off the living soldiers and hides it
// 3 s later. A dead soldier ignores every further hit.
//   alive (idle or roaming) -> dead (ragdoll) -> hidden
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Material;
class ParticleSystem;
class Renderer;
class RigidBody;
class SceneObject;
}  // namespace eng

class AIManager;
class AudioManager;

class enemyscript : public eng::Component {
    ENG_COMPONENT(enemyscript)
public:
    enemyscript();

    std::vector<eng::Ref<eng::RigidBody>> rb;  // the ragdoll
    eng::Ref<eng::Animator> anim;
    bool isDone = false;  // shot once
    bool isRoaming = false;
    std::vector<eng::Ref<eng::SceneObject>> movePos;
    eng::Ref<eng::SceneObject> runPos;
    float delayTimer = 1;
    float moveSpeed = 5;
    eng::Ref<eng::Renderer> mesh;
    float dis = 0;
    eng::Ref<AudioManager> aM;
    bool isDead = false;
    eng::Ref<eng::ParticleSystem> HitParticle;
    eng::Ref<eng::SceneObject> gunObj;
    std::shared_ptr<eng::Material> DeadMat;
    bool countAdded = false;  // already taken off the living count

    void BulletKill(eng::Vec3 p);
    void BlastKill(eng::Vec3 p);
    void IsKinematic(bool yes, eng::Vec3 p);
    void Win();
    void Hide();

    bool writeState(nlohmann::ordered_json& out) const override;
    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void start() override;
    void update() override;

private:
    void die(eng::Vec3 p, float force, float radius);
    void ragdoll(eng::Vec3 p, float upward, float force, float radius);
    void uncount();
    void pickTarget();

    eng::Ref<AIManager> ai_;
};

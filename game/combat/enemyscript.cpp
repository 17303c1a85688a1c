/*
 * Runs a soldier from wandering to ragdoll. Bullet and blast hits both go through die, which
 * counts the kill once, and uncount, which lowers the shared living total once. IsKinematic(false)
 * takes another path: it ragdolls the soldier without marking it dead or touching either count.
 */
#include "game/combat/enemyscript.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "game/combat/AIManager.h"
#include "game/combat/AudioManager.h"
#include "game/combat/enemyManager.h"

namespace {
constexpr double kHideSeconds = 3;
constexpr float kArrived = 0.1f;
}  // namespace

enemyscript::enemyscript() {
    auto& ops = operations();
    ENG_OP(ops, Win);
    ENG_OP(ops, Hide);
}

void enemyscript::start() {
    for (auto& body : rb)
        if (body) body->setKinematic(true);
    if (isRoaming) {
        if (gunObj) gunObj->setActive(false);
        if (anim) anim->setBool("Run", true);
        // A zero timer makes the first update choose a destination at once.
        delayTimer = 0;
    }
    if (!aM) aM = AudioManager::instance;
    ai_ = AIManager::Instance;
    // This must precede the star thresholds being taken from totalEnemies; a soldier added later
    // would raise the live count but not the limits.
    if (ai_ && ai_->eM) ai_->eM->totalEnemies += 1;
}

void enemyscript::update() {
    if (!isRoaming || isDead || movePos.empty()) return;
    const float dt = static_cast<float>(time().deltaTime);
    // A new point is drawn when the timer runs out, even if the last one was not reached, and also
    // on arrival. The draw may repeat the same point.
    if (delayTimer <= 0) {
        pickTarget();
        delayTimer = engine().logicRng().range(1.0f, 4.1f);
    } else {
        delayTimer -= dt;
    }
    if (!runPos) return;
    const eng::Vec3 here = transform().position();
    const eng::Vec3 target = runPos->transform().position();
    const eng::Vec3 to = target - here;
    dis = glm::length(to);
    const float step = moveSpeed * dt;
    // Landing on the target when it lies within one step prevents overshoot, and also avoids
    // dividing by zero when dis is 0. At speed 5 and a 0.02 s frame, a step is 0.1.
    transform().setPosition(dis <= step ? target : here + to / dis * step);
    // At almost no distance there is no direction to face.
    if (dis > 1e-4f) transform().lookAt(target);
    if (dis < kArrived) pickTarget();
}

void enemyscript::pickTarget() {
    runPos = movePos[static_cast<size_t>(engine().logicRng().range(0, static_cast<int>(movePos.size())))];
}

void enemyscript::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("bullet") || isDone || isDead) return;
    isDone = true;
    BulletKill(other.transform().position());
    uncount();
}

// The flag is separate from isDead because die does not lower the living count itself; its callers
// do so through here.
void enemyscript::uncount() {
    if (countAdded) return;
    countAdded = true;
    if (ai_ && ai_->eM) ai_->eM->totalEnemies -= 1;
}

void enemyscript::ragdoll(eng::Vec3 p, float upward, float force, float radius) {
    // An enabled animator would keep posing the limbs against the physics.
    if (anim) anim->setEnabled(false);
    for (auto& body : rb) {
        if (!body) continue;
        body->setKinematic(false);
        body->addForce({0, upward, 0}, eng::ForceMode::Impulse);
        body->addExplosionForce(force, p, radius);
    }
    if (mesh && DeadMat) mesh->setSharedMaterial(DeadMat);
    moveSpeed = 0;
    if (aM) aM->PlayDie();
}

void enemyscript::die(eng::Vec3 p, float force, float radius) {
    // Killed once: a blast and then a bullet, or two blasts, count one kill.
    if (isDead) return;
    isDead = true;
    ragdoll(p, 10, force, radius);
    if (ai_) {
        ai_->AddKillWholeCount(1);
        ai_->ShowBonusBlastKill(1, transform().position());
    }
    callLater("Hide", kHideSeconds);
}

void enemyscript::BulletKill(eng::Vec3 p) { die(p, 1000, 700); }

void enemyscript::BlastKill(eng::Vec3 p) {
    // This must be tested before die, which sets isDead itself.
    if (isDead) return;
    die(p, 100, 70);
    uncount();
}

void enemyscript::IsKinematic(bool yes, eng::Vec3 p) {
    if (yes) {
        for (auto& body : rb)
            if (body) body->setKinematic(true);
        return;
    }
    ragdoll(p, 100, 500, 20);
    // Since isDead stays false here, clearing isRoaming is what stops update from walking the
    // ragdoll.
    isRoaming = false;
}

void enemyscript::Win() {
    if (anim) {
        // The dance is only for show, so it draws from the presentation generator and leaves the
        // logic sequence undisturbed.
        anim->setInt("danceno", engine().presentationRng().range(0, 3));
        anim->setTrigger("dance");
    }
    transform().setLocalEulerAngles({0, 0, 0});
}

void enemyscript::Hide() { object().setActive(false); }

bool enemyscript::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isRoaming);
    ENG_STATE(out, isDead);
    ENG_STATE(out, countAdded);
    return true;
}

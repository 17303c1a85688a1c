/*
 * Flies a thrown object at the plane and settles how the throw ends. Enabling the component starts
 * a throw: onEnable puts the object at its start, makes it hittable and schedules SlowDown, and
 * update then closes in on playerPos. onTriggerEnter ends the throw through a turret bullet or
 * contact with the plane, and both ways go through finish, which hides the object. A prop with a
 * homeParent is laid back by ReturnToHand with the component disabled, ready to be enabled for
 * another throw.
 */
#include "game/combat/throwobjects.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/combat/AIManager.h"
#include "game/combat/Boss.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/planeCntrlr.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"

namespace {
constexpr int kFirstBossLevel = 4;  // the level counter of the first boss stage
constexpr float kFirstBossSpeed = 2;
}  // namespace

// onEnable and finish schedule SlowDown and ReturnToHand by string, so the names registered here
// and those strings must change together.
throwobjects::throwobjects() {
    ENG_OP(operations(), Kill);
    ENG_OP(operations(), Dead);
    ENG_OP(operations(), SlowDown);
    ENG_OP(operations(), ReturnToHand);
}

// Matches this one level exactly; without an IngameUI the answer is false and the object behaves
// as on other levels.
bool throwobjects::firstBossLevel() const {
    const IngameUI* ui = IngameUI::Instance.get();
    return ui && ui->levelNoPref == kFirstBossLevel;
}

void throwobjects::onEnable() {
    if (!isFirst) {
        isFirst = true;
        // The marker is a sibling, not a child, so it stays behind when the object flies off and
        // still follows the shared parent.
        eng::SceneObject* mark =
            engine().createObject("StartPos", object().transform().parent() ? &object().transform().parent()->object() : nullptr);
        mark->transform().setPosition(transform().position());
        startPos = mark;
    } else if (startPos) {
        transform().setPosition(startPos->transform().position());
    }
    canHit = true;
    // Drops a call left over from an earlier enable, which would otherwise slow this throw before
    // its second is up.
    cancelCalls("SlowDown");
    callLater("SlowDown", 1);
}

void throwobjects::SlowDown() {
    if (firstBossLevel()) {
        speed = kFirstBossSpeed;
        redSPeed = kFirstBossSpeed;
    } else {
        speed = redSPeed;
    }
}

void throwobjects::update() {
    if (!playerPos) return;
    const float dt = static_cast<float>(time().deltaTime);
    const eng::Vec3 target = playerPos->transform().position();
    const eng::Vec3 here = transform().position();
    const eng::Vec3 to = target - here;
    const float left = glm::length(to);
    const float step = speed * dt;
    // Lands exactly on the target when the step would reach or pass it: at speed 15 and a frame of
    // 0.02 s the step is 0.3, so 0.25 left ends on the target. This branch also takes a distance
    // of 0, which keeps the division by left valid.
    transform().setPosition(left <= step ? target : here + to / left * step);
    if (isRoket) {
        if (left > 1e-4f) transform().lookAt(target);
    } else {
        transform().rotate({0, 0, rotSpeed * dt});
    }
}

void throwobjects::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("bullet")) {
        // finish clears canHit, so further bullet contacts after the end of a throw do nothing,
        // and a prop lying at home cannot be shot.
        if (!canHit) return;
        const eng::Vec3 at = other.transform().position();
        // Health is tested before it is lowered: hits take it from 5 to 0, and the next one finds
        // 0 and goes on to the destruction below.
        if (health > 0) {
            if (aM) aM->PlayHit(at, 0);
            health -= 1;
            return;
        }
        if (bS) bS->ReduceHealth(kBossDamage);
        blast(at);
        finish();
        return;
    }
    if (!other.compareTag("Player")) return;
    // The reached flag stays from an earlier throw: a re-thrown object that reaches the plane again
    // does no harm, but its throw ends there instead of riding on the plane.
    if (isDone || firstBossLevel()) {
        isDone = true;
        finish();
        return;
    }
    isDone = true;
    Kill();
}

// Without a homeParent the object just stays hidden. The return is scheduled after the object is
// deactivated, so it depends on delayed calls running for inactive objects.
void throwobjects::finish() {
    canHit = false;
    cancelCalls("SlowDown");
    object().setActive(false);
    if (homeParent) callLater("ReturnToHand", kReturnSeconds);
}

void throwobjects::ReturnToHand() {
    if (!homeParent || (bS && bS->isDead)) return;
    // Lying still until the boss picks it up and throws it again (which enables it).
    setEnabled(false);
    transform().setParent(&homeParent->transform(), false);
    transform().setLocalPosition(homeLocal);
    object().setActive(true);
}

void throwobjects::blast(eng::Vec3 at) {
    if (aM) aM->PlayBlast(at);
    gamemanager* gm = gamemanager::Instance.get();
    if (gm) {
        gm->BlastSlowMo();
        // The shake is centred on the boss when there is one, otherwise on the point of impact.
        gm->Shake(bS ? bS->transform().position() : at);
    }
    if (aM) aM->ShowBossKill(transform().position(), 1);
}

void throwobjects::Kill() {
    // Uses the turret set on this object, or else the plane's. ReduceBossPlane is called once per
    // contact, and its answer decides between the hurt with a full blast and a plain blast with a
    // shake; both end in finish.
    ShooterCntrl* turret = sC ? sC.get() : (pC ? pC->sC.get() : nullptr);
    const eng::Vec3 at = transform().position();
    if (turret && turret->ReduceBossPlane()) {
        turret->Hurt(100, pC.get());
        Dead();
    } else {
        if (aM) aM->PlayBlast(at);
        if (gamemanager* gm = gamemanager::Instance.get()) gm->Shake(bS ? bS->transform().position() : at);
    }
    finish();
    if (pC && pC->bossFightRotateAnim) pC->bossFightRotateAnim->setEnabled(false);
}

// Destroyed at the plane: the blast of a destroyed object, without the boss losing health.
void throwobjects::Dead() { blast(transform().position()); }

bool throwobjects::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, health);
    ENG_STATE(out, speed);
    ENG_STATE(out, canHit);
    ENG_STATE(out, isDone);
    return true;
}

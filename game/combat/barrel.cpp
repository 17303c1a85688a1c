/*
 * A bullet entering the trigger sets off one explosion, which acts on what stands nearby according
 * to its tag, plays the hit effect, shakes the view and swaps the intact model for flying
 * fragments. Disabling the object undoes the swap and arms it again, with isDone guarding a single
 * life and isBroken lasting across them.
 */
#include "game/combat/barrel.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/AIBuilding.h"
#include "game/combat/AIManager.h"
#include "game/combat/enemyscript.h"
#include "game/run/gamemanager.h"

barrel::barrel() {
    auto& ops = operations();
    ENG_OP(ops, RocketBreak);
    ENG_OP(ops, pieceBreak);
    ENG_OP(ops, Explode);
}

void barrel::onTriggerEnter(eng::SceneObject& other) {
    if (!other.compareTag("bullet") || isDone) return;
    // Set before the blast, so a second bullet arriving later finds the barrel already spent.
    isDone = true;
    Explode();
}

void barrel::Explode() {
    const eng::Vec3 at = transform().position();
    // Collect first: the blast changes tags and hides what it reaches.
    const auto near = engine().module<eng::PhysicsWorld>().overlapSphere(at, kBlastRadius);
    std::vector<eng::Ref<eng::SceneObject>> hit;
    for (eng::Collider* c : near) hit.emplace_back(&c->object());
    for (auto& ref : hit) {
        eng::SceneObject* o = ref.get();
        // The barrel's own collider lies inside the sphere, and an object may vanish while earlier
        // ones are being handled, which the references reveal as null.
        if (!o || o == &object()) continue;
        if (o->compareTag("Buildings")) {
            if (auto* b = o->getComponent<AIBuilding>()) b->EnablePieces(at);
        } else if (o->compareTag("zoom")) {
            if (auto* soldier = o->getComponent<enemyscript>()) soldier->BlastKill(at);
        } else if (o->compareTag("pieces")) {
            if (auto* body = o->getComponent<eng::RigidBody>()) {
                // A kinematic body ignores forces, so this has to come before the explosion force.
                body->setKinematic(false);
                body->addExplosionForce(500, at, 200);
            }
        }
    }
    if (AIManager* ai = AIManager::Instance.get()) ai->PlayRocketHit(at);
    gamemanager* gm = gM ? gM.get() : gamemanager::Instance.get();
    if (gm) gm->Shake(at);
    RocketBreak();
    pieceBreak();
    isBroken = true;
}

void barrel::RocketBreak() {
    if (DeactiveObj) DeactiveObj->setActive(false);
}

void barrel::pieceBreak() {
    if (pieces) pieces->setActive(true);
    const eng::Vec3 at = transform().position();
    for (auto& body : rbs) {
        if (!body) continue;
        // Explode sets isBroken only after this runs, so the first explosion leaves the fragments
        // where they were placed; later ones bring them back to their parent's origin, since the
        // previous blast scattered them.
        if (isBroken) body->transform().setLocalPosition({0, 0, 0});
        body->object().setActive(true);
        body->setKinematic(false);
        body->addExplosionForce(500, at, 200);
    }
}

// Motion is cleared before the bodies become kinematic, so no speed from the last blast carries
// into the next. isBroken is kept on purpose of the reset in pieceBreak.
void barrel::onDisable() {
    for (auto& body : rbs) {
        if (!body) continue;
        body->zeroVelocity();
        body->setKinematic(true);
        body->object().setActive(false);
    }
    if (DeactiveObj) DeactiveObj->setActive(true);
    isDone = false;
}

bool barrel::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isDone);
    ENG_STATE(out, isBroken);
    return true;
}

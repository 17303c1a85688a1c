/*
 * Carries a blocker from its first hit to its removal. Contacts arrive in onTriggerEnter: the
 * swarm gets bumped, while bullets go on to TakeDamage, which lowers the health, feeds the bar
 * held by the gun manager and then calls BreakSomePieces or, at zero health, BreakAllPieces.
 * Loosened pieces leave the shared list rbs as they fly off. SetHealth derives the pieces per hit
 * from the size of that list, so the list has to be filled first.
 */
#include "game/run/ringaddon.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/AudioManager.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/planegunmanager.h"
#include "game/run/newrocketContrlr.h"

ringaddon::ringaddon() {
    ENG_OP(operations(), SetHealth);
    ENG_OP(operations(), TakeDamage);
}

// Divides the larger count by the smaller, both raised to at least 1 so that no division meets a
// zero: 30 pieces with 10 health give 3 per hit.
int ringaddon::PiecesPerHit(int pieces, int health) {
    pieces = std::max(pieces, 1);
    health = std::max(health, 1);
    return std::max(pieces > health ? pieces / health : health / pieces, 1);
}

void ringaddon::SetHealth(int value) {
    health = defaultHealth_ = value;
    breakNo = PiecesPerHit(static_cast<int>(rbs.size()), health);
}

PlaneHealthShow* ringaddon::gateBar() const {
    planegunmanager* gun = planegM.get();
    return gun ? gun->gateHshow.get() : nullptr;
}

void ringaddon::start() {
    if (!planegM) planegM = planegunmanager::Instance;
    if (!aM) aM = AudioManager::instance;
    Objname = object().name();
    // Read once at start; without a gun manager it is 0, and a bullet then breaks pieces without
    // taking health.
    damage = planegM ? planegM->bulletDamage : 0;
    doubleDamage = damage * 2;
}

void ringaddon::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("Player")) {
        // Wood gives way after one bump; steel stops the swarm every time.
        if (!isSteelGate && !canBounce_) return;
        canBounce_ = false;
        if (rc) rc->BumbObs();
        return;
    }
    if (other.compareTag("bullet")) TakeDamage(damage);
    else if (other.compareTag("multibullet")) TakeDamage(doubleDamage);
}

void ringaddon::TakeDamage(int amount) {
    if (isDone) return;
    // Wood changes to its loose pieces on the first hit, before any can be broken off; steel stays
    // whole until BreakAllPieces.
    if (!isSteelGate && !canbreak_) swapToPieces();
    health -= amount;
    if (PlaneHealthShow* bar = gateBar()) {
        // The bar gets health cut off at 0: a hit of 50 on 20 health leaves -30 but shows 0.
        const eng::SceneObject* at = healthBarpos ? healthBarpos.get() : &object();
        bar->SetDroneFiller(static_cast<float>(std::max(health, 0)), static_cast<float>(defaultHealth_),
                            at->transform().position(), isFirst_, &transform(), Objname);
        isFirst_ = false;
    }
    if (health <= 0) {
        // The object outlives this call by the destroy delay, and the flag makes later hits return
        // early meanwhile.
        isDone = true;
        if (PlaneHealthShow* bar = gateBar()) bar->DisableObj();
        BreakAllPieces();
        if (myCollider) myCollider->setEnabled(false);
        if (ringColl) ringColl->setEnabled(true);
        if (aM) aM->Play("Woodbreak");
        return;
    }
    BreakSomePieces();
    if (aM) aM->Play("Woodhit");
}

void ringaddon::swapToPieces() {
    canbreak_ = true;
    if (wholeObj) wholeObj->setActive(false);
    if (rbObj) rbObj->setActive(true);
}

void ringaddon::LoosenPiece(eng::RigidBody& piece, eng::Vec3 at) {
    // Kinematic bodies ignore forces, so this must come before the explosion and the torque.
    piece.setKinematic(false);
    piece.setUseGravity(true);
    piece.addExplosionForce(explosionForce, at, explosionRadius);
    piece.addTorque({0, 20, 0}, eng::ForceMode::Impulse);
    eng::SceneObject& o = piece.object();
    o.transform().setParent(nullptr, true);
    o.engine().destroy(o, 1.0);
}

void ringaddon::BreakSomePieces() {
    if (isSteelGate) {
        if (gateHandleObj) {
            // The angle adds up over hits (-90, -180, ...), giving each tween an absolute target.
            rotVal_ -= 90;
            eng::tween::rotateLocal(gateHandleObj->transform(), {rotVal_, 0, 0}, 0.3);
        }
        return;
    }
    const eng::Vec3 at = rbObj ? rbObj->transform().position() : transform().position();
    const int n = std::min(breakNo, static_cast<int>(rbs.size()));
    for (int i = 0; i < n; ++i) {
        // Copied out before the erase, which would leave a reference into the vector dangling.
        eng::Ref<eng::RigidBody> piece = rbs.front();
        rbs.erase(rbs.begin());
        if (piece) LoosenPiece(*piece, at);
    }
}

void ringaddon::BreakAllPieces() {
    // Wood was already swapped in TakeDamage; steel gets its only swap here.
    if (isSteelGate) swapToPieces();
    const eng::Vec3 at = transform().position();
    for (auto& piece : rbs)
        if (piece) LoosenPiece(*piece, at);
    rbs.clear();
    transform().setParent(nullptr, true);
    engine().destroy(object(), 1.0);
}

bool ringaddon::writeState(nlohmann::ordered_json& out) const {
    out["name"] = object().name();
    ENG_STATE(out, health);
    ENG_STATE(out, isDone);
    ENG_STATE(out, isSteelGate);
    out["pieces"] = rbs.size();
    ENG_STATE(out, breakNo);
    return true;
}

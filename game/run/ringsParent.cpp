/*
 * Runs one gate group from its setup to its removal. The setters switch gates on, pass operations
 * to rings and place the obstacle ring, rocket and drones; EnableAnim has to come before SetCount
 * if a lone gate is to slide, because SetCount places it by the animator's state. Afterwards
 * update swings gatesRoot sideways and a looping tween turns it. On contact with the Player the
 * group asks rM for the next one and later switches itself off.
 */
#include "game/run/ringsParent.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/run/ObsManager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/obs.h"
#include "game/run/ringmanager.h"
#include "game/run/rings.h"
#include "game/run/rocketObs.h"

ringsParent::ringsParent() {
    auto& ops = operations();
    ENG_OP(ops, EnableAnim);
    ENG_OP(ops, SideRotateAnim);
    ENG_OP(ops, PunchScaleRings);
    ENG_OP(ops, SetRingIcon);
    ENG_OP(ops, SetFireRingIcon);
    ENG_OP(ops, DeactivateGroup);
    ENG_OP(ops, DropBomb);
}

void ringsParent::start() {
    // Repeats the settings stored by EnableAnim and SideRotateAnim; StartTurning ignores a second
    // request while its tween runs.
    if (isSpawnedFirst && anim) anim->setBool("rev", isrev_);
    if (isSiderotate_) StartTurning();
    // update multiplies by the animator's speed, so the swing slows too: 2.4 seconds become 4.8.
    if (isAttackLevel && anim) anim->setSpeed(0.5f);
}

void ringsParent::update() {
    if (!anim || !anim->enabled() || !gatesRoot || slideSeconds <= 0) return;
    slideTime_ += time().deltaTime * anim->speed();
    // One full sine per slideSeconds: with 2.4 seconds and width 1.6, x is 1.6 at 0.6 s, 0 at 1.2
    // s and -1.6 at 1.8 s. isrev_ swaps the sides.
    const double phase = 2.0 * 3.14159265358979 * slideTime_ / slideSeconds;
    eng::Transform& t = gatesRoot->transform();
    eng::Vec3 p = t.localPosition();
    p.x = static_cast<float>(std::sin(phase)) * slideWidth * (isrev_ ? -1.0f : 1.0f);
    t.setLocalPosition(p);
}

// Switches on the first n gates and leaves the others as they were. A single gate moves to child 0
// of spawnPos, or keeps its own position if there is none, and takes x when it does not slide.
void ringsParent::SetCount(int n, float x) {
    n = std::clamp(n, 0, static_cast<int>(ringsC.size()));
    if (n == 1 && ringsC[0]) {
        eng::SceneObject* place = spawnPos ? spawnPos->childObject(0) : nullptr;
        eng::Vec3 at = place ? place->transform().localPosition() : ringsC[0]->transform().localPosition();
        // A sliding lone gate swings about the template's centre; a still one stands where authored.
        if (!(anim && anim->enabled())) at.x = x;
        ringsC[0]->transform().setLocalPosition(at);
        ringsC[0]->object().setActive(true);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (ringsC[static_cast<size_t>(i)]) ringsC[static_cast<size_t>(i)]->object().setActive(true);
}

// An index without a gate is ignored. One gate on fire rate or range marks the whole group as a
// fire group, and nothing clears that mark.
void ringsParent::SetAction(int ringNo, int no, int value, int varValue, eng::Ref<newrocketContrlr> rC, float deciVal) {
    if (ringNo < 0 || ringNo >= static_cast<int>(ringsC.size()) || !ringsC[static_cast<size_t>(ringNo)]) return;
    ringsC[static_cast<size_t>(ringNo)]->SetMethod(no, value, varValue, rC, deciVal);
    if (varValue == 2 || varValue == 3) isFireRing_ = true;
}

void ringsParent::MakeShootable(int ringNo, int variation) {
    if (ringNo < 0 || ringNo >= static_cast<int>(ringsC.size()) || !ringsC[static_cast<size_t>(ringNo)]) return;
    if (variation != 0 && variation != 1) return;  // fire gates are never shot
    rings& gate = *ringsC[static_cast<size_t>(ringNo)];
    gate.isShootable = true;
    gate.object().setTag("shootablerings");
}

void ringsParent::EnableAnim(bool rev) {
    isrev_ = rev;
    if (!anim) return;
    anim->setEnabled(true);
    anim->setBool("rev", rev);
}

void ringsParent::SideRotateAnim() {
    isSiderotate_ = true;
    if (anim) anim->setTrigger("rotate");
    StartTurning();
}

// Turns half a circle about z and back without end. Both start and SideRotateAnim come here, so
// the isTweening check keeps a second relative rotation from adding to the first.
void ringsParent::StartTurning() {
    if (!gatesRoot || eng::tween::isTweening(*gatesRoot)) return;
    eng::tween::rotateBy(gatesRoot->transform(), {0, 0, 180}, 3.0,
                         {.ease = eng::Ease::InOutBack, .loops = -1, .loopMode = eng::LoopMode::Yoyo});
}

void ringsParent::SetObsCount(int count, bool /*isAnim*/, float x, float radius, int kind, float spacing, bool flat) {
    // Stored before the early return, so writeState reports a count of 0 as well.
    obsCount = count;
    if (count <= 0 || !RingObs) return;  // an empty ring lays out nothing
    eng::Transform& ring = RingObs->transform();
    eng::Vec3 p = ring.position();
    p.x = x;
    ring.setPosition(p);
    RingObs->object().setActive(true);
    RingObs->SurrounderObjectCount = count;
    RingObs->SpawnObs(radius, kind, spacing, flat);
}

// Creates the rocket switched off, then decides when it is armed. Normally it starts measuring its
// distance at once; in a group spawned first it stays inactive and unarmed, and rM receives the
// group as startRocket.
void ringsParent::EnableRocket(float x) {
    if (!rM || rM->rocketPrefab.empty() || !RocketParent) return;
    eng::Engine& e = engine();
    eng::SceneObject* o = e.templates().instantiate(e, rM->rocketPrefab, RocketParent.get());
    rocketObs* rocket = o ? o->getComponent<rocketObs>() : nullptr;
    if (!rocket) return;
    o->setActive(false);
    rocket->rP = this;
    RocketObj = rocket;
    hasRocket = true;
    eng::Transform& holder = RocketParent->transform();
    eng::Vec3 p = holder.position();
    p.x = x;
    holder.setPosition(p);
    if (!isSpawnedFirst) {
        rocket->checkDistance = true;
        o->setActive(true);
    } else {
        // A rocket in sight at the menu waits for the run to start.
        rM->startRocket = this;
        isSpawnedFirst = false;
    }
}

void ringsParent::SetDrones(float x, bool isArmed) {
    ObsManager* m = rM && rM->obsM ? rM->obsM.get() : ObsManager::Instance.get();
    if (m) m->SpawnDrones(x, isArmed, obsParent.get());
}

// Without its collider the gate still shows, but neither the swarm nor a bullet can trigger it.
void ringsParent::AddonsRing(int ringNo) {
    if (ringNo < 0 || ringNo >= static_cast<int>(ringsC.size()) || !ringsC[static_cast<size_t>(ringNo)]) return;
    if (eng::Collider* c = ringsC[static_cast<size_t>(ringNo)]->ringCollider.get()) c->setEnabled(false);
}

void ringsParent::SetRingIcon(std::string sprite) {
    for (auto& img : RingImg)
        if (img) img->setSprite(sprite);
}

void ringsParent::SetFireRingIcon(std::string sprite) { SetRingIcon(std::move(sprite)); }

void ringsParent::PunchScaleRings() {
    for (auto& gate : ringsC)
        if (gate && gate->object().activeSelf()) eng::tween::punchScale(gate->transform(), eng::Vec3(0.1f), 0.5, 10, 1);
}

void ringsParent::SetPos(float minX, float maxX) {
    if (minX > maxX) std::swap(minX, maxX);
    eng::Vec3 p = transform().localPosition();
    p.x = engine().logicRng().range(minX, maxX);
    transform().setLocalPosition(p);
}

void ringsParent::onTriggerEnter(eng::SceneObject& other) {
    // The first contact counts; another would reveal one group too many and schedule the calls
    // below twice.
    if (isDone_ || !other.compareTag("Player")) return;
    isDone_ = true;
    spdlog::info("enableNext Ring");
    if (rM) rM->EnableNextRing();
    // Both methods are named by strings, so a rename has to change these too. The drop comes at
    // 0.5 seconds, while the group is still active, ahead of the switch-off at 2.
    callLater("DeactivateGroup", 2.0);
    if (bombDrop) callLater("DropBomb", 0.5);
}

void ringsParent::DeactivateGroup() { object().setActive(false); }

void ringsParent::DropBomb() {
    if (rM && rM->rC) rM->rC->DropBomb();
}

bool ringsParent::writeState(nlohmann::ordered_json& out) const {
    out["name"] = object().name();
    out["active"] = object().activeInHierarchy();
    out["isDone"] = isDone_;
    ENG_STATE(out, isCollected);
    ENG_STATE(out, bombDrop);
    ENG_STATE(out, upRing);
    ENG_STATE(out, isSpawnedFirst);
    out["isFireRing"] = isFireRing_;
    ENG_STATE(out, obsCount);
    ENG_STATE(out, hasRocket);
    out["icon"] = !RingImg.empty() && RingImg[0] ? RingImg[0]->sprite() : std::string();
    // Counts each gate's own switch, so a hidden group still reports its gates while "active" is
    // false.
    int gates = 0;
    for (const auto& g : ringsC)
        if (g && g->object().activeSelf()) ++gates;
    ENG_STATE(out, gates);
    return true;
}

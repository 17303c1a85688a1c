/*
 * Flies an enemy rocket and settles how it ends. A track rocket armed by ringsParent measures its
 * distance in update until Release starts a straight tween; one with isPlane set heads for the
 * camera from the start. For a released rocket, the tween's end, a fatal hit, garbage contact and
 * being disabled all lead to endFlight, which clears released_. The HUD warning goes off when no
 * rocket has that flag left.
 */
#include "game/run/rocketObs.h"

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/OffScreenIndicator.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/EconomyManager.h"
#include "game/run/IngameUI.h"
#include "game/run/newrocketContrlr.h"

namespace {

// The caller has to clear its own released_ first, or the rocket would count itself and the
// warning would stay on.
void hideRocketWarning(const eng::Engine& engine) {
    if (rocketObs::anyInFlight(engine)) return;
    if (IngameUI* ui = IngameUI::Instance.get()) ui->Rocket(false);
}

}  // namespace

rocketObs::rocketObs() {
    ENG_OP(operations(), DestroyRocket);
    operations().set("Damage", std::function<void(int)>([this](int v) { Damage(v); }));
}

bool rocketObs::anyInFlight(const eng::Engine& engine) {
    for (const rocketObs* r : engine.findComponents<rocketObs>(true))
        if (r->released_ && !r->object().markedForDestruction()) return true;
    return false;
}

void rocketObs::start() {
    if (isPlane) {
        if (FirePart) FirePart->setActive(true);
        transform().setParent(nullptr, true);
        if (tr) tr->setEnabled(true);
        if (eng::Camera* cam = eng::Camera::main(engine())) mainCam = &cam->object();
        // A homing rocket does not pass through Release, and onTriggerEnter ignores bullets until
        // canmove is set.
        canmove = true;
        return;
    }
    IngameUI* ui = IngameUI::Instance.get();
    if (ui && ui->rC) playerTransform = &ui->rC->object();
    planeGm = planegunmanager::Instance;
}

void rocketObs::update() {
    if (isPlane) {
        if (!mainCam) return;
        const eng::Vec3 target = mainCam->transform().position();
        const eng::Vec3 here = transform().position();
        const eng::Vec3 to = target - here;
        const float left = glm::length(to);
        const float step = moveSpeed * static_cast<float>(time().deltaTime);
        // Landing on the target once the step reaches it prevents overshoot and a division by zero
        // distance. At speed 3 and 0.02 seconds a step is 0.06.
        transform().setPosition(left <= step ? target : here + to / left * step);
        if (left > 1e-4f) transform().lookAt(target);
        return;
    }
    if (!checkDistance || !playerTransform) return;
    Dis = glm::length(playerTransform->transform().position() - transform().position());
    if (Dis <= kReleaseDistance) {
        // Cleared first, so the release happens once; Dis then keeps the distance at which it
        // happened.
        checkDistance = false;
        Release();
    }
}

void rocketObs::Release() {
    // The group switches itself off after the swarm passes. As its child the rocket would be
    // disabled too, and onDisable would end the flight.
    transform().setParent(nullptr, true);
    isDone = false;
    released_ = true;
    canmove = true;
    if (IngameUI* ui = IngameUI::Instance.get()) ui->Rocket(true);
    eng::Ref<rocketObs> self(this);
    const eng::TweenOptions done{.ease = eng::Ease::Linear, .onComplete = [self] {
                                     if (self) self->FlightEnded();
                                 }};
    const eng::Vec3 p = transform().position();
    // The flight follows one axis and does not track the swarm: from z 300 it ends at 180, which
    // is 40 units a second with moveTime 3.
    if (moveFront) {
        spdlog::info("MoveFront");
        flight_ = eng::tween::moveAxis(transform(), eng::Axis::Z, p.z - kReleaseDistance, moveTime, eng::Space::World, done);
    } else {
        flight_ = eng::tween::moveAxis(transform(), eng::Axis::Y, p.y + kReleaseDistance, moveTime, eng::Space::World, done);
    }
}

void rocketObs::endFlight() {
    // Repeated calls do nothing, so the disable that follows a kill does not end the flight twice.
    if (!released_) return;
    released_ = false;
    flight_.kill();
    hideRocketWarning(engine());
}

void rocketObs::FlightEnded() {
    endFlight();
    engine().destroy(object());
}

void rocketObs::DestroyRocket() {
    endFlight();
    engine().destroy(object());
}

void rocketObs::onDisable() { endFlight(); }

// Returns true when the hit brings the rocket down; health of exactly 0 counts, so 1 health falls
// to one hit of 1.
bool rocketObs::Damage(int v) {
    health -= static_cast<float>(v);
    if (health > 0) return false;
    const eng::Vec3 at = transform().position();
    endFlight();
    IngameUI* ui = IngameUI::Instance.get();
    if (ui && ui->rC) ui->rC->DestroyRocket(at);
    EconomyManager* economy = ui && ui->eM ? ui->eM.get() : engine().findComponent<EconomyManager>();
    if (economy) economy->AddObsMoney(kShotDownCash, at);
    object().setActive(false);
    object().setTag("Untagged");
    return true;
}

void rocketObs::onTriggerEnter(eng::SceneObject& other) {
    // A tag that merely contains "garbage" matches, and this end pays no cash.
    if (other.tag().find("garbage") != std::string::npos) {
        spdlog::info("Garbage");
        DestroyRocket();
        return;
    }
    if (!other.compareTag("bullet") && !other.compareTag("multibullet")) return;
    // A rocket still waiting for release cannot be shot, and isDone keeps a second bullet from
    // paying the cash again.
    if (!canmove || isDone) return;
    const eng::Vec3 at = transform().position();
    // start returns early for a homing rocket without filling planeGm, hence the fallback to the
    // shared instance.
    planegunmanager* gun = planeGm ? planeGm.get() : planegunmanager::Instance.get();
    if (Damage(1)) {
        isDone = true;
        IngameUI* ui = IngameUI::Instance.get();
        if (ui && ui->rC) ui->rC->KillBreakParticle(0, at);
        if (gun) gun->PlayExplodeParticle(at);
    } else if (gun) {
        gun->PlayHitParticle(at);
    }
}

bool rocketObs::writeState(nlohmann::ordered_json& out) const {
    out["name"] = object().name();
    ENG_STATE(out, checkDistance);
    out["released"] = released_;
    ENG_STATE(out, isDone);
    ENG_STATE(out, health);
    ENG_STATE(out, Dis);
    out["z"] = transform().position().z;
    return true;
}

/*
 * Drives a run from its start to its result. GameStart picks the boss stage or the rocket drop
 * behind a one-time latch, ChangeCam steps through the camera list as the run moves on, and
 * CheckWin decides once between failure and a win. The wins end in the HUD's Win call, for rockets
 * after an optional slow-motion routine. The slow-motion routines all write the engine's single
 * time scale, so the last write holds.
 */
#include "game/run/gamemanager.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/basemanager.h"
#include "game/combat/planeCntrlr.h"
#include "game/run/IngameUI.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "game/services/analytics/MyGameTj.h"

eng::Ref<gamemanager> gamemanager::Instance;

gamemanager::gamemanager() {
    auto& ops = operations();
    ENG_OP(ops, GameStart);
    // By name it skips the start latch, so only developers may call it that way.
    ops.set("StartRocketGame", std::function<void()>([this] {
                if (!engine().developer()) {
                    spdlog::warn("gamemanager.StartRocketGame by name needs the developer setting; ignored");
                    return;
                }
                StartRocketGame();
            }));
    ENG_OP(ops, StartBaseGame);
    ENG_OP(ops, SetSky);
    ENG_OP(ops, SetEndSky);
    ENG_OP(ops, RocketSKinWin);
    ENG_OP(ops, BaseWin);
    ENG_OP(ops, SetLight);
    ENG_OP(ops, RvDoubleGun);
    ENG_OP(ops, StartSlowMO);
    ENG_OP(ops, BlastSlowMo);
    ENG_OP(ops, ChangeCam);
    ENG_OP(ops, DisableAll);
    ENG_OP(ops, EnableAll);
    ENG_OP(ops, DisableControllers);
    ENG_OP(ops, EnableControllers);
}

void gamemanager::onCreate() {
    eng::claimInstance(Instance, this);
    engine().targetFrameRate = 60;
    MyGameTj::HomeShow();
}

void gamemanager::GameStart() {
    // The latch makes repeated start calls harmless. isBaseLevel is read only here, so it must be
    // set before the first call.
    if (isDone) return;
    isDone = true;
    if (isBaseLevel) startRoutine(BaseStart());
    else StartRocketGame();
}

void gamemanager::StartRocketGame() {
    if (mainCam) mainCam->setActive(true);
    if (rC) rC->StartRocket();
    // Without a ring manager the plane is told false and no rocket is spawned, but canStart is
    // still set.
    if (pC) pC->MovePlane(rM && rM->l.StartRocket);
    canStart = true;
    if (rM) {
        rM->SpawnFirstRocket();
        rM->StartRocketDrop();
    }
}

void gamemanager::StartBaseGame() {
    // Shares the latch with GameStart, so the boss stage can never start twice.
    if (isDone) return;
    isDone = true;
    startRoutine(BaseStart());
}

// Timeline of the boss stage: the camera steps on at once, the turret and gun come in after 0.7 s,
// the tutorial shows at 1.7 s and hides at 3.7 s. Each object is checked when its step is reached,
// so a scene may leave some out.
eng::Routine gamemanager::BaseStart() {
    ChangeCam(false);
    canStart = true;
    if (pC) pC->FadeVol();
    co_await eng::waitSeconds(0.7);
    if (planeAnim) planeAnim->setBool("slow", true);
    if (bM) bM->MoveBg();
    if (pC) {
        if (pC->planeParent) pC->planeParent->setActive(false);
        if (pC->epicExtras) pC->epicExtras->setActive(false);
    }
    // This object's own turret comes first; the plane's is used only when none is set here.
    if (ShooterCntrl* turret = sC ? sC.get() : (pC ? pC->sC.get() : nullptr)) turret->StartMoving = true;
    if (gunObj) gunObj->setActive(true);
    if (gameplayPanel) gameplayPanel->setActive(true);
    co_await eng::waitSeconds(1.0);
    if (cB) cB->defaultBlendTime = 0.3f;
    if (tutorialObj) tutorialObj->setActive(true);
    co_await eng::waitSeconds(2.0);
    if (tutorialObj) tutorialObj->setActive(false);
}

// Callers must rule out an empty table first, because size 0 also yields index 0. With four
// entries, 6 becomes 3 and -1 becomes 0, each with an error in the log.
size_t gamemanager::backgroundIndex(int bgno, size_t size, const char* table) const {
    // Content checks cover the shipped layouts; a bad index from elsewhere falls back to the nearest entry.
    const int last = static_cast<int>(size) - 1;
    if (bgno < 0 || bgno > last) {
        spdlog::error("background {} has no entry in {} ({} entries); using {}", bgno, table, size,
                      std::clamp(bgno, 0, std::max(last, 0)));
        return static_cast<size_t>(std::clamp(bgno, 0, std::max(last, 0)));
    }
    return static_cast<size_t>(bgno);
}

void gamemanager::SetSky(int bgno) {
    auto& render = engine().module<eng::RenderSettings>();
    if (!skies.empty()) render.setSkybox(skies[backgroundIndex(bgno, skies.size(), "skies")]);
    if (!fogColor.empty()) render.setFogColor(fogColor[backgroundIndex(bgno, fogColor.size(), "fogColor")]);
}

// Colour and sky are looked up separately, so a scene may fill either table and keep the run's
// value for the other. The background number comes from the current level, or 0 without a ring
// manager.
void gamemanager::SetEndSky() {
    auto& render = engine().module<eng::RenderSettings>();
    render.setFogStartDistance(500);
    render.setFogEndDistance(650);
    const int bgno = rM ? rM->l.bgNo : 0;
    if (!fogEndColor.empty()) render.setFogColor(fogEndColor[backgroundIndex(bgno, fogEndColor.size(), "fogEndColor")]);
    if (!endSkies.empty()) render.setSkybox(endSkies[backgroundIndex(bgno, endSkies.size(), "endSkies")]);
}

// Only the first call counts, so a late landing cannot turn a failure into a win. Stars must
// already be in the HUD: 0 fails and 1 wins, and with no HUD the result is a failure that is only
// logged.
void gamemanager::CheckWin(float delay, bool isSlowMOOff) {
    if (checkedWin) return;
    if (!UI || UI->starVal <= 0) {
        if (UI) UI->Fail(2, false);
        spdlog::info("Fail");
    } else {
        RocketWin(delay, isSlowMOOff);
        spdlog::info("Win!");
    }
    checkedWin = true;
}

void gamemanager::RocketWin(float delay, bool isSlowMOOff) {
    engine().setTimeScale(1);
    startRoutine(RocketSlowMO(delay, isSlowMOOff));
}

// The win screen is requested after the time scale is back at 1. The slow path runs at 0.2, then
// 0.6, and then restores 1; the other path goes straight to the HUD.
eng::Routine gamemanager::RocketSlowMO(float delay, bool isSlowMOOff) {
    if (isSlowMOOff) {
        engine().setTimeScale(1);
        if (UI) UI->Win(delay);
        co_return;
    }
    engine().setTimeScale(0.2);
    co_await eng::waitSeconds(0.2);
    engine().setTimeScale(0.6);
    co_await eng::waitSeconds(0.3);
    engine().setTimeScale(1);
    if (UI) UI->Win(delay);
}

void gamemanager::RocketSKinWin(float delay) {
    if (ChestObj) ChestObj->setActive(false);
    // The same delay postpones the panel's removal and is handed to the win screen, so the two
    // stay in step.
    if (EpicSkinUnlockPanel) engine().destroy(*EpicSkinUnlockPanel, delay);
    if (UI) UI->Win(delay);
}

void gamemanager::BaseWin(float delay) {
    if (ChestObj) ChestObj->setActive(false);
    if (gunObj) eng::tween::moveLocal(gunObj->transform(), {0, 0, -0.85f}, 1.0);
    if (EpicSkinUnlockPanel) engine().destroy(*EpicSkinUnlockPanel, delay);
    if (gunObj) gunObj->setActive(false);
    if (UI) UI->Win(delay);
    SetLight();
}

void gamemanager::SetLight() {
    if (DirectionLight && finalLightRot) DirectionLight->transform().setRotation(finalLightRot->transform().rotation());
}

void gamemanager::RvDoubleGun() {
    isDoubleGun = true;
    if (gunObj) gunObj->setActive(false);
    // gunObj now refers to the double gun, so BaseStart and BaseWin act on it without knowing
    // about the swap.
    gunObj = doubleGunObj;
    if (gunObj) gunObj->setActive(true);
    if (sC) sC->SetGuns(false);
}

void gamemanager::Shake(eng::Vec3 position) {
    if (cI) cI->generateImpulseAt(position, eng::math::kForward);
}

void gamemanager::BulletShake(eng::Vec3 position) {
    if (bulletcI) bulletcI->generateImpulseAt(position, eng::math::kUp);
}

void gamemanager::StartSlowMO() {
    if (!isSlowMO) startRoutine(SlowMO());
}

// Unlike StartSlowMO, this does not look at isSlowMO, so a blast gets its slow motion even after
// an earlier one.
void gamemanager::BlastSlowMo() { startRoutine(SlowMO()); }

eng::Routine gamemanager::SlowMO() {
    isSlowMO = true;
    engine().setTimeScale(0.2);
    co_await eng::waitSeconds(0.2);
    engine().setTimeScale(1);
}

// Steps one camera on, or three when startRocket is true: from camera 0 that is 1 or 3. With five
// cameras, a step of three from 3 would give 6, so it is logged and camera 4 is used. The old
// camera is switched off before the new one comes on, which also holds when both are the same.
void gamemanager::ChangeCam(bool startRocket) {
    if (cameras.empty()) return;
    const int last = static_cast<int>(cameras.size()) - 1;
    if (cameraCount >= 0 && cameraCount <= last && cameras[cameraCount]) cameras[cameraCount]->setActive(false);
    int next = cameraCount + (startRocket ? 3 : 1);
    if (next > last) {
        spdlog::error("camera {} does not exist ({} cameras); staying on camera {}", next, cameras.size(), last);
        next = last;
    }
    cameraCount = next;
    if (cameras[cameraCount]) cameras[cameraCount]->setActive(true);
}

void gamemanager::DisableAll() {
    for (auto& o : disableObjs)
        if (o) o->setActive(false);
}

// This includes entry 0, so it also brings back controllers that DisableControllers had switched
// off.
void gamemanager::EnableAll() {
    for (auto& o : disableObjs)
        if (o) o->setActive(true);
}

void gamemanager::DisableControllers() {
    if (!disableObjs.empty() && disableObjs[0]) disableObjs[0]->setActive(false);
}

void gamemanager::EnableControllers() {
    if (!disableObjs.empty() && disableObjs[0]) disableObjs[0]->setActive(true);
}

bool gamemanager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, canStart);
    ENG_STATE(out, isDone);
    ENG_STATE(out, cameraCount);
    ENG_STATE(out, isSlowMO);
    ENG_STATE(out, checkedWin);
    ENG_STATE(out, WinPowerNo);
    ENG_STATE(out, passPowerNo);
    // Read from the engine rather than a field, so it shows the scale in force, whoever set it.
    out["timeScale"] = engine().timeScale();
    return true;
}

/*
 * Runs the end of a level, where the swarm fires its missiles at a row of buildings. The trigger
 * leads to StartEndDestroy, which prepares the swarm, cameras and first building; StartShoot then
 * sets canShoot, and update calls launch once a frame while it holds. launch spends the swarm's
 * power missile by missile, nextBuilding moves along the row, and the last missile hands over to
 * brake. rocketPower, the power of one missile, is shared by these steps and must be recomputed
 * between buildings. Shots draw from the logic random source, so the order of the draws matters.
 */
#include "game/run/endPart.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/AudioManager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PrefKeys.h"
#include "game/run/IngameUI.h"
#include "game/run/explosionParent.h"
#include "game/run/gamemanager.h"
#include "game/run/meshRocket.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/partrocket.h"
#include "game/run/partsDestroyer.h"

namespace {
constexpr float kBrakePerSecond = 40;
constexpr int kWideFrom = 8, kBiggerBlastFrom = 10, kBossFrom = 12;

// The entry of a table for an index read from outside: the nearest one, logged once per table.
template <class T>
const T* nearestEntry(const std::vector<T>& list, int i, const char* table, bool& reported) {
    if (list.empty()) return nullptr;
    const int last = static_cast<int>(list.size()) - 1;
    // With 3 entries, index 5 becomes 2 and a negative index becomes 0.
    const int at = std::clamp(i, 0, last);
    if (at != i && !reported) {
        reported = true;
        spdlog::warn("{} has no entry {} ({} entries); using {}", table, i, list.size(), at);
    }
    return &list[static_cast<size_t>(at)];
}
}  // namespace

endPart::endPart() {
    auto& ops = operations();
    ENG_OP(ops, StartEndDestroy);
    ENG_OP(ops, StartShoot);
    ENG_OP(ops, FailDestroyRocket);
    ENG_OP(ops, ChangeEndCam);
    ENG_OP(ops, SaveBoss);
    ENG_OP(ops, SaveHighSCore);
    ENG_OP(ops, ShowBossCam);
}

void endPart::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        jackpotBossNopref = PrefKeys::jackpotBossNopref.read(*prefs);
        jackpotbossHealthMultiPref = PrefKeys::jackpotbossHealthMultiPref.read(*prefs);
        HighscoreBoardNoPref = PrefKeys::HighscoreBoardNoPref.read(*prefs);
    }
    currentHighScoreNo = HighscoreBoardNoPref;
    currentBossName = bossNameFor(jackpotBossNopref);
    // One flag list serves both emoji lists, wins first and fails after them; SetEmojies counts on
    // these sizes, so the lists must not grow later.
    emojiShown_.assign(Winemojies.size() + Failemojies.size(), false);
}

std::string endPart::bossNameFor(int number) const {
    if (bossNames.empty()) return "";
    // A number past the list gets the first name, not the last: with 3 names, number 3 gives entry
    // 0.
    return number >= 0 && static_cast<size_t>(number) < bossNames.size() ? bossNames[static_cast<size_t>(number)] : bossNames[0];
}

void endPart::start() {
    if (const newrocketContrlr* swarm = rC.get()) {
        startRocketSpeed = swarm->rocketData.startRocketSpeed;
        rocketSpeeds = swarm->rocketData.rocketSpeeds;
        startBigCam = swarm->rocketData.startBigCam;
        rocketVarno = swarm->rocketData.varNo;
    }
}

void endPart::onTriggerEnter(eng::SceneObject& other) {
    if (reachedEnd || !other.compareTag("Player")) return;
    // Set before the setup so that a second "Player" contact cannot repeat it. StartEndDestroy
    // sets it too, for when it is called directly as an operation; the raising of the buildings
    // and the mini event start only from here.
    reachedEnd = true;
    StartEndDestroy();
    startRoutine(RaiseBuildings());
    if (rC) rC->CallEndMiniEvent();
}

void endPart::StartEndDestroy() {
    newrocketContrlr* swarm = rC.get();
    if (!swarm) return;
    reachedEnd = true;
    swarm->eP = this;
    if (eM) eM->SetReward(static_cast<float>(swarm->currentPowerNo), false);
    buildingIndex_ = 0;
    currentBuilding = endBuildings.empty() ? eng::Ref<partsDestroyer>() : endBuildings[0];
    if (currentBuilding && currentBuilding->healthBarUI) currentBuilding->healthBarUI->setActive(true);
    if (startBigCam) {
        for (auto& r : storedpRocket)
            if (r) r->transform().setLocalScale(eng::Vec3(1.5f));
        swarm->swipeSpeed = 40;
        swarm->xMin = -9;
        swarm->xMax = 9;
        if (gM) gM->ChangeCam(false);
        if (swarm->rocketObj) eng::tween::scale(swarm->rocketObj->transform(), 2.5f, 1.0);
    } else if (gM) {
        gM->ChangeCam(false);
    }
    if (cB) cB->defaultBlendTime = 1.5f;
    swarm->RotateBombEnd();
    recomputePower();
    if (IngameUI* UI = IngameUI::Instance.get()) {
        if (UI->gameplayPanel) UI->gameplayPanel->setActive(false);
        UI->ShowPowerTarget();
    }

    // Counts the buildings from the front whose health is within the swarm's whole power, each
    // compared by itself and not summed. With power 100 and healths 40, 80 and 120 the count is 2,
    // which picks entry 2 of lastMoveSpeed. An empty slot also ends the count.
    int clears = 0;
    for (const auto& b : endBuildings) {
        if (!b || b->totalHealth > swarm->powerLevel) break;
        ++clears;
    }
    // Static, so the warning appears once per run of the program and not once per level.
    static bool reportedSpeed = false;
    if (const float* s = nearestEntry(lastMoveSpeed, clears, "lastMoveSpeed", reportedSpeed)) swarm->finalMoveSpeed = *s;
    swarm->isEndPart = true;
    swarm->SetLevelSlider();
    if (gM) gM->SetEndSky();

    // -1 means that no high score is stored. Other values are the index of a child of PartsParent,
    // and one without a usable building only logs a warning.
    if (HighscoreBoardNoPref != -1 && highScoreObj && PartsParent) {
        const eng::Transform& parts = PartsParent->transform();
        eng::Transform* building = HighscoreBoardNoPref < parts.childCount() ? parts.child(HighscoreBoardNoPref) : nullptr;
        partsDestroyer* d = building ? building->object().getComponent<partsDestroyer>() : nullptr;
        if (d && d->HighScoreBoardPos) {
            eng::Transform& board = highScoreObj->transform();
            board.setParent(&d->HighScoreBoardPos->transform(), false);
            board.setLocalPosition({0, 0, 0});
            board.setLocalScale(eng::Vec3(1));
            highScoreObj->setActive(true);
        } else {
            spdlog::warn("HighscoreBoardNoPref {} names no building of the row ({}); no board", HighscoreBoardNoPref,
                         parts.childCount());
        }
    }
}

// Building i starts to rise 0.5 + 0.1 x i seconds after the trigger, so the ninth starts at 1.3 s.
// An empty slot keeps its 0.1 s, and a building destroyed meanwhile is skipped because the
// reference is read at its turn.
eng::Routine endPart::RaiseBuildings() {
    co_await eng::waitSeconds(0.5);
    for (size_t i = 0; i < endBuildings.size(); ++i) {
        if (partsDestroyer* b = endBuildings[i].get()) {
            b->object().setActive(true);
            eng::tween::moveAxis(b->transform(), eng::Axis::Y, 0, 0.6, eng::Space::Self, {.ease = eng::Ease::OutBack});
        }
        co_await eng::waitSeconds(0.1);
    }
}

void endPart::StartShoot() {
    // After a failure or the end of the game nothing may switch the launching on again.
    if (failing_ || gameOver) return;
    canShoot = true;
    fireTimer = rateofFire;
    if (AudioManager* aM = AudioManager::instance.get()) aM->Play("bossbomb");
}

void endPart::recomputePower() {
    if (!rC || rC->activeRocketList.empty()) return;
    // Whole division: power 100 over 7 missiles is 14 each. The 2 left over are spent with the
    // last missile, which takes whatever power remains. An empty list returns above and keeps the
    // old value, which also avoids dividing by zero.
    rocketPower = rC->powerLevel / static_cast<int>(rC->activeRocketList.size());
}

void endPart::nextBuilding() {
    ++buildingIndex_;
    // Past the end of the row this becomes empty, and no shooting is started.
    currentBuilding = buildingIndex_ < endBuildings.size() ? endBuildings[buildingIndex_] : eng::Ref<partsDestroyer>();
    if (!currentBuilding) return;
    if (currentBuilding->healthBarUI) currentBuilding->healthBarUI->setActive(true);
    // Reached while the one before was still under attack: it is attacked at once.
    if (currentBuilding->done()) StartShoot();
}

void endPart::update() {
    const float dt = static_cast<float>(time().deltaTime);
    // brake goes first because it may call StartShoot when the swarm comes to rest, and launch
    // then fires in the same frame.
    if (stopRockets) brake(dt);
    if (canShoot) launch();
}

// Fires at most one missile per call, in one of three cases: a miss, a building with less health
// than one missile's power, or an ordinary hit. While missiles remain each case returns by itself;
// the last missile falls through to the end of the method, where the swarm starts to brake.
void endPart::launch() {
    newrocketContrlr* swarm = rC.get();
    partsDestroyer* building = currentBuilding.get();
    if (!swarm || swarm->activeRocketList.empty() || !building) {
        if (gameOver) return;
        canShoot = false;
        gameOver = true;
        if (swarm) {
            swarm->currentLevel = 0;
            swarm->DisplayLevelText(1);
        }
        return;
    }
    meshRocket* missile = swarm->activeRocketList.front().get();
    // Read before ShootMissile lowers it, since both the choice of case and the power paid below
    // need the health before the hit.
    const int H = building->totalHealth;
    // The upper bound is left out, so r is 0 to 99: an accuracy of 90 misses on 91 to 99, which is
    // 9 draws in 100.
    const int r = engine().logicRng().range(0, 100);
    partrocket* flying = nullptr;
    // Called once the flight is set up, so that the check for an empty list after it no longer
    // counts the missile just fired.
    auto leaveSwarm = [&] {
        swarm->activeRocketList.erase(swarm->activeRocketList.begin());
        swarm->spawnCount = std::max(0, swarm->spawnCount - 1);
    };
    if (static_cast<float>(r) > swarm->rocketAccuracy) {
        flying = takeRocket();
        flying->isMiss = true;
        const eng::Vec3 from = missile ? missile->transform().position() : swarm->transform().position();
        Trajectory(from, building->missPoint(engine().logicRng().range(0, 1 << 16)));
        flying->MoveRocket(points, missile, building);
        leaveSwarm();
        if (!swarm->activeRocketList.empty()) {
            // A miss costs as much power as a hit, though the building keeps its health.
            swarm->ReducePower(rocketPower);
            return;
        }
    } else if (H < rocketPower) {
        if (building->isHit) {
            // Too little health left for a missile: the power pays the rest and the row moves on.
            // A critical hit can leave the health below zero; an overshoot gives no power back.
            swarm->ReducePower(std::max(H, 0));
            // The order counts: nextBuilding may set canShoot again through StartShoot, so it must
            // be cleared before, and the next launch needs the new rocketPower.
            canShoot = false;
            recomputePower();
            nextBuilding();
            return;
        }
        // A building not hit yet still gets its missile, but the swarm pays only the health that
        // was left: with rocketPower 14 and health 5 it pays 5, and the rest is shared out again
        // by recomputePower.
        flying = takeRocket();
        if (missile) ShootMissile(*flying, *missile, building->aimPoint(engine().logicRng().range(0, 1 << 16)));
        leaveSwarm();
        if (!swarm->activeRocketList.empty()) {
            swarm->ReducePower(std::max(H, 0));
            canShoot = false;
            recomputePower();
            nextBuilding();
            return;
        }
    } else {
        flying = takeRocket();
        if (missile) ShootMissile(*flying, *missile, building->aimPoint(engine().logicRng().range(0, 1 << 16)));
        leaveSwarm();
        if (!swarm->activeRocketList.empty()) {
            swarm->ReducePower(rocketPower);
            return;
        }
    }
    // The last missile is away: the power is spent and the swarm brakes.
    swarm->ReducePower(swarm->powerLevel);
    swarm->slowRocket = false;
    stopRockets = true;
    // brake counts down from the speed the swarm has now.
    rocketSpeed = swarm->moveSpeed;
    // flying is set on every path that gets here, since the one case without a missile returns
    // early and takeRocket never gives null.
    flying->isLast = true;
}

// Reuses an idle missile, dropping dead references on the way, or makes one from the template, or
// from a bare object if there is no template. The links to this component, exP and gM are set only
// on creation and stay with a reused missile. storedpRocket keeps every missile made, pRocket only
// the idle ones.
partrocket* endPart::takeRocket() {
    while (!pRocket.empty()) {
        eng::Ref<partrocket> r = pRocket.back();
        pRocket.pop_back();
        if (r) {
            r->object().setActive(true);
            return r.get();
        }
    }
    eng::Engine& e = engine();
    eng::SceneObject* o = nullptr;
    if (!pRocketPrefab.empty() && e.templates().has(pRocketPrefab)) o = e.templates().instantiate(e, pRocketPrefab, nullptr);
    if (!o) o = e.createObject("partrocket");
    partrocket* r = o->getComponent<partrocket>();
    if (!r) r = o->addComponent<partrocket>();
    r->eP = this;
    r->endP = exP;
    r->gM = gM;
    r->moveSpeed = startRocketSpeed;
    o->setActive(true);
    storedpRocket.emplace_back(r);
    return r;
}

void endPart::ReturnRocket(partrocket& rocket) { pRocket.emplace_back(&rocket); }

void endPart::ShootMissile(partrocket& flying, meshRocket& missile, eng::Vec3 aim) {
    newrocketContrlr* swarm = rC.get();
    partsDestroyer* building = currentBuilding.get();
    if (!swarm || !building) return;
    const int r2 = engine().logicRng().range(0, 100);
    // Fills points, which MoveRocket is given below, so it has to come first.
    Trajectory(missile.transform().position(), aim);
    flying.isMiss = false;
    flying.missileType = swarm->selectedRocketNo;
    building->randomPosList.push_back(aim);
    flying.MoveRocket(points, &missile, building);
    // r2 is 0 to 99, so a critical rate of 10 covers the draws 0 to 10, which is 11 in 100. The
    // building then loses twice rocketPower, while launch still charges for one missile.
    const bool critical = swarm->rocketCriticalHit >= static_cast<float>(r2);
    building->ReduceHealth(critical ? rocketPower * 2 : rocketPower, critical);
    // Taken after the hit: true when the health left is under one missile's power, the same test
    // launch makes before its next shot.
    flying.idestroy = building->totalHealth < rocketPower;
}

// Overwrites points with an arc that swings to alternate sides from shot to shot. The sine is 0 at
// the start and 1 halfway: with width 4 and height 2 the middle point lies 4 aside and 2 up, and
// the point at a quarter about 2.8 and 1.4. The index is divided by the number of points, so the
// last one stops one step short of end.
void endPart::Trajectory(eng::Vec3 start, eng::Vec3 end) {
    eng::Rng& rng = engine().logicRng();
    isRight = !isRight;
    width = rng.range(1.0f, isRight ? trajectoryWidth.x : trajectoryWidth.y);
    if (!isRight) width = -width;
    height = rng.range(trajectoryHeight.x, trajectoryHeight.y);
    constexpr float kPi = 3.14159265f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(points.size());
        const float bulge = std::sin(kPi * t);
        points[i] = {start.x + (end.x - start.x) * t + width * bulge, start.y + (end.y - start.y) * t + height * bulge,
                     start.z + (end.z - start.z) * t};
    }
}

void endPart::brake(float dt) {
    newrocketContrlr* swarm = rC.get();
    // From a speed of 30 the swarm stands still after 0.75 s. The value may pass below zero in the
    // last frame, so the swarm gets it clamped.
    rocketSpeed -= kBrakePerSecond * dt;
    if (swarm) swarm->moveSpeed = std::max(rocketSpeed, 0.0f);
    if (rocketSpeed > 0) return;
    stopRockets = false;
    if (!swarm) return;
    swarm->moveSpeed = 0;
    if (swarm->LevelDisplayObj) swarm->LevelDisplayObj->setActive(false);
    swarm->stopMovement = true;
    // Stopped short of the building under attack with missiles left: it is in range from here.
    if (!canShoot && !gameOver && currentBuilding && !swarm->activeRocketList.empty()) StartShoot();
}

void endPart::FailDestroyRocket() {
    if (failing_) return;
    failing_ = true;
    canShoot = false;
    startRoutine(FailRockets());
}

eng::Routine endPart::FailRockets() {
    if (newrocketContrlr* swarm = rC.get(); swarm && swarm->RocketUpgradedText)
        swarm->RocketUpgradedText->object().setActive(false);
    if (endBigCam) endBigCam->setActive(true);
    co_await eng::waitSeconds(0.3);
    const int type = rC ? rC->selectedRocketNo : 0;
    // A copy, because the routine waits between missiles and the swarm's own list may change
    // meanwhile. Five living missiles take 0.3 + 5 x 0.1 = 0.8 s until the fail screen is called.
    const std::vector<eng::Ref<meshRocket>> missiles = rC ? rC->activeRocketList : std::vector<eng::Ref<meshRocket>>{};
    for (const auto& m : missiles) {
        if (!m) continue;
        if (exP) exP->PlayFx(m->transform().position(), type, false);
        m->object().setActive(false);
        co_await eng::waitSeconds(0.1);
    }
    if (IngameUI* UI = IngameUI::Instance.get()) UI->Fail(1, false);
}

void endPart::ChangeEndCam() {
    // n is the count before this call, so the ninth and tenth calls take the wide view, the
    // eleventh and twelfth the larger blast, and all from the thirteenth on the boss view. The
    // steps rest on this count alone, so it must be called once per building.
    const int n = destroyed_++;
    newrocketContrlr* swarm = rC.get();
    auto speeds = [&](size_t i, float scale) {
        for (auto& r : storedpRocket) {
            if (!r) continue;
            // A missing speed entry leaves the speed as it was, but the scale still applies.
            if (i < rocketSpeeds.size()) r->moveSpeed = rocketSpeeds[i];
            r->transform().setLocalScale(eng::Vec3(scale));
        }
    };
    if (n == kWideFrom || n == kWideFrom + 1) {
        if (swarm && !swarm->moveSpeeds.empty()) swarm->moveSpeed = swarm->moveSpeeds[0];
        if (endBigCam) endBigCam->setActive(true);
        speeds(0, 2);
        if (swarm && swarm->rocketObj) eng::tween::scale(swarm->rocketObj->transform(), 3.0f, 1.0);
        if (swarm) swarm->SetBigCamDisplay();
    } else if (n == kBiggerBlastFrom || n == kBiggerBlastFrom + 1) {
        if (exP) exP->SetEffectScale(1.3f);
    } else if (n >= kBossFrom) {
        if (exP) exP->SetEffectScale(3);
        speeds(1, 4);
        // Another building may fall within the half second, and the camera change must not be
        // queued twice.
        if (!isCallPending("ShowBossCam")) callLater("ShowBossCam", 0.5);
        if (swarm && swarm->moveSpeeds.size() > 1) swarm->moveSpeed = swarm->moveSpeeds[1];
    }
}

void endPart::ShowBossCam() {
    if (cB) {
        if (rocketVarno == 2) cB->defaultBlendTime = 1.0f;
        else if (rocketVarno == 1) cB->defaultBlendTime = 1.3f;
    }
    if (endBigCam) endBigCam->setActive(false);
    if (bossCam) bossCam->setActive(true);
    // A brake already under way keeps its own falling speed. Otherwise braking starts here,
    // possibly with missiles left, and brake then calls StartShoot at standstill.
    if (stopRockets || !rC) return;
    rC->slowRocket = false;
    stopRockets = true;
    rocketSpeed = rC->moveSpeed;
}

void endPart::SaveBoss() {
    // The numbers rise in memory even without a prefs store. currentBossName is not looked up
    // again, so this scene keeps the name chosen in onCreate.
    ++jackpotBossNopref;
    ++jackpotbossHealthMultiPref;
    if (eng::Prefs* prefs = engine().prefs()) {
        PrefKeys::jackpotBossNopref.write(*prefs, jackpotBossNopref);
        PrefKeys::jackpotbossHealthMultiPref.write(*prefs, jackpotbossHealthMultiPref);
    }
}

void endPart::SaveHighSCore(int i) {
    // Compared with the value read at scene start, so each farther building of the run writes.
    if (i <= HighscoreBoardNoPref) return;
    // Calls must come in rising order: with 3 stored, 4 and then 5 leaves 5, but 5 and then 4
    // would leave 4.
    currentHighScoreNo = i;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::HighscoreBoardNoPref.write(*prefs, i);
}

void endPart::PlaySmokePart(eng::Vec3 pos) {
    if (eng::ParticleSystem* p = smokeParticle.get()) {
        p->transform().setPosition(pos);
        p->play();
    }
}

void endPart::PlayBrickParticle(eng::Vec3 pos) {
    if (eM) eM->PlayBrickParticle(pos);
}

void endPart::PlayMoneyParticle(eng::Vec3 pos) {
    if (eM) eM->PlayMoneyParticle(pos);
}

void endPart::PlayBuildingParticle(eng::Transform& at) {
    if (eng::ParticleSystem* p = buildingFinishParticle.get()) {
        p->transform().setPosition(at.position());
        p->play();
    }
}

void endPart::SpawnRocektTrails(eng::Transform& at) {
    if (RocketTrails.empty()) return;
    const int type = rC ? rC->selectedRocketNo : 0;
    // A type beyond the list takes the last trail: type 5 with 3 entries gives index 2.
    const std::string& name = RocketTrails[static_cast<size_t>(std::clamp(type, 0, static_cast<int>(RocketTrails.size()) - 1))];
    eng::Engine& e = engine();
    if (e.templates().has(name)) e.templates().instantiate(e, name, &at.object());
}

void endPart::SetEmojies(eng::SceneObject& parent, bool isWin) {
    std::vector<eng::Ref<eng::SceneObject>>& list = isWin ? Winemojies : Failemojies;
    // With 3 win emojis, fail emoji 1 has flag 4.
    const size_t offset = isWin ? 0 : Winemojies.size();
    std::vector<size_t> unseen;
    for (size_t i = 0; i < list.size(); ++i)
        if (!emojiShown_[offset + i] && list[i]) unseen.push_back(i);
    // Each emoji is shown once at most; when a list is used up, nothing appears.
    if (unseen.empty()) return;
    // Drawn from the presentation source, so that showing an emoji does not shift the random draws
    // of the shots.
    const size_t pick = unseen[static_cast<size_t>(engine().presentationRng().range(0, static_cast<int>(unseen.size())))];
    emojiShown_[offset + pick] = true;
    eng::SceneObject& icon = *list[pick];
    icon.transform().setParent(&parent.transform(), false);
    icon.transform().setLocalPosition({0, 0, 0});
    icon.setActive(true);
}

bool endPart::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, reachedEnd);
    out["currentBuilding"] = currentBuilding ? static_cast<int>(buildingIndex_) : -1;
    ENG_STATE(out, rocketPower);
    out["launching"] = canShoot;
    out["over"] = gameOver;
    out["destroyed"] = destroyed_;
    out["braking"] = stopRockets;
    // Missiles made minus missiles idle, which holds as long as each is returned once per flight.
    out["flying"] = storedpRocket.size() - pRocket.size();
    ENG_STATE(out, currentBossName);
    ENG_STATE(out, jackpotBossNopref);
    return true;
}

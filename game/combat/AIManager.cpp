/*
 * Plays the shared hit and blast effects and keeps the kill and combo counts with their on-screen
 * texts. The gun in use selects the bullet and blast effects, which are then moved and replayed
 * for each hit. Both kinds of bonus kill feed one combo counter, and each restarts the timer that
 * clears it. Boss damage texts come from a pool used in turn, and slow motion runs as a routine
 * over the engine's time scale.
 */
#include "game/combat/AIManager.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/combat/ShooterCntrl.h"
#include "game/run/VibrationManager.h"

eng::Ref<AIManager> AIManager::Instance;

namespace {

// One system serves all hits of its kind, so it is stopped before it moves and starts afresh at
// the new place. A new hit takes it over from the one before.
void replayAt(eng::ParticleSystem* p, eng::Vec3 pos) {
    if (!p) return;
    p->stop(true);
    p->transform().setPosition(pos);
    p->play();
}

}  // namespace

AIManager::AIManager() {
    auto& ops = operations();
    ENG_OP(ops, SetExplosion);
    ENG_OP(ops, BlastSlowMo);
    ENG_OP(ops, ResetCombo);
}

void AIManager::onCreate() {
    eng::claimInstance(Instance, this);
    // References set beforehand win; the shared instances only fill the gaps. SetExplosion comes
    // last, as it picks from what is in place by then.
    if (!aM) aM = AudioManager::instance;
    if (!vM) vM = VibrationManager::instance;
    if (!MainCam) MainCam = eng::Camera::main(engine());
    SetExplosion();
}

void AIManager::SetExplosion() {
    // The shooter's gun goes before the stored one, which is read only when no shooter is set.
    if (sC) gunShopNoPref = sC->gunShopNoPref;
    else if (eng::Prefs* prefs = engine().prefs()) gunShopNoPref = prefs->getInt("gunShopNoPref", 0);
    // The two lists may differ in length, so the gun is clamped to the longer one and each list is
    // checked again. With 3 hit effects and 2 blast effects, gun 2 gets its hit effect and
    // blastParticle keeps its former value.
    const size_t guns = std::max(gunHitParticle.size(), gunExplodeParticle.size());
    if (guns == 0) return;
    const int last = static_cast<int>(guns) - 1;
    const int g = std::clamp(gunShopNoPref, 0, last);
    if (g != gunShopNoPref) spdlog::error("gun {} has no hit effect ({} guns); using gun {}", gunShopNoPref, guns, g);
    if (static_cast<size_t>(g) < gunHitParticle.size()) bulletParticle = gunHitParticle[static_cast<size_t>(g)];
    if (static_cast<size_t>(g) < gunExplodeParticle.size()) blastParticle = gunExplodeParticle[static_cast<size_t>(g)];
}

// A soundNO of 0 gives the plain hit sound, any other value the concrete one, as AIBuilding asks
// for with 1.
void AIManager::PlayHit(eng::Vec3 pos, int soundNO) {
    replayAt(bulletParticle.get(), pos);
    if (aM) aM->Play(soundNO != 0 ? "bulletconcrete" : "bullethit");
}

void AIManager::PlayBlast(eng::Vec3 pos) {
    replayAt(blastParticle.get(), pos);
    if (aM) aM->PlayBullet("blast", gunShopNoPref, true);
    if (vM) vM->VibrateSuccess();
}

void AIManager::PlayRocketHit(eng::Vec3 pos) {
    replayAt(RocketBlastParticle.get(), pos);
    if (aM) aM->Play("blast");
    if (vM) vM->VibrateCollect();
}

// ---- Kills and combos ----------------------------------------------------------------------

void AIManager::AddKillCount(eng::Vec3 /*pos*/) { AddKillWholeCount(1); }

void AIManager::AddKillWholeCount(int no) {
    killCount += no;
    showKills();
}

void AIManager::showKills() {
    const std::string text = std::to_string(killCount);
    if (killcountText) killcountText->setText(text);
    if (killcountCanvasText) killcountCanvasText->setText(text);
    if (killcountAnim) killcountAnim->setTrigger("go");
}

// Color steps for single kills: a combo of 1 gives 0, 2 gives 1, 3 and 4 give 2, and 5 or more
// give 3.
void AIManager::ShowBonusKill(eng::Vec3 pos) {
    ++comboNo;
    showCombo(comboNo >= 5 ? 3 : comboNo >= 3 ? 2 : comboNo == 2 ? 1 : 0, pos);
}

// Blast kills raise the same counter by several at once, so their steps lie higher: 5 to 9 give 1,
// 10 to 14 give 2, 15 or more give 3. A combo of 3 with 7 added reaches 10 and color 2.
void AIManager::ShowBonusBlastKill(int addNo, eng::Vec3 pos) {
    comboNo += addNo;
    showCombo(comboNo > 14 ? 3 : comboNo >= 10 ? 2 : comboNo >= 5 ? 1 : 0, pos);
}

void AIManager::showCombo(int colorNo, eng::Vec3 pos) {
    bonusColorNo = colorNo;
    // Shown while the streak lasts and gone with it, so an old "x2" never sits on the crosshair.
    if (eng::RectTransform* parent = ComboTextParent.get()) parent->object().setActive(true);
    placeOnScreen(ComboTextParent.get(), pos);
    if (CombocountText) {
        CombocountText->color = bonusColor(colorNo);
        CombocountText->setText("x" + std::to_string(comboNo));
    }
    if (CombocountAnim) CombocountAnim->setTrigger("shake");
    // The pending reset must go first, or the one queued by an earlier kill would end the streak
    // while it is still growing.
    cancelCalls("ResetCombo");
    callLater("ResetCombo", kComboResetSeconds);
}

void AIManager::ResetCombo() {
    comboNo = 0;
    if (eng::RectTransform* parent = ComboTextParent.get()) parent->object().setActive(false);
}

// An index past the list takes the last color, and an empty list gives white.
eng::Color AIManager::bonusColor(int i) const {
    if (bonusColors.empty()) return {1, 1, 1, 1};
    return bonusColors[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(bonusColors.size()) - 1))];
}

void AIManager::placeOnScreen(eng::RectTransform* rect, eng::Vec3 world) const {
    const eng::Camera* cam = MainCam.get();
    if (!rect || !cam) return;
    const eng::Vec3 p = cam->worldToScreenPoint(world);
    // With both anchors at zero, the anchored position counts from that corner and can take the
    // screen point as it is.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {p.x, p.y};
}

// ---- Boss damage pop-ups -------------------------------------------------------------------

void AIManager::ShowBossKill(eng::Vec3 pos, int /*no*/) {
    // The number is for show: 5 to 25 in fives, whatever the real damage.
    const size_t pool = bosshealthText.size();
    if (pool == 0) return;
    // The index is a plain field, so it is brought back into the pool before use. A pool of 3 then
    // goes 0, 1, 2, 0, and a new hit reuses the oldest text.
    if (bossHealthNo < 0 || static_cast<size_t>(bossHealthNo) >= pool) bossHealthNo = 0;
    const size_t i = static_cast<size_t>(bossHealthNo);
    bossHealthNo = static_cast<int>((i + 1) % pool);
    if (i < bosshealthTextParent.size()) placeOnScreen(bosshealthTextParent[i].get(), pos);
    eng::Rng& rng = engine().presentationRng();
    const int colors = static_cast<int>(bonusColors.size());
    // The upper bound is exclusive: four colors draw from entries 1 to 3, leaving out entry 0,
    // which serves the lowest combos. A single color is used as it is.
    const eng::Color color = colors > 1 ? bonusColors[static_cast<size_t>(rng.range(1, colors))] : bonusColor(0);
    const int shown = 5 * rng.range(1, 6);
    if (eng::Text* t = bosshealthText[i].get()) {
        t->color = color;
        t->setText("-" + std::to_string(shown));
    }
    if (i < bossHealthAnim.size() && bossHealthAnim[i]) bossHealthAnim[i]->setTrigger("kill");
}

// ---- Slow motion ---------------------------------------------------------------------------

void AIManager::BlastSlowMo() { startRoutine(SlowMo()); }

// A short wait lets the blast start at the current speed, then time drops to a tenth and climbs
// back through 0.6. The last step sets 1, whatever the scale was before.
eng::Routine AIManager::SlowMo() {
    co_await eng::waitSeconds(0.2);
    engine().setTimeScale(0.1);
    co_await eng::waitSeconds(0.1);
    engine().setTimeScale(0.6);
    co_await eng::waitSeconds(0.4);
    engine().setTimeScale(1);
}

bool AIManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, killCount);
    ENG_STATE(out, comboNo);
    ENG_STATE(out, bonusColorNo);
    ENG_STATE(out, bossHealthNo);
    ENG_STATE(out, gunShopNoPref);
    return true;
}

/*
 * Runs a boss through state flags and timed routines. StartFight() plays an intro that ends in the
 * offer; PlayBossFIghtButton() or StopBossFight() then settles it, and whichever comes first
 * blocks the other. Damage only lowers health and moves the bars, while update() counts down to
 * the next throw and notices when health has run out. The animation hooks put an object in
 * throwObj and Throw() releases it. Both ways of winning go through winLevel(), which refuses a
 * level already lost or won.
 */
#include "game/combat/Boss.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "game/combat/AIManager.h"
#include "game/combat/AudioManager.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/throwobjects.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/analytics/MyGameTj.h"
#include "game/services/bootstrap/GameCtrl.h"

namespace {
constexpr const char* kBossVideo = "buff_mfzs";
}  // namespace

// These names are also used as strings: offer() schedules "ShowNormalButton" by name and the
// animation clips call their hooks that way, so renaming a method means changing those callers
// too.
Boss::Boss() {
    auto& ops = operations();
    ENG_OP(ops, StartFight);
    ENG_OP(ops, PlayBossFIghtButton);
    ENG_OP(ops, StopBossFight);
    ENG_OP(ops, ReduceHealth);
    ENG_OP(ops, Collect);
    ENG_OP(ops, CollectRocket);
    ENG_OP(ops, Throw);
    ENG_OP(ops, RotateStart);
    ENG_OP(ops, RotateEnd);
    ENG_OP(ops, Shake);
    ENG_OP(ops, PlaySound);
    ENG_OP(ops, PlayDieSound);
    ENG_OP(ops, PlaySquidAudio);
    ENG_OP(ops, PlayEntryParticle);
    ENG_OP(ops, PlayThanosBlast);
    ENG_OP(ops, ResetToBomb);
    ENG_OP(ops, ShowNormalButton);
}

void Boss::onCreate() {
    // References that were already set are kept. A manager that does not exist yet leaves its
    // reference null, which is why later uses test for null.
    if (!gM) gM = gamemanager::Instance;
    if (!aM) aM = AIManager::Instance;
    if (!UI) UI = IngameUI::Instance;
    // Unseen until its intro, the boss must not catch the turret's aim: the soldiers of the
    // approach stand behind where it will appear.
    solid(false);
}

void Boss::solid(bool on) {
    for (eng::Collider* c : object().getComponents<eng::Collider>()) c->setEnabled(on);
}

// Looks the HUD up again on each call while UI is unset, so a HUD created after this boss is still
// found.
IngameUI* Boss::ui() const { return UI ? UI.get() : IngameUI::Instance.get(); }

// Lost means that the turret is dead, or that the HUD has ended the level without this boss having
// won it. Without the isWon test, the boss's own victory would look like a loss as soon as the HUD
// reports the end.
bool Boss::levelLost() const {
    const ShooterCntrl* turret = pC ? pC->sC.get() : nullptr;
    if (turret && turret->isDead) return true;
    const IngameUI* hud = ui();
    return hud && hud->isEnd() && !isWon;
}

bool Boss::isFirstFight() const {
    const GameCtrl* ctrl = GameCtrl::inst();
    return ctrl && ctrl->IsFirstFight();
}

// ---- Intro ---------------------------------------------------------------------------------

void Boss::StartFight() {
    // The intro runs once; later calls change nothing.
    if (isIntro) return;
    isIntro = true;
    solid(true);
    // Health at this moment becomes the full length of the bars, so any change to the starting
    // health has to be made before StartFight().
    totalHealth = health;
    // The first throw comes 1 to 3.1 s into the fight itself: update() does not count this down
    // until canFight is set, so the intro and the offer use none of it.
    throwTimer = engine().logicRng().range(1.0f, 3.1f);
    ShooterCntrl* turret = pC ? pC->sC.get() : nullptr;
    if (turret) turret->bossFight = true;
    if (IngameUI* hud = ui(); hud && hud->commonPanel) hud->commonPanel->setActive(false);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Pause("bulletshoot");
    // Kong takes precedence if both kinds are set. With neither, no routine starts and so the
    // offer never appears.
    if (isKong) startRoutine(KongIntro());
    else if (isGodzilla) startRoutine(GodzillaIntro());
    else spdlog::error("boss {} has no intro kind; its fight cannot start", object().name());
}

void Boss::moveGun(eng::Vec3 to) {
    if (gM && gM->gunObj) eng::tween::moveLocal(gM->gunObj->transform(), to, 1.0);
}

// Steps shared by both intros. Shooting is blocked here and comes back only in FightStart(), so
// the turret stays silent through the intro and the offer.
void Boss::approachSteps() {
    if (pC && pC->sC) pC->sC->canshoot = false;
    if (gameplaypanel) gameplaypanel->setActive(false);
    moveGun({0, 0, -0.2f});
    // Set before the boss camera is switched on, so that the change to it already uses this blend
    // time.
    if (gM && gM->cB) gM->cB->defaultBlendTime = 1;
    if (bossCam) bossCam->setActive(true);
    if (anim) anim->setTrigger("fight");
}

// The skin appears 1 s after the approach begins, and the offer follows 3.5 s later, 4.5 s in all.
eng::Routine Boss::KongIntro() {
    approachSteps();
    co_await eng::waitSeconds(1);
    if (BossSkin) BossSkin->setActive(true);
    co_await eng::waitSeconds(3.5);
    offer();
}

eng::Routine Boss::GodzillaIntro() {
    if (BossSkin) BossSkin->setActive(true);
    // moveSpeed is passed as the tween's duration, so a larger value makes a slower walk.
    if (movePos) eng::tween::move(transform(), movePos->transform().position(), moveSpeed, {.ease = eng::Ease::Linear});
    approachSteps();
    co_await eng::waitSeconds(3.1);
    if (reachPos) eng::tween::move(transform(), reachPos->transform().position(), 1.0, {.ease = eng::Ease::Linear});
    co_await eng::waitSeconds(1.9);
    offer();
}

void Boss::offer() {
    IngameUI* hud = ui();
    if (!hud) return;
    if (hud->bossFightRvPanel) hud->bossFightRvPanel->setActive(true);
    if (hud->bossNormalButton) hud->bossNormalButton->setActive(false);
    // A first fight shows the button even when no video is ready, and shows no video icon.
    // Otherwise the button depends on a ready video, and only then is the video reported as shown.
    const bool first = isFirstFight();
    const bool ready = AD::IsVideoReady(kBossVideo);
    if (pC && pC->RVSkinButton) pC->RVSkinButton->setActive(ready || first);
    const bool icon = ready && !first && GameTest::IsVideoIconShow();
    if (ready && !first) MyGameTj::VideoShow(kBossVideo);
    if (hud->bossVideoIcon) hud->bossVideoIcon->setActive(icon);
    // A delayed call, not part of the routine: it must outlive a hidden boss.
    callLater("ShowNormalButton", 1.5);
}

void Boss::ShowNormalButton() {
    IngameUI* hud = ui();
    // The state is tested again because 1.5 s have passed since the offer: the fight may have been
    // granted or ended meanwhile. In a first fight this button stays hidden.
    if (isFight || isStopped || isFirstFight() || !hud || !hud->bossNormalButton) return;
    hud->bossNormalButton->setActive(true);
}

// ---- The fight -----------------------------------------------------------------------------

void Boss::PlayBossFIghtButton() {
    // StartFight() has to come first, as it turns the colliders on and sets totalHealth and
    // throwTimer; this method does not check for it.
    if (isStopped || isFight) return;
    isFight = true;
    startRoutine(FightStart());
}

// isFight is set as soon as the fight is granted, but canFight follows a second later, once the
// gun has moved back. Until then update() neither counts towards a throw nor looks at health.
eng::Routine Boss::FightStart() {
    if (bossCam) bossCam->setActive(false);
    if (IngameUI* hud = ui(); hud && hud->bossFightActivePanel) hud->bossFightActivePanel->setActive(true);
    moveGun({0, 0, 0});
    co_await eng::waitSeconds(1);
    canFight = canHit = bossFIghting = true;
    if (bosspanel) bosspanel->setActive(true);
    if (pC && pC->sC) pC->sC->canshoot = true;
}

void Boss::update() {
    // After death the camera point follows the hip in x and z but keeps its own height, so the
    // falling body does not pull it down.
    if (isDead && bossCamPos && bossHipPos) {
        eng::Vec3 p = bossCamPos->transform().position();
        const eng::Vec3 hip = bossHipPos->transform().position();
        bossCamPos->transform().setPosition({hip.x, p.y, hip.z});
    }
    if (!canFight) return;
    if (levelLost()) {
        // The plane is down and the level lost: the boss stands, and can neither die nor win it now.
        canFight = canHit = false;
        return;
    }
    if (health > 0) {
        // The timer only triggers the animation. The object leaves the hand when the clip calls
        // Throw(), after a collect hook has filled throwObj.
        throwTimer -= static_cast<float>(time().deltaTime);
        if (throwTimer <= 0) {
            if (anim) anim->setTrigger("throw");
            throwTimer = engine().logicRng().range(7.0f, 8.1f);
        }
        return;
    }
    // Clearing canFight before the routine starts means it starts once: the next update() returns
    // before it reaches this point.
    canFight = false;
    isDead = true;
    startRoutine(DeathSequence());
}

// Both bars move to the same share of full health, the second one later and more slowly. With 40
// of 50 left the share is 0.8. Health below zero counts as zero, and a totalHealth of zero gives
// empty bars instead of a division by zero.
void Boss::tweenBars(double first, double second, double delay) {
    const float share = totalHealth > 0 ? std::max(health, 0.0f) / totalHealth : 0.0f;
    if (firstSlider) eng::tween::fill(*firstSlider, share, first);
    if (secoundSlider) eng::tween::fill(*secoundSlider, share, second, {.delay = delay});
}

void Boss::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("bullet")) BulletHit(other);
}

void Boss::BulletHit(eng::SceneObject& bulletObj) {
    // Bullets that arrive before the fight proper or after death are ignored and stay active.
    if (!canHit || isDead) return;
    const eng::Vec3 at = bulletObj.transform().position();
    // Any sound number other than 0 selects the concrete hit sound.
    if (aM) aM->PlayHit(at, 2);
    health -= 1;
    tweenBars(0.1, 0.3, 0.5);
    if (aM) aM->ShowBossKill(at, 1);
    // The spent bullet is switched off, not destroyed. Its position was read beforehand for the
    // hit effect and the pop-up.
    bulletObj.setActive(false);
}

// Unlike BulletHit(), this does not look at canHit. Damage may take health below zero; 20 off 10
// leaves -10, which the bars show as empty and update() treats as death.
void Boss::ReduceHealth(int no) {
    health -= static_cast<float>(no);
    tweenBars(0.3, 0.6, 0.8);
    if (anim) anim->setTrigger("hurt");
}

// ---- The end -------------------------------------------------------------------------------

eng::Routine Boss::DeathSequence() {
    canHit = false;
    if (bosspanel) bosspanel->setActive(false);
    // This hides an object still held in the hand. Those already thrown hang under rotParent, if
    // there is one, and disappear with it.
    if (throwObj) throwObj->setActive(false);
    if (rotParent) rotParent->setActive(false);
    if (pC && pC->sC) pC->sC->canshoot = false;
    moveGun({0, 0, -0.85f});
    if (pC && pC->bossFightRotateAnim) pC->bossFightRotateAnim->setEnabled(false);
    if (anim) anim->setTrigger("dead");
    if (bossCam) bossCam->setActive(true);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Pause("bulletshoot");
    co_await eng::waitSeconds(1);
    // The turret may have died during the wait. Leaving here, before time is slowed, keeps a lost
    // level at normal speed.
    if (levelLost()) co_return;
    // Nothing may leave the routine between this line and the reset to 1, or the whole game would
    // stay at 0.3 speed.
    engine().setTimeScale(0.3);
    co_await eng::waitSeconds(0.5);
    engine().setTimeScale(1);
    co_await eng::waitSeconds(bossKillTime);
    if (bossCam) bossCam->setActive(false);
    // The level can still be lost during the last waits, so winLevel() decides again, and
    // completion is reported only for a real win. The reported number is levelNoPref plus one: a
    // stored 4 is sent as 5.
    if (!winLevel()) co_return;
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->OptionalLevelCompleted(pC ? pC->SetBossName() : std::string{}, (ui() ? ui()->levelNoPref : 0) + 1);
}

bool Boss::winLevel() {
    // A level already lost is not won by the boss falling after it: no owed video, no first-fight mark.
    if (isWon || levelLost()) return false;
    // Set before Win(), so that levelLost() does not take the ended HUD for a defeat.
    isWon = true;
    if (bosspanel) bosspanel->setActive(false);
    if (IngameUI* hud = ui()) hud->Win(1);
    payOwedVideo();
    return true;
}

void Boss::payOwedVideo() {
    // The debt is a static flag, so it does not belong to this one boss. It is cleared before the
    // video opens, so it is paid once, and the empty callback means nothing here waits for the
    // result.
    if (!GameCtrl::OpenBossRv) return;
    GameCtrl::OpenBossRv = false;
    if (GameCtrl* ctrl = GameCtrl::inst()) ctrl->SetBossFight();
    AD::OpenVideo(kBossVideo, [] {});
}

// Declining the offer still wins the level, unless it is already lost. Once the fight has been
// granted this does nothing. isStopped blocks a later grant, and the pending button call is
// cancelled so that it cannot appear afterwards.
void Boss::StopBossFight() {
    if (isFight || isStopped) return;
    isStopped = true;
    cancelCalls("ShowNormalButton");
    if (bossCam) bossCam->setActive(false);
    winLevel();
    moveGun({0, 0, -0.85f});
}

// ---- Animation hooks -----------------------------------------------------------------------

void Boss::Collect() {
    // Takes the first collider tagged "obs" that the query returns, without comparing distances.
    // If there is none within the radius, throwObj stays as it was.
    if (!handPos) return;
    for (eng::Collider* c : engine().module<eng::PhysicsWorld>().overlapSphere(handPos->transform().position(), COllectRadius)) {
        if (!c->object().compareTag("obs")) continue;
        throwObj = &c->object();
        // Where it lay, so that it comes back there once its throw is over and the fight goes on.
        if (auto* thrown = throwObj->getComponent<throwobjects>(); thrown && !thrown->homeParent) {
            thrown->homeParent = throwObj->transform().parent() ? &throwObj->transform().parent()->object() : nullptr;
            thrown->homeLocal = throwObj->transform().localPosition();
        }
        // The home position has to be recorded before this line, since the new parent replaces the
        // old one.
        throwObj->transform().setParent(&handPos->transform());
        throwObj->transform().setLocalPosition({0, 0, 0});
        return;
    }
}

// Takes the objects in turn: with three, toCount runs 0, 1, 2, 0. An index outside the list starts
// again at 0. The object is only chosen here; Throw() activates it.
void Boss::CollectRocket() {
    if (tO.empty()) return;
    if (toCount < 0 || toCount >= static_cast<int>(tO.size())) toCount = 0;
    throwObj = tO[static_cast<size_t>(toCount)];
    toCount = (toCount + 1) % static_cast<int>(tO.size());
}

void Boss::Throw() {
    eng::SceneObject* o = throwObj.get();
    if (!o) return;  // an empty hand throws nothing
    o->setActive(true);
    o->transform().setParent(rotParent ? &rotParent->transform() : nullptr, true);
    if (auto* thrown = o->getComponent<throwobjects>()) {
        // The thrown object gets its links to the boss and the effects hub before it is enabled,
        // so they are in place when it starts to act.
        thrown->bS = this;
        thrown->aM = aM;
        thrown->setEnabled(true);
    }
    // Emptying the hand keeps a repeated Throw() from launching the same object again.
    throwObj = {};
}

void Boss::RotateStart() { eng::tween::rotateLocal(transform(), {0, 173, 0}, 0.5); }

void Boss::RotateEnd() { eng::tween::rotateLocal(transform(), {0, 139, 0}, 0.2); }

void Boss::Shake() {
    if (gM) gM->BulletShake(transform().position());
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play("walk");
}

void Boss::PlaySound() {
    // playAudio is not reset in this class, so the sound plays once per boss. PlayDieSound() uses
    // the same player without this check and leaves its pitch at 2.
    if (playAudio || !bossAudio) return;
    playAudio = true;
    bossAudio->play();
}

void Boss::PlayDieSound() {
    if (!bossAudio) return;
    bossAudio->setPitch(2);
    bossAudio->play();
}

void Boss::PlaySquidAudio() {
    if (squidAudio) squidAudio->play();
}

void Boss::PlayEntryParticle() {
    if (entryParticle) entryParticle->play();
    if (gM) gM->BulletShake(transform().position());
}

void Boss::PlayThanosBlast() {
    if (thanosParticle) thanosParticle->play();
}

void Boss::ResetToBomb() {
    shopmanager* shop = sM ? sM.get() : shopmanager::Instance.get();
    if (shop && shop->unlockObj) shop->unlockObj->setActive(false);
    if (gM) gM->SetLight();
}

bool Boss::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, health);
    ENG_STATE(out, totalHealth);
    ENG_STATE(out, canFight);
    ENG_STATE(out, canHit);
    ENG_STATE(out, isDead);
    ENG_STATE(out, bossFIghting);
    ENG_STATE(out, throwTimer);
    ENG_STATE(out, isIntro);
    ENG_STATE(out, isFight);
    ENG_STATE(out, isStopped);
    ENG_STATE(out, isWon);
    return true;
}

/*
 * Drives the player's plane: its flight, model and skin, health bar, and the lead-in to the boss
 * fight. The position has several possible writers: update's steady drift, tweens, and the carrier
 * that lateUpdate follows; stopPlane and carrier decide which one rules. Health enters through
 * GetAbilities, falls in ReduceHealth and is refilled by ResetHealth, with the bar and its colour
 * following by tween. The boss sequence starts once, by trigger or by direct call, while the fight
 * itself begins only after GrantRvBoss succeeds.
 */
#include "game/combat/planeCntrlr.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/Boss.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/basemanager.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/scrollBg.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "game/services/util/MyTipManager.h"

namespace {
// Health as the HUD writes it: whole numbers without decimals (120/120).
std::string healthNumber(float v) { return fmt::format("{}", v); }
}  // namespace

planeCntrlr::planeCntrlr() {
    auto& ops = operations();
    ENG_OP(ops, SetPlane);
    ENG_OP(ops, SetPlaneSkin);
    ENG_OP(ops, MovePlane);
    ENG_OP(ops, FadeVol);
    ENG_OP(ops, OffPlane);
    ENG_OP(ops, OnPlane);
    ENG_OP(ops, ReduceHealth);
    ENG_OP(ops, ResetHealth);
    ENG_OP(ops, RvBossAttack);
    ENG_OP(ops, GrantRvBoss);
    ENG_OP(ops, StopBossFight);
    ENG_OP(ops, StartBossFight);
    ENG_OP(ops, SetPlanehealth);
    ENG_OP(ops, DisableHeartFiller);
    ENG_OP(ops, DisableObj);
    ENG_OP(ops, LeaveCarrier);
}

void planeCntrlr::onCreate() {
    if (!gM) gM = gamemanager::Instance;
    if (!UI) UI = IngameUI::Instance;
    if (!sM) sM = shopmanager::Instance;
    if (!pgM) pgM = planegunmanager::Instance;
    // Kept because ResetHealth shrinks the plane to zero and needs the proper size to grow back
    // to.
    restScale_ = transform().localScale();
    // Only a base level asks for a boss; elsewhere bS and bossFightRotateAnim keep what they had,
    // so later uses test them for null.
    if (gM && gM->isBaseLevel && bM) {
        bS = bM->SetBoss();
        bossFightRotateAnim = bM->SetRotParent();
    }
    if (isFightLevel) startRoutine(DetachEnemyCam());
}

// Once the whole scene exists, so the shop has read the equipped plane from the armory save.
void planeCntrlr::start() { SetPlane(); }

eng::Routine planeCntrlr::DetachEnemyCam() {
    co_await eng::waitSeconds(1.5);
    // Detached from its parent, the camera no longer follows the parent's movement.
    if (enemyCam) enemyCam->transform().setParent(nullptr);
    fadeJet(0.1f, 1);
}

// ---- Movement ------------------------------------------------------------------------------

void planeCntrlr::update() {
    // The swarm leaving the plane's holder is the drop: the plane flies on without it.
    if (carrier && rC && rC->StartDropRocket) LeaveCarrier();
    // While stopPlane is set, a tween or the carrier places the plane; this drift would otherwise
    // add to a tween's motion.
    if (!stopPlane) transform().translate(eng::math::kForward * speed * static_cast<float>(time().deltaTime));
}

void planeCntrlr::lateUpdate() {
    // After tweens, so the plane leans exactly as the missiles do this frame.
    eng::SceneObject* holder = carrier.get();
    if (!holder) return;
    // The offset is in the holder's own space, so the plane swings round with it when it turns.
    // Position and rotation are overwritten every frame, so nothing else can move the plane while
    // carrier is set.
    transform().setPosition(holder->transform().transformPoint(carrierOffset));
    transform().setRotation(holder->transform().rotation());
}

void planeCntrlr::LeaveCarrier() {
    if (!carrier) return;
    carrier = nullptr;
    // Clearing carrier ends the following, and clearing stopPlane lets update fly the plane on
    // from where it was released.
    stopPlane = false;
}

// In a rocket game, false means the plane stays with its carrier and starts shooting, while true
// sends it off alone. In other games the argument is ignored: the plane is shown, put at the
// origin and sent off.
void planeCntrlr::MovePlane(bool isStartRocket) {
    if (gM && gM->isRocketGame) {
        stopPlane = true;
        if (!isStartRocket) {
            fadeJet(0.1f, 1);
            if (planegunmanager* gun = pgM ? pgM.get() : planegunmanager::Instance.get()) gun->StartShooting();
            return;
        }
        // The swarm starts in the fall, so the plane flies off at once.
        carrier = nullptr;
        // This works only because carrier was cleared first; lateUpdate would otherwise undo the
        // tween each frame. The stopPlane set above keeps update from adding its own motion.
        eng::tween::moveAxis(transform(), eng::Axis::Z, 15, 2.0, eng::Space::World, {.delay = 0.1});
        fadeJet(0, 1);
        return;
    }
    if (planeParent) planeParent->setActive(true);
    transform().setPosition({0, 0, 0});
    stopPlane = true;
    eng::tween::moveAxis(transform(), eng::Axis::Z, 15, 2.0, eng::Space::World, {.delay = 0.1});
    fadeJet(0, 2);
}

// Zero speed holds the plane at the origin even though stopPlane is left alone; the jet sound
// drops to a low level rather than to silence.
void planeCntrlr::FadeVol() {
    speed = 0;
    transform().setPosition({0, 0, 0});
    fadeJet(0.1f, 1);
}

void planeCntrlr::OffPlane() {
    stopPlane = true;
    if (planeParent) planeParent->setActive(false);
}

void planeCntrlr::OnPlane() {
    stopPlane = false;
    if (planeParent) planeParent->setActive(true);
}

eng::AudioSource* planeCntrlr::jetAudio() const {
    if (JetAudio.empty()) return nullptr;
    const int no = selectedPlane();
    // A plane number outside the list uses the first sound. The chosen entry may itself be empty,
    // so callers must test the result for null.
    return JetAudio[no >= 0 && static_cast<size_t>(no) < JetAudio.size() ? static_cast<size_t>(no) : 0].get();
}

void planeCntrlr::fadeJet(float to, double seconds) {
    if (eng::AudioSource* jet = jetAudio()) eng::tween::volume(*jet, to, seconds);
}

// ---- Model and skin ------------------------------------------------------------------------

int planeCntrlr::selectedPlane() const {
    const shopmanager* shop = sM ? sM.get() : shopmanager::Instance.get();
    // Without a shop the first plane is used.
    return shop ? shop->selectedPlaneNo : 0;
}

void planeCntrlr::SetPlane() {
    if (eng::SceneObject* parent = planeParent.get()) {
        eng::Transform& t = parent->transform();
        int shown = selectedPlane();
        // The children of planeParent are the models in plane order, so the plane number is a
        // child index. A bad number falls back to 0, since matching no child would hide every
        // model.
        if (shown < 0 || shown >= t.childCount()) {
            spdlog::error("plane {} has no model under planeParent ({} models); showing plane 0", shown, t.childCount());
            shown = 0;
        }
        for (int i = 0; i < t.childCount(); ++i) t.child(i)->object().setActive(i == shown);
    }
    SetPlaneSkin();
}

void planeCntrlr::SetPlaneSkin() {
    shopmanager* shop = sM ? sM.get() : shopmanager::Instance.get();
    if (!shop) return;
    // One texture name serves the body and the wings, and the tint is looked up from that same
    // name, so the two stay matched.
    const std::string texture = shop->SetJetSkin();
    if (!jetSkin.empty()) {
        size_t no = static_cast<size_t>(std::max(selectedPlane(), 0));
        if (no >= jetSkin.size()) {
            spdlog::error("plane {} has no body in jetSkin ({} planes); skinning plane 0", no, jetSkin.size());
            no = 0;
        }
        if (eng::Renderer* body = jetSkin[no].get()) {
            // Only the selected plane's body is painted; the others are left alone, so the skin
            // has to be applied again after the selection changes.
            body->material().setTexture(eng::Material::kMainTexture, texture);
            body->material().setColor(shop->skinColor(texture));
        }
    }
    for (auto& wing : wings)
        if (wing) {
            wing->material().setTexture(eng::Material::kMainTexture, texture);
            wing->material().setColor(shop->skinColor(texture));
        }
    // An epic skin has an extra part for each plane, textured separately from the body and wings.
    if (shop->isEpicSkins) ChangeExtraMat(selectedPlane(), shop->SKinSelectedNo);
}

// The parts are nested by skin first and plane second: skin 2 on plane 1 is child 1 of child 2 of
// epicExtras. Either index out of range is logged and leaves the parts unchanged.
void planeCntrlr::ChangeExtraMat(int jetNo, int ShopINo) {
    eng::SceneObject* extras = epicExtras.get();
    if (!extras) return;
    eng::Transform& t = extras->transform();
    if (ShopINo < 0 || ShopINo >= t.childCount()) {
        spdlog::error("epic skin {} has no extra part ({} skins)", ShopINo, t.childCount());
        return;
    }
    eng::Transform* skin = t.child(ShopINo);
    if (jetNo < 0 || jetNo >= skin->childCount()) {
        spdlog::error("epic skin {} has no extra part for plane {}", ShopINo, jetNo);
        return;
    }
    eng::SceneObject& part = skin->child(jetNo)->object();
    spdlog::info("Plane Name is : {}", part.name());
    shopmanager* shop = sM ? sM.get() : shopmanager::Instance.get();
    if (auto* r = part.getComponent<eng::Renderer>(); r && shop)
        r->material().setTexture(eng::Material::kMainTexture, shop->SetJetSkin());
}

// ---- Health ----------------------------------------------------------------------------------

void planeCntrlr::GetAbilities(float Hp, float Capacity, float durability) {
    // Health, capacity and damage are set for every plane; the limits and the bar below only for a
    // runner plane.
    planeHealth = Hp;
    maxCapacity = static_cast<int>(Capacity);
    spdlog::info("Durability :{}", durability);
    if (durability > 0) {
        // This works out as 10000 divided by durability, cut to a whole number: 500 gives 20
        // damage per hit and 300 gives 33. Higher durability means less damage, and above 10000 it
        // is cut to 0.
        durablityDamage = std::trunc(1.0f / (durability / 1000.0f) * 10.0f);
    } else {
        // A plane that cannot be hurt, or a division by zero, would be worse than the old damage.
        spdlog::error("plane durability {} is not above 0; keeping {} damage per hit", durability, durablityDamage);
    }
    if (!isPlaneRunner) return;
    defaultPlaneHealth = planeHealth;
    // These limits drive the bar's colour. For 120 health they are 60 and 30.
    halfHealth = 0.5f * planeHealth;
    LowHealth = 0.25f * planeHealth;
    if (planehealthFiller) {
        planehealthFiller->setMaxValue(planeHealth);
        planehealthFiller->setValue(planeHealth);
    }
    showHealthText();
}

void planeCntrlr::showHealthText() {
    if (HealthText) HealthText->setText(healthNumber(planeHealth) + "/" + healthNumber(defaultPlaneHealth));
}

// With 120 health and 33 damage, hits leave 87, then 54 (half colour), then 21 (red), and the
// fourth would give -12, which is held at 0 and destroys the plane.
void planeCntrlr::ReduceHealth() {
    if (hasImmunity) return;
    planeHealth -= durablityDamage;
    ShowMinusValue();
    const bool destroyed = planeHealth <= 0;
    // Clamped before the text and bar are updated, so neither shows a negative value.
    if (destroyed) planeHealth = 0;
    showHealthText();
    tweenBar(planeHealth, 0.2);
    // The low limit is tested first because a value below it is also below the half limit.
    if (planeHealth <= LowHealth) tweenBarColor({1, 0, 0, 1}, 0.2);
    else if (planeHealth <= halfHealth) tweenBarColor(HalfHealthColor, 0.2);
    if (!destroyed) return;
    // The plane is switched off before the gun is stopped and the rocket controller is told of the
    // death.
    object().setActive(false);
    if (planegunmanager* gun = pgM ? pgM.get() : planegunmanager::Instance.get()) gun->canShoot = false;
    if (rC) rC->Dead();
}

void planeCntrlr::tweenBar(float value, double seconds) {
    if (!planehealthFiller) return;
    // The previous tween is ended first; two running together would pull the bar towards different
    // values after quick hits.
    barTween_.kill();
    barTween_ = eng::tween::sliderValue(*planehealthFiller, value, seconds);
}

void planeCntrlr::tweenBarColor(const eng::Color& color, double seconds) {
    if (!PLaneHealthBarImg) return;
    colorTween_.kill();
    colorTween_ = eng::tween::color(*PLaneHealthBarImg, color, seconds);
}

void planeCntrlr::ShowMinusValue() {
    if (!minusHealthText) return;
    minusHealthText->setText("-" + fmt::format("{}", static_cast<int>(durablityDamage)));
    eng::SceneObject& o = minusHealthText->object();
    // The shrink's callback holds this reference and tests it, because the text object may be gone
    // by the time it runs.
    eng::Ref<eng::SceneObject> ref = &o;
    // A new hit restarts the pop-up; the last one's shrink must not cut this one short.
    popupGrow_.kill();
    popupShrink_.kill();
    o.transform().setLocalScale(eng::Vec3(0));
    o.setActive(true);
    popupGrow_ = eng::tween::scale(o.transform(), 1.0f, 0.7, {.ease = eng::Ease::OutBounce});
    // The pop-up grows for 0.7 s, holds for 0.2 s, then shrinks from 0.9 s to 1.2 s and is
    // switched off.
    popupShrink_ = eng::tween::scale(o.transform(), 0.0f, 0.3, {.delay = 0.9, .onComplete = [ref] {
                                                                    if (ref) ref->setActive(false);
                                                                }});
}

// Refills health to defaultPlaneHealth and pops the plane back to its size. It does not switch the
// object back on after ReduceHealth has switched it off.
void planeCntrlr::ResetHealth() {
    planeHealth = defaultPlaneHealth;
    showHealthText();
    tweenBar(defaultPlaneHealth, 0.1);
    tweenBarColor(startHealthColor, 0.1);
    transform().setLocalScale(eng::Vec3(0));
    eng::tween::scale(transform(), restScale_, 0.5, {.ease = eng::Ease::OutBack});
    // From here ReduceHealth returns at once, until hasImmunity is cleared.
    hasImmunity = true;
}

// Makes the current health the full value for the text and for ResetHealth; halfHealth and
// LowHealth keep their earlier values.
void planeCntrlr::SetPlanehealth() { defaultPlaneHealth = planeHealth; }

void planeCntrlr::DisableHeartFiller() {
    if (!planehealthFiller) return;
    eng::Ref<eng::SceneObject> bar = &planehealthFiller->object();
    eng::tween::move(bar->transform(), {-100, 0, 0}, 1.0, {.onComplete = [bar] {
                         if (bar) bar->setActive(false);
                     }});
}

void planeCntrlr::DisableObj() { object().setActive(false); }

// ---- The boss level ------------------------------------------------------------------------

void planeCntrlr::onTriggerEnter(eng::SceneObject& other) {
    // isDOne is shared with StartBossFight, so whichever comes first starts BossAttack and the
    // other does nothing. Only this path also hides enemyHolder.
    if (other.compareTag("End") && !isDOne) {
        isDOne = true;
        if (bM && bM->BgMove) bM->BgMove->setEnabled(false);
        startRoutine(BossAttack());
        if (enemyHolder) enemyHolder->setActive(false);
    }
    if (other.compareTag("base") && missilesObj) missilesObj->setActive(true);
}

void planeCntrlr::StartBossFight() {
    if (isDOne) return;
    isDOne = true;
    if (bM && bM->BgMove) bM->BgMove->setEnabled(false);
    startRoutine(BossAttack());
}

// Turns the boss number into a usable index for a list of the given size: number 7 with 5 entries
// gives 0. An empty list also gives 0, so callers must check for that before indexing.
int planeCntrlr::bossIndex(size_t size, const char* list) const {
    const int no = gM ? gM->baseLevelNo : 0;
    if (no >= 0 && static_cast<size_t>(no) < size) return no;
    // Remembering the last bad number keeps the log short. The memory is shared by the lists, so
    // the same number failing in a second list is not logged again.
    if (reportedIndex_ != no) {
        reportedIndex_ = no;
        spdlog::error("boss {} has no entry in {} ({} entries); using boss 0", no, list, size);
    }
    return 0;
}

// The steps are timed: shooting stops and the boss is told at once, the plane halts and the
// shooter changes position after 1 s, and the circling animation, portraits and name appear after
// 2 s.
eng::Routine planeCntrlr::BossAttack() {
    if (sC) sC->StopSHooting();
    if (bS) bS->StartFight();
    // Unless stopPlane is set, update moves the plane about 17 units against its forward axis
    // during this second.
    speed = -17;  // on for one more second
    co_await eng::waitSeconds(1);
    stopPlane = true;
    speed = 0;
    if (sC) sC->ChangePos();
    co_await eng::waitSeconds(1);
    if (bossFightRotateAnim) bossFightRotateAnim->setEnabled(true);
    eng::tween::moveAxis(transform(), eng::Axis::Y, 0.55f, 0.4);
    if (bM && !bM->bossPrite.empty()) {
        const std::string& sprite = bM->bossPrite[static_cast<size_t>(bossIndex(bM->bossPrite.size(), "bossPrite"))];
        if (BossImg) BossImg->setSprite(sprite);
        if (FightBossImg) FightBossImg->setSprite(sprite);
    }
    if (bossNameText) bossNameText->setText("打败" + SetBossName() + " !");
}

std::string planeCntrlr::SetBossName() const {
    if (bossName.empty()) return {};
    return bossName[static_cast<size_t>(bossIndex(bossName.size(), "bossName"))];
}

// The first fight is granted without a video. When bossRvShow_AtNow is false, the fight is also
// granted at once and OpenBossRv is set, with a tip that the ad plays after the level. Otherwise
// the grant waits for the video's result; with no ad manager nothing happens.
void planeCntrlr::RvBossAttack() {
    GameCtrl* ctrl = GameCtrl::inst();
    if (ctrl && ctrl->IsFirstFight()) {
        GrantRvBoss(true);
        ctrl->SetBossFight();
        return;
    }
    if (!GameCtrl::bossRvShow_AtNow) {
        MyTipManager::ShowTip("闯关结束后再播放广告");
        GrantRvBoss(true);
        GameCtrl::OpenBossRv = true;
        return;
    }
    if (admanager* ads = admanager::Instance.get()) {
        // The video may end after this plane is gone, so the callback tests a reference instead of
        // using a bare pointer.
        eng::Ref<planeCntrlr> self(this);
        ads->OnRewardButtonClicked("buff_mfzs", [self](bool played) {
            if (self) self->GrantRvBoss(played);
        });
    }
}

void planeCntrlr::GrantRvBoss(bool isSuccess) {
    // A video that ends after the player skipped the fight (or a second grant) starts and reports nothing.
    if (!isSuccess || !bS || bS->isFight || bS->isStopped) return;
    if (UI && UI->bossFightRvPanel) UI->bossFightRvPanel->setActive(false);
    if (RVSkinButton) RVSkinButton->setActive(false);
    if (FreeSkinButton) FreeSkinButton->setActive(true);
    if (sC) {
        // The tween turns the shooter to zero, and targetRotation is given the same value so the
        // stored target agrees with it.
        eng::tween::rotateLocal(sC->transform(), {0, 0, 0}, 0.5);
        sC->targetRotation = {0, 0, 0};
    }
    if (bS) bS->PlayBossFIghtButton();
    // levelNoPref is reported one higher, so 4 is sent as 5; with no HUD the number sent is 1.
    if (pluginScript* pS = pluginScript::Instance.get()) pS->OptionalLevelStarted(SetBossName(), (UI ? UI->levelNoPref : 0) + 1);
}

void planeCntrlr::StopBossFight() {
    if (bS) bS->StopBossFight();
    if (sC) {
        eng::tween::rotateLocal(sC->transform(), {0, 0, 0}, 0.5);
        sC->targetRotation = {0, 0, 0};
    }
}

bool planeCntrlr::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, planeHealth);
    ENG_STATE(out, defaultPlaneHealth);
    ENG_STATE(out, maxCapacity);
    ENG_STATE(out, durablityDamage);
    ENG_STATE(out, halfHealth);
    ENG_STATE(out, LowHealth);
    ENG_STATE(out, hasImmunity);
    ENG_STATE(out, isDOne);
    ENG_STATE(out, stopPlane);
    // Only whether a carrier is held is written, not which object it is.
    out["carrying"] = static_cast<bool>(carrier);
    out["active"] = object().activeSelf();
    return true;
}

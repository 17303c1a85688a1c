/*
 * Runs a target of the end zone, either a building or a boss, from its first health figure to its
 * collapse. It keeps two health counts: ReduceHealth lowers totalHealth and stores the hit, and
 * DestroyParts later takes that hit off UIHealth, which drives the bar and the collapse.
 * ReduceHealth therefore has to come before the matching DestroyParts. Hits and misses both end in
 * CheckWin, which reports to the game manager on the last missile or once a boss is dead.
 */
#include "game/run/partsDestroyer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/UiTweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/run/endPart.h"
#include "game/run/gamemanager.h"
#include "game/run/rocketmanager.h"

namespace {
constexpr float kBossPush = 200;
const eng::Color kBrokenGreen{0.2f, 0.9f, 0.3f, 1};
const eng::Color kCriticalGreen{0.1f, 1, 0.2f, 1};
const eng::Color kMissWhite{1, 1, 1, 1};

// The casts drop the fraction; to_string on a float would print six decimals, as in 450.000000.
std::string healthLine(float shown, float start) {
    return std::to_string(static_cast<long long>(shown)) + "/" + std::to_string(static_cast<long long>(start));
}
}  // namespace

// breakApart schedules HidePieces by this name as a string, so a rename has to change both places.
partsDestroyer::partsDestroyer() { ENG_OP(operations(), HidePieces); }

// Links already set are kept and the rest come from the shared instances. The target then hides
// itself, so something else has to activate it before it can be met.
void partsDestroyer::start() {
    if (!gM) gM = gamemanager::Instance;
    if (!vM) vM = VibrationManager::instance;
    if (!pM) pM = pluginScript::Instance;
    if (isBoss) showBoss();
    setHealth();
    object().setActive(false);
}

// Scales totalHealth in place, so a second call would multiply it again. The step is held to the
// list's range: with multipliers 1 and 1.5, step 5 uses 1.5, and a health of 301 becomes 451 after
// truncation. The 1e9 ceiling keeps the result inside an int.
void partsDestroyer::setHealth() {
    const int step = eP ? eP->jackpotbossHealthMultiPref : 0;
    float m = 1;
    if (!multiplier.empty()) m = multiplier[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(multiplier.size()) - 1))];
    const double stepped = std::trunc(static_cast<double>(m) * totalHealth);
    totalHealth = static_cast<int>(std::clamp(stepped, 0.0, 1e9));
    startHealth = UIHealth = static_cast<float>(totalHealth);
    setHealthText();
}

void partsDestroyer::showBoss() {
    if (bossParent.empty()) return;
    endPart* zone = eP.get();
    int model = zone ? zone->jackpotBossNopref : 0;
    // A stored boss number past the last model wraps to the first, and the zone's copy is reset
    // too so that both agree.
    if (model > static_cast<int>(bossParent.size()) - 1) {
        model = 0;
        if (zone) zone->jackpotBossNopref = 0;
    }
    bossModel = model;
    for (size_t i = 0; i < bossParent.size(); ++i)
        if (bossParent[i]) bossParent[i]->setActive(static_cast<int>(i) == model);
    // A model with pieces of its own breaks into those; otherwise into the shared pieces.
    if (eng::SceneObject* holder = bossParent[static_cast<size_t>(model)].get()) {
        const std::vector<eng::RigidBody*> own = holder->getComponentsInChildren<eng::RigidBody>(true);
        if (!own.empty()) rbs.assign(own.begin(), own.end());
    }
    if (static_cast<size_t>(model) < Anims.size()) bossAnim = Anims[static_cast<size_t>(model)];
}

// isDone is shared with ReduceHealth: shooting starts on the first contact, and not at all if the
// health has already been used up.
void partsDestroyer::onTriggerEnter(eng::SceneObject& other) {
    if (isDone || !other.compareTag("Player")) return;
    isDone = true;
    if (eP) eP->StartShoot();
}

// Returns the damage left over after the kill: 30 health hit by 50 returns 20. An exact kill
// returns 0, just like a survivor, so isDone is what tells them apart.
int partsDestroyer::ReduceHealth(int v, bool critical) {
    isHit = true;
    redhealth = v;
    isCriticalHit = critical;
    totalHealth -= v;
    if (totalHealth > 0) return 0;
    isDone = true;
    if (boxColls) boxColls->setEnabled(false);
    return -totalHealth;
}

// The stored level counts from zero, so 4 is reported as level 5; without a UI it reports 1.
int partsDestroyer::levelNo() const {
    const IngameUI* UI = IngameUI::Instance.get();
    return UI ? UI->levelNoPref + 1 : 1;
}

eng::Vec3 partsDestroyer::infoAt() const { return infoPos ? infoPos->transform().position() : transform().position(); }

void partsDestroyer::DestroyParts(eng::Vec3 pos, bool isLast, bool idestroy) {
    const int step = eP ? eP->jackpotbossHealthMultiPref : 0;
    const std::string name = eP ? eP->currentBossName : std::string();
    if (isBoss && !isStarted && pM) pM->JackPotBossStarted(levelNo(), startHealth, step + 1, name);
    isStarted = true;
    // idestroy forces the collapse whatever the remaining figure; otherwise the hit last stored by
    // ReduceHealth comes off.
    if (idestroy) UIHealth = 0;
    else UIHealth -= static_cast<float>(redhealth);

    // isDead lets the collapse and its rewards run once; later landings skip both branches but
    // still reach the bar and CheckWin below.
    if (UIHealth <= 0 && !isDead) {
        breakApart(pos);
        if (isBoss) {
            if (bossModel < static_cast<int>(BossAudio.size()) && BossAudio[static_cast<size_t>(bossModel)]) {
                eng::AudioSource& a = *BossAudio[static_cast<size_t>(bossModel)];
                a.setPitch(2);
                a.play();
            }
            isBossDead = true;
            if (bossAnim) bossAnim->setEnabled(false);
            if (eP) eP->SaveBoss();
            // The boss the start named (SaveBoss has moved the stored step on to the same number).
            if (!eventsCalled && pM) pM->JackPotBossCompleted(levelNo(), 0, step + 1, name);
            eventsCalled = true;
        } else if (eP && PartParent && PartParent->transform().childCount() > 0) {
            const int n = PartParent->transform().childCount();
            const int pick = engine().presentationRng().range(0, n);
            eP->PlayBrickParticle(PartParent->transform().child(pick)->position());
        }
        // The target's place among its siblings is the value saved, so reordering them in the
        // scene changes the score.
        if (eP) eP->SaveHighSCore(transform().siblingIndex());
        if (vM) vM->VibrateSuccess();
        if (eP) eP->PlayMoneyParticle(randomPosList.empty() ? transform().position() : randomPosList.front());
    } else if (!isDead) {
        if (isBoss) {
            if (bossAnim) bossAnim->setTrigger(isLast ? "jackpot" : "hurt");
            // The last missile has landed and the boss still stands, so the fight is reported as
            // failed. eventsCalled keeps this and the completed event to one report between them.
            if (isLast && !eventsCalled) {
                eventsCalled = true;
                if (pM) pM->JackPotBossFailed(levelNo(), UIHealth, step + 1, name);
                if (bossModel < static_cast<int>(BossAudio.size()) && BossAudio[static_cast<size_t>(bossModel)])
                    BossAudio[static_cast<size_t>(bossModel)]->play();
            }
            if (!shakeOnce) {
                shakeOnce = true;
                if (gM) gM->Shake(transform().position());
                if (vM) vM->VibratePeek();
            }
        } else if (vM) {
            vM->VibrateSuccess();
        }
    }
    // Uses up one position per landing. This has to follow the collapse above, which reads the
    // front entry for the money effect.
    if (!randomPosList.empty()) randomPosList.erase(randomPosList.begin());
    updateHealthBar();
    // Has to follow the collapse, since CheckWin decides by isDead.
    CheckWin(isLast);
    if (isCriticalHit) {
        isCriticalHit = false;
        if (rM) rM->DisplayInfo("暴击!", kCriticalGreen, infoAt(), infoScale);
    }
}

void partsDestroyer::breakApart(eng::Vec3 pos) {
    isDead = true;
    if (mainBuilding) mainBuilding->setActive(false);
    if (PartParent) PartParent->setActive(true);
    const eng::Vec3 forward = transform().forward();
    for (auto& ref : rbs) {
        eng::RigidBody* b = ref.get();
        if (!b) continue;
        // Kinematic bodies ignore forces, so they are released before the blast is applied.
        b->setKinematic(false);
        b->addExplosionForce(Power, pos, Radius, Height);
        if (isBoss) b->addForce(forward * kBossPush, eng::ForceMode::Impulse);
    }
    callLater("HidePieces", 2);
    if (gM) gM->Shake(transform().position());
    if (CountText) {
        eng::TextLabel& t = *CountText;
        eng::tween::value<eng::Color>(
            t, "color", [&t] { return t.color; }, [&t](const eng::Color& c) { t.color = c; }, kBrokenGreen, 0.5);
    }
    if (eP) {
        eP->PlayBuildingParticle(particlepos ? particlepos->transform() : transform());
        eP->PlaySmokePart(transform().position());
        eP->ChangeEndCam();
    }
}

void partsDestroyer::HidePieces() {
    if (PartParent) PartParent->setActive(false);
}

// A miss leaves the health alone but must still reach CheckWin, as the last missile may be the one
// that misses.
void partsDestroyer::RocketMiss(bool isLast) {
    if (rM) rM->DisplayInfo("未命中！", kMissWhite, infoAt(), infoScale);
    CheckWin(isLast);
}

void partsDestroyer::updateHealthBar() {
    // A strong hit can take UIHealth below zero, for example 20 - 50 = -30; the bar and the text
    // show that as 0.
    const float shown = std::max(UIHealth, 0.0f);
    if (HealthFiller && startHealth > 0) eng::tween::fill(*HealthFiller, shown / startHealth, 0.25);
    setHealthText();
    if (shown <= 0 && healthBarUI) healthBarUI->setActive(false);
}

void partsDestroyer::setHealthText() {
    if (healthText) healthText->setText(healthLine(std::max(UIHealth, 0.0f), startHealth));
}

// Goes on for the last missile, or for any landing once a boss is dead. A survivor passes 3 for a
// boss or 1.5 for a building; a broken building passes 2 and a dead boss 5.5.
void partsDestroyer::CheckWin(bool isLast) {
    if (!isLast && !(isBoss && isDead)) return;
    gamemanager* g = gM.get();
    if (!isDead) {
        if (g) g->CheckWin(isBoss ? 3 : 1.5f, isBoss);
        return;
    }
    if (!isBoss) {
        if (g) g->CheckWin(2, false);
        return;
    }
    // Several landings can follow a boss's death and come through here, so the flag limits the
    // reward to one.
    if (!grantedBossReward) {
        grantedBossReward = true;
        if (IngameUI* UI = IngameUI::Instance.get()) UI->JackpotBossReward();
    }
    if (g) g->CheckWin(5.5f, true);
}

size_t partsDestroyer::aimChoices() const { return PartParent ? static_cast<size_t>(PartParent->transform().childCount()) : 0; }

// Wraps the roll over the pieces: 7 with 5 pieces picks piece 2, and a negative roll picks piece
// 0. Without pieces it aims at the target itself, which also avoids a modulo by zero.
eng::Vec3 partsDestroyer::aimPoint(int roll) const {
    const size_t n = aimChoices();
    if (n == 0) return transform().position();
    return PartParent->transform().child(static_cast<int>(static_cast<size_t>(std::max(roll, 0)) % n))->position();
}

// Empty entries are filtered out first, so the roll wraps over usable places alone; with none
// left, the target's own position is returned.
eng::Vec3 partsDestroyer::missPoint(int roll) const {
    std::vector<const eng::SceneObject*> live;
    for (const auto& m : missPosList)
        if (m) live.push_back(m.get());
    if (live.empty()) return transform().position();
    return live[static_cast<size_t>(std::max(roll, 0)) % live.size()]->transform().position();
}

bool partsDestroyer::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, totalHealth);
    ENG_STATE(out, startHealth);
    ENG_STATE(out, UIHealth);
    out["broken"] = isDead;
    ENG_STATE(out, isBoss);
    ENG_STATE(out, isDone);
    return true;
}

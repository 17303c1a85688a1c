/*
 * Turns a gate's operation and operand into a change of one swarm stat, and lets bullets improve
 * the operand before the swarm arrives. rP has to be set before SetMethod, which reaches the disc
 * templates through it. Bullets then go through ShotBy and AddValue to UpdateRingText, while the
 * swarm goes through Take to HitMethod, which hands an amount to newrocketContrlr. The group's
 * isCollected flag lets one gate per group count, and isHitted closes a taken gate to further
 * shots.
 */
#include "game/run/rings.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/AudioManager.h"
#include "game/combat/planegunmanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringmanager.h"
#include "game/run/ringsParent.h"
#include "game/run/rocketmanager.h"

namespace {

// Indexed by varVal, so the order has to match Stat: Levels, Count, FireRate, FireRange.
const char* const kStatLabels[] = {"伤害", "导弹", "射速", "射击范围"};

// Shown operands have one decimal at most, halves to even, and no trailing ".0".
std::string tenthsText(int tenths) {
    // The sign is kept apart because -5 / 10 is 0 and would lose it; -5 reads "-0.5", 25 reads
    // "2.5" and 30 reads "3".
    const bool negative = tenths < 0;
    const int a = std::abs(tenths);
    std::string s = std::to_string(a / 10);
    if (a % 10 != 0) s += "." + std::to_string(a % 10);
    return negative ? "-" + s : s;
}

}  // namespace

rings::rings() {
    auto& ops = operations();
    ENG_OP(ops, HitMethod);
    ENG_OP(ops, AddValue);
    ENG_OP(ops, UpdateRingText);
    ENG_OP(ops, ShakeRing);
}

void rings::start() {
    if (!aM) aM = AudioManager::instance;
    if (!planegM) planegM = planegunmanager::Instance;
}

// Rounds instead of cutting, so a float just under 0.3 still counts as 3 tenths.
int rings::extraTenths() const { return static_cast<int>(std::lround(ExtraNo * 10.0f)); }

bool rings::InnerDiscsSmall() const {
    if (!rP) return false;
    return rP->upRing || (rP->rM && rP->rM->isAttackLevel);
}

// The first four entries of InnerRings follow the order of Stat; the loss discs come after them, 4
// for levels and missiles, 5 for both fire stats.
int rings::positiveDisc() const { return static_cast<int>(stat()); }

int rings::negativeDisc() const { return stat() == Stat::FireRate || stat() == Stat::FireRange ? 5 : 4; }

// Replaces the current disc, so a gate that turns from loss to gain changes its look. An index
// outside InnerRings returns before the old disc is destroyed.
void rings::SpawnInnerCircle(int disc) {
    if (!rP || !rP->rM || !objParent) return;
    const auto& discs = rP->rM->InnerRings;
    if (disc < 0 || disc >= static_cast<int>(discs.size())) return;
    if (innerCircles) engine().destroyNow(*innerCircles);
    eng::Engine& e = engine();
    eng::SceneObject* o = e.templates().instantiate(e, discs[static_cast<size_t>(disc)], objParent.get());
    if (!o) return;
    o->setName("innerCircles");
    if (InnerDiscsSmall()) o->transform().setLocalScale(eng::Vec3(0.65f));
    innerCircles = o;
}

std::string rings::operandText() const {
    switch (mathAction) {
        case MathAction::add: return "+" + std::to_string(rockVal);
        case MathAction::sub: return "-" + std::to_string(rockVal);
        case MathAction::multiply: return "X" + std::to_string(rockVal);
        case MathAction::divide: return "/" + std::to_string(rockVal);
    }
    return {};
}

// TotalHealth is the number of hits between two steps of the whole operand: 9 for multiply and
// divide, 2 for missile add and subtract, and its default 0 for the rest. deciVal is read for
// multiply alone: value 2 with deciVal 0.5 shows X2.5.
void rings::SetMethod(int no, int value, int varValue, eng::Ref<newrocketContrlr> rC, float deciVal) {
    mathAction = static_cast<MathAction>(std::clamp(no, 0, 3));
    rockVal = value;
    // stat() reads varVal, so it has to be set before the health, mesh and disc choices below. The
    // clamp also keeps the label index in range.
    varVal = std::clamp(varValue, 0, 3);
    rocketC = rC;
    if (VarText) VarText->setText(kStatLabels[varVal]);
    if (stat() == Stat::Count) TotalHealth = chealth = 2;
    if ((stat() == Stat::FireRate || stat() == Stat::FireRange) && ringMesh) ringMesh->setActive(false);
    std::string text = operandText();
    switch (mathAction) {
        case MathAction::add:
            SpawnInnerCircle(positiveDisc());
            if (stat() == Stat::Count) PositiveBombRing = true;
            break;
        case MathAction::sub: SpawnInnerCircle(negativeDisc()); break;
        case MathAction::multiply:
            if (deciVal != 0) {
                ExtraNo = deciVal;
                text = "X" + tenthsText(rockVal * 10 + extraTenths());
            }
            SpawnInnerCircle(positiveDisc());
            TotalHealth = chealth = 9;
            isMultiply = true;
            if (stat() == Stat::Count) PositiveBombRing = true;
            break;
        case MathAction::divide:
            SpawnInnerCircle(negativeDisc());
            TotalHealth = chealth = 9;
            isDivide = true;
            break;
    }
    if (valueText) valueText->setText(text);
}

void rings::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("Player")) Take();
    if (!isShootable) return;
    if (other.compareTag("bullet")) ShotBy(other, false);
    if (other.compareTag("multibullet")) ShotBy(other, true);
}

// The group's flag is set before any effect, so a neighbouring gate touched in the same pass does
// nothing.
void rings::Take() {
    if (isHitted || (rP && rP->isCollected)) return;
    if (rP) rP->isCollected = true;
    isHitted = true;
    P = transform().position();
    // A full swarm at a missile gain gets MaxCapacity in place of HitMethod, so the operand is not
    // applied.
    if (rocketC && rocketC->reachedMaxCapacity && PositiveBombRing) {
        rocketC->MaxCapacity(P);
    } else {
        HitMethod();
        if (objParent)
            eng::tween::punchScale(objParent->transform(), eng::Vec3(0.1f), 0.5, 10, 1, {.ease = eng::Ease::InOutBounce});
    }
    eng::tween::scale(transform(), 0.0f, 0.35, {.ease = eng::Ease::InBack});
}

// Works out the change to the stat, not its new total, because the swarm's methods add or remove
// an amount. b is the stat before the gate.
void rings::HitMethod() {
    if (!rocketC) return;
    newrocketContrlr& rC = *rocketC;
    int b = 0;
    switch (stat()) {
        case Stat::Count: b = rC.spawnCount; break;
        case Stat::Levels: b = rC.currentLevel; break;
        case Stat::FireRate: b = rC.GetFireRateLevel(); break;
        case Stat::FireRange: b = rC.GetFireRangeLevel(); break;
    }
    // An empty stat counts as 1, otherwise a multiply would add nothing: X3 then gives 30 * 1 / 10
    // - 1 = 2.
    if ((isMultiply || isDivide) && b == 0) b = 1;

    int n = rockVal;
    bool gain = true;
    switch (mathAction) {
        case MathAction::add: break;
        case MathAction::sub: gain = false; break;
        // The division drops the remainder before b is taken off: X2.5 on 3 gives 75 / 10 = 7, a
        // gain of 4.
        case MathAction::multiply:
            // The factor in tenths, so X2.5 on 10 gives exactly 15 without float drift.
            n = (rockVal * 10 + extraTenths()) * b / 10 - b;
            break;
        case MathAction::divide: {
            gain = false;
            const int divisorTenths = rockVal * 10 - extraTenths();
            if (divisorTenths <= 0) {
                // No stat can be divided by nothing; the gate is spent and changes nothing.
                spdlog::warn("gate divisor {} is not above 0; nothing changes", tenthsText(divisorTenths));
                rockVal = 0;
                return;
            }
            // The two forms round differently. A whole divisor rounds the loss up: 10 by 3 loses
            // 10 - 3 = 7. A fractional one cuts it: 10 by 2.9 gives 6.55 and loses 6. A divisor of
            // 0.5 gives 10 - 20 = -10.
            n = extraTenths() == 0 ? b - b / rockVal : static_cast<int>(std::trunc(b - b * 10.0 / divisorTenths));
            if (divisorTenths < 10) {
                // A divisor shot below 1 grows the stat: the amount comes out negative, and the negative
                // loss raises a level while it removes no missile.
                spdlog::debug("gate divisor {} below 1 gives {}", tenthsText(divisorTenths), n);
            }
            break;
        }
    }
    // From here rockVal holds the amount applied, not the operand, and writeState reports it so.
    // Take has already set isHitted, so no later shot steps it.
    rockVal = n;
    // A loss that came out negative (a divisor below 1) raises a level as a gain does; the swarm
    // takes no negative amounts.
    if (!gain && n < 0 && stat() == Stat::Levels) {
        gain = true;
        n = -n;
    }
    // Taken as a count gate it removes no missile; only the loss feedback plays.
    if (!gain && n < 0 && stat() == Stat::Count) n = 0;

    const eng::Vec3 pos = transform().position();
    switch (stat()) {
        case Stat::Levels: gain ? rC.AddInGameLevel(n, pos) : rC.ReduceLevels(n, pos); break;
        case Stat::FireRate: gain ? rC.AddFireRate(n, pos) : rC.ReduceFireRate(n, pos); break;
        case Stat::FireRange: gain ? rC.AddFireRange(n, pos) : rC.ReduceFireRange(n, pos); break;
        case Stat::Count:
            if (gain) rC.AddRocket(static_cast<float>(n), pos, false, false);
            else rC.RemoveRocket(static_cast<float>(n), pos);
            break;
    }
}

// A miss switches the bullet off and leaves the operand alone. The accuracy check is skipped for a
// double hit and when there is no gun.
void rings::ShotBy(eng::SceneObject& bullet, bool doubleHit) {
    if (isHitted) return;
    planegunmanager* gun = planegM.get();
    if (!doubleHit && gun && !gun->CheckAccuracuy()) {
        bullet.setActive(false);
        rocketmanager* text = rocketC ? rocketC->rocketM.get() : nullptr;
        const eng::Vec3 at = infoPos ? infoPos->transform().position() : transform().position();
        if (text) text->DisplayInfo("未命中！", {1, 1, 1, 1}, at, infoScale);
        return;
    }
    AddValue(false);
    if (doubleHit) AddValue(true);
    ShakeRing();
    if (gun) gun->PlayHitParticle(transform().position());
}

// A hit uses up one chealth; a hit that finds none left refills it and steps the whole operand. A
// missile gate with TotalHealth 2 steps on every third hit, a level add gate with 0 on every hit.
// X2 climbs from X2.1 to X2.9 in nine hits and becomes X3 on the tenth.
void rings::AddValue(bool muted) {
    if (isHitted) return;
    if (chealth < 1) {
        chealth = TotalHealth;
        UpdateRingText();
        ExtraNo = 0;
    } else {
        --chealth;
        if (isMultiply) {
            ExtraNo = static_cast<float>(extraTenths() + 1) / 10.0f;
            if (valueText) valueText->setText("X" + tenthsText(rockVal * 10 + extraTenths()));
        } else if (isDivide) {
            ExtraNo = static_cast<float>(extraTenths() + 1) / 10.0f;
            if (valueText) valueText->setText("/" + tenthsText(rockVal * 10 - extraTenths()));
        }
    }
    if (!muted && (isMultiply || isDivide) && aM) aM->Play("collect");
}

void rings::UpdateRingText() {
    const int step = stat() == Stat::Levels ? 10 : 1;
    switch (mathAction) {
        case MathAction::add: rockVal += step; break;
        case MathAction::sub:
            rockVal -= step;
            // A loss stepped to zero or below starts again as a gain of one step, whatever the
            // overshoot: a level gate goes from -15 to -5 to +10.
            if (rockVal <= 0) {
                mathAction = MathAction::add;
                rockVal = step;
                SpawnInnerCircle(positiveDisc());
            }
            break;
        case MathAction::multiply: rockVal += 1; break;
        case MathAction::divide:
            rockVal -= 1;
            // /1 steps to X1, which changes nothing until it is shot further. Both flags have to
            // switch with mathAction, since AddValue and HitMethod read them.
            if (rockVal <= 0) {
                mathAction = MathAction::multiply;
                rockVal = 1;
                isMultiply = true;
                isDivide = false;
                SpawnInnerCircle(positiveDisc());
            }
            break;
    }
    if (valueText) valueText->setText(operandText());
    if (aM) aM->Play("collect");
}

// canShake is true while a shake is running, so hits in that time do not stack another punch. The
// callback checks its Ref because the gate may be gone when the tween ends.
void rings::ShakeRing() {
    if (canShake) return;
    canShake = true;
    eng::Ref<rings> self(this);
    eng::tween::punchScale(transform(), eng::Vec3(0.25f), 0.15, 10, 1, {.onComplete = [self] {
                               if (self) self->canShake = false;
                           }});
}

bool rings::writeState(nlohmann::ordered_json& out) const {
    static const char* const actions[] = {"add", "sub", "multiply", "divide"};
    out["mathAction"] = actions[static_cast<int>(mathAction)];
    out["variation"] = varVal;
    ENG_STATE(out, rockVal);
    out["ExtraNo"] = extraTenths() / 10.0;
    ENG_STATE(out, chealth);
    out["taken"] = isHitted;
    ENG_STATE(out, isShootable);
    out["text"] = valueText ? valueText->text() : std::string();
    return true;
}

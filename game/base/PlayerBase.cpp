/*
 * Builds the home base by throwing bricks and repairs it after an attack. While the pointer is
 * held, fixedUpdate throws bricks through MoveBrick, and two sets of counters follow them: the
 * thrown side is charged and saved at once, while the landed side moves later in BuildBase and
 * drives what is shown. A building finished on the thrown side queues its results in landing_, and
 * SetBaseInput takes them out in the same order once the landings catch up. Damage is handled
 * apart, by a repair paid in bricks or earned with a video.
 */
#include "game/base/PlayerBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Rng.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/base/Base.h"
#include "game/base/BaseBuilding.h"
#include "game/base/MetaDataSaver.h"
#include "game/combat/AudioManager.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/admanager.h"
#include "game/economy/pluginScript.h"
#include "game/run/levelprogress.h"
#include "game/run/partrocket.h"
#include "game/services/ads/AdNames.h"

namespace {

constexpr double kItemUnlockSeconds = 2.5;
constexpr double kBaseChangeSeconds = 1.5;
constexpr float kPi = 3.14159265f;

// Bricks per throw or landing after a completed building: 1, 2, 4, 6, ...
int grown(int v) { return v == 1 ? 2 : v + 2; }

// The base boost after a level-up: 1 %, then 3 %, 5 %, ...
int nextBoost(int boost) { return boost == 0 ? 1 : boost + 2; }

}  // namespace

PlayerBase::PlayerBase() {
    auto& ops = operations();
    ENG_OP(ops, LoadLevel);
    ENG_OP(ops, SetBaseName);
    ENG_OP(ops, StartShoot);
    ENG_OP(ops, StopShoot);
    ENG_OP(ops, BuildBase);
    ENG_OP(ops, FinishBaseChange);
    ENG_OP(ops, CheckBrickCount);
    ENG_OP(ops, RepairButton);
    ENG_OP(ops, RVRepairBase);
    ENG_OP(ops, GrantRepair);
    // The names registered here are the ones repair and SetBaseInput pass to callLater, so they
    // have to change together.
    ops.set("ShowRepaired", std::function<void()>([this] { showRepaired(); }));
    ops.set("CheckItemUnlock", std::function<void()>([this] {
                // Ends the pause that UpdateBrickBaseValue began when the building's last brick
                // was thrown.
                StopAction = false;
                if (canShoot) StartShoot();
            }));
}

// Gives the cost of a building and the seed for the one after it. The cost is a sum of m steps,
// the first 15 above the seed and each 15 above the last: seed 100 with m of 3 gives 115 + 130 +
// 145 = 390, and the next seed is 145. Levels past the pattern reuse its last entry. An empty
// pattern or an entry below 1 costs nothing and leaves the seed alone.
BuildingCost PlayerBase::CostAt(int level, int seed) const {
    if (LevelPattern.empty()) return {0, seed};
    const size_t at = std::min(static_cast<size_t>(std::max(level, 0)), LevelPattern.size() - 1);
    const long long m = LevelPattern[at];
    if (m < 1) return {0, seed};
    // Worked out in long long because the product can pass the range of int before the clamp
    // brings it back.
    const long long cost = m * seed + 15 * m * (m + 1) / 2;
    const long long most = PrefKeys::kMostCount;
    return {static_cast<int>(std::clamp(cost, 0LL, most)), static_cast<int>(std::clamp(seed + 15 * m, 0LL, most))};
}

void PlayerBase::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        PlayerBasePartNoPref = PrefKeys::PlayerBasePartNoPref.read(*prefs);
        PlayerBaseHealthPref = PrefKeys::PlayerBaseHealthPref.read(*prefs);
        brickNoPref = PrefKeys::brickNoPref.read(*prefs);
        boostNoPref = PrefKeys::boostNoPref.read(*prefs);
        prevBaseHealthpref = PrefKeys::prevBaseHealthpref.read(*prefs, prevBaseHealthpref);
        playerBaseNoPref = PrefKeys::playerBaseNoPref.read(*prefs, playerBaseNoPref);
        baseLevelNopref = PrefKeys::baseLevelNopref.read(*prefs, baseLevelNopref);
        brickValPref = PrefKeys::brickValPref.read(*prefs, brickValPref);
        calculateBrickEconomyPref = PrefKeys::calculateBrickEconomyPref.read(*prefs, calculateBrickEconomyPref);
    }
    baseBrickVal = brickValPref;
    brickLevelNo = baseLevelNopref;
    totalBaseHealth = prevBrickBaseHealth = prevBaseHealthpref;
    saveStartBaseHealth = calculateBrickEconomyPref;
    Base* base = cLBase.get();
    if (!base) return;
    const int bases = static_cast<int>(base->BuidingsVar.size());
    // With three bases a stored 5 becomes 2; with none the result is 0.
    const int nearest = std::clamp(playerBaseNoPref, 0, std::max(bases - 1, 0));
    if (nearest != playerBaseNoPref) {
        spdlog::error("PlayerBase: playerBaseNoPref {} is past the {} bases; base {} is shown", playerBaseNoPref, bases, nearest);
        playerBaseNoPref = nearest;
    }
    base->SetEnvironment(playerBaseNoPref, false, 0);
    // The save holds the thrown side, so both sides start from the same numbers here, and bricks
    // still in the air when the scene was left count as laid.
    brickPartNo = PlayerBasePartNoPref;
    brickBasehealth = PlayerBaseHealthPref;
    totalBrickBaseHealth = totalBaseHealth;
    currentPart = base->SetBrickCurrentBuilding(brickPartNo, true);
}

void PlayerBase::start() {
    SetBaseName();
    showCounts();
    CheckBrickCount();
}

// Switches the scene between its building and repair layouts, depending on whether the base has
// been attacked. Only the damaged layout goes on to stop the throwing and to price the repair;
// having exactly the price is enough to enable the button.
void PlayerBase::CheckBrickCount() {
    const Base* base = cLBase.get();
    const bool damaged = base && base->attackedBaseNoPref != 0;
    for (const auto& o : hasBricksObj)
        if (o) o->setActive(!damaged);
    for (const auto& o : noBricksObj)
        if (o) o->setActive(damaged);
    if (!damaged) return;
    StopShoot(false);
    if (eng::Text* t = RepairBrickNoText.get()) t->setText("修复 " + std::to_string(base->RepairBrickNoPref) + " 砖");
    if (eng::SceneObject* b = repairButton.get())
        if (auto* button = b->getComponent<eng::Button>()) button->interactable = brickNoPref >= base->RepairBrickNoPref;
}

void PlayerBase::RepairButton(bool isRv) {
    if (isRv) {
        RVRepairBase();
        return;
    }
    const Base* base = cLBase.get();
    // repairing_ stays set from the start of a repair or video until it ends, so a second press
    // cannot pay twice.
    if (repairing_ || !base || base->attackedBaseNoPref == 0 || brickNoPref < base->RepairBrickNoPref) return;
    // Copied first, so the amount reported below is the one paid whatever ResetBaseAttackNo does
    // to the base's own figure.
    const int cost = base->RepairBrickNoPref;
    repair(cost);
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->MoneyTransaction(true, cost, brickNoPref, "BaseRepair", "bricks", "NO SHOP");
}

void PlayerBase::RVRepairBase() {
    const Base* base = cLBase.get();
    admanager* ads = admanager::Instance.get();
    if (repairing_ || !ads || !base || base->attackedBaseNoPref == 0) return;
    repairing_ = true;
    // The callbacks may run after this component is gone, so they hold a Ref and test it instead
    // of capturing the bare pointer.
    const eng::Ref<PlayerBase> self = this;
    // Only a video that played mends the base; any other end frees the button again.
    ads->OnRewardButtonClicked(
        AdNames::fast_mfzs,
        [self](bool played) {
            if (PlayerBase* p = self.get()) {
                // Has to be cleared before GrantRepair, which refuses while a repair is marked as
                // running.
                p->repairing_ = false;
                p->GrantRepair(played);
            }
        },
        [self] {
            if (self) self->repairing_ = false;
        });
}

void PlayerBase::GrantRepair(bool isSuccess) {
    const Base* base = cLBase.get();
    // The damage is checked again because this is also an operation of its own, and the base may
    // have been mended since the video was requested.
    if (!isSuccess || repairing_ || !base || base->attackedBaseNoPref == 0) return;
    repair(0);
}

// Callers have already checked that the base exists and is damaged; a video repair passes 0
// bricks. The visible mending waits for showRepaired one second later, and repairing_ stays set
// until then.
void PlayerBase::repair(int bricks) {
    Base* base = cLBase.get();
    repairing_ = true;
    // The payment and the end of the attack belong in one transaction, so the preferences do not
    // keep one without the other. Without preferences the same steps still run in memory.
    auto write = [&] {
        brickNoPref -= bricks;
        if (eng::Prefs* prefs = engine().prefs()) PrefKeys::brickNoPref.write(*prefs, brickNoPref);
        base->ResetBaseAttackNo();
    };
    if (eng::Prefs* prefs = engine().prefs()) prefs->transaction(write);
    else write();
    showCounts();
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play("Repair");
    for (const auto& o : noBricksObj)
        if (o) o->setActive(false);
    callLater("ShowRepaired", 1.0);
}

// Clearing isBaseDamaged lets fixedUpdate throw again, but canShoot is still false from the
// damaged layout, so a StartShoot is needed as well.
void PlayerBase::showRepaired() {
    if (Base* base = cLBase.get()) base->RepairAllBuildings();
    isBaseDamaged = false;
    repairing_ = false;
    CheckBrickCount();
}

void PlayerBase::showCounts() {
    if (eng::Text* t = TotalBrickText.get()) t->setText("砖块 " + std::to_string(brickNoPref));
    if (eng::Text* t = BoostPercentText.get()) t->setText("加成 " + std::to_string(boostNoPref) + "%");
}

void PlayerBase::StartShoot() { canShoot = true; }

void PlayerBase::StopShoot(bool stopBool) {
    // Only false stops the throwing; true leaves canShoot as it was.
    if (!stopBool) canShoot = false;
}

void PlayerBase::fixedUpdate() {
    // A throw needs all three: no pause after a completed building, shooting switched on, and the
    // pointer held down.
    if (StopAction || !canShoot || !engine().module<eng::Input>().pointerHeld()) return;
    const Base* base = cLBase.get();
    if (!base || brickPartNo >= base->partLength || isBaseDamaged) return;
    if (base->attackedBaseNoPref != 0) isBaseDamaged = true;
    if (brickNoPref > 0) MoveBrick();
}

void PlayerBase::MoveBrick() {
    if (pR.empty()) return;
    // The bricks are a fixed pool used in rotation: with five of them, number 4 is followed by
    // number 0.
    PartNo = (PartNo + 1) % static_cast<int>(pR.size());
    eng::Rng& rng = engine().presentationRng();
    // Throws take turns between the two components of trajectoryWidth, so successive arcs can bend
    // to different sides.
    if (isRight) {
        isRight = false;
        width = rng.range(0.0f, 1.0f) * trajectoryWidth.x;
    } else {
        isRight = true;
        width = rng.range(0.0f, 1.0f) * trajectoryWidth.y;
    }
    height = rng.range(trajectoryHeight.x, trajectoryHeight.y);
    const eng::Vec3 from = Startpoint ? Startpoint->transform().position() : transform().position();
    const eng::Vec3 to = currentPart ? currentPart->transform().position() : from;
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) / kPoints;
        // A straight line plus an offset scaled by half a sine wave: nothing at the launch point,
        // and the full width and height halfway along.
        points[static_cast<size_t>(i)] = from + (to - from) * t + eng::Vec3(width, height, 0) * std::sin(kPi * t);
    }
    if (partrocket* brick = pR[static_cast<size_t>(PartNo)].get()) {
        // A brick still in the air when its turn comes again counts as laid.
        if (brick->canmove) BuildBase();
        brick->object().setActive(true);
        brick->MoveRocket(points, nullptr, nullptr);
    }
    // A throw with fewer bricks than it uses still counts in full.
    brickNoPref = std::max(brickNoPref - brickValPref, 0);
    UpdateBrickBaseValue();
    showCounts();
}

// Counts a throw on the thrown side and closes the building once its cost is met. It has to follow
// the charge in MoveBrick, since surplus bricks are added back to the count: with 98 of 100 laid
// and 4 per throw, 2 are used and 2 return.
void PlayerBase::UpdateBrickBaseValue() {
    Base* base = cLBase.get();
    if (!base) return;
    int thrown = brickBasehealth + brickValPref;
    if (thrown > totalBrickBaseHealth) {
        brickNoPref += thrown - totalBrickBaseHealth;  // the bricks past the cost come back
        thrown = totalBrickBaseHealth;
    }
    brickBasehealth = thrown;
    if (thrown < totalBrickBaseHealth) {
        saveThrow(nullptr);
        return;
    }
    eng::Prefs* prefs = engine().prefs();
    Completion done;
    auto complete = [&] {
        // Raised before CostAt, so the cost and seed below are those of the next building.
        ++brickLevelNo;
        const BuildingCost next = CostAt(brickLevelNo, calculateBrickEconomyPref);
        prevBrickBaseHealth = totalBrickBaseHealth = next.cost;
        calculateBrickEconomyPref = next.seed;
        // boostNoPref moves only when a building lands, so a completion still in the queue holds
        // the newer figure. With 1 shown and 3 queued, this building has to lead to 5.
        const int boost = landing_.empty() ? boostNoPref : landing_.back().boost;
        done.level = brickLevelNo;
        done.cost = next.cost;
        done.seed = next.seed;
        // Holds back further throws until CheckItemUnlock or, after a change of base,
        // FinishBaseChange.
        StopAction = true;
        if (brickPartNo < base->partLength - 1) {
            ++brickPartNo;
            currentPart = base->SetBrickCurrentBuilding(brickPartNo, false);
            // Drops canShoot too, so the end of the pause is not enough by itself; throwing also
            // needs a StartShoot.
            StopShoot(false);
            done.nextPart = brickPartNo;
            done.nextBase = playerBaseNoPref;
            done.boost = nextBoost(boost);
        } else {
            // The base's last building: the next base of the sequence, from its first building.
            const int bases = std::max(static_cast<int>(base->BuidingsVar.size()), 1);
            brickPartNo = 0;
            brickValPref = grown(brickValPref);
            done.baseChange = true;
            done.nextPart = 0;
            // Wraps around: of three bases, number 2 is followed by number 0. The minimum of 1 for
            // the number of bases keeps the modulo defined.
            done.nextBase = (playerBaseNoPref + 1) % bases;
            done.boost = boost;
            if (MetaDataSaver* save = revengeData.get()) save->ResetPartSegment();
        }
        // Cleared before saving, because saveThrow stores this as the progress of the next
        // building.
        brickBasehealth = 0;
        saveThrow(&done);
    };
    if (prefs) prefs->transaction(complete);
    else complete();
    // Queued last, since the code above reads the back of the queue as the completion before this
    // one.
    landing_.push_back(done);
}

// Stores the thrown side. An ordinary throw passes null and writes just the brick count, the part
// and its progress; a completion also writes the figures for what comes next.
void PlayerBase::saveThrow(const Completion* done) {
    eng::Prefs* prefs = engine().prefs();
    if (!prefs) return;
    auto write = [&] {
        PrefKeys::brickNoPref.write(*prefs, brickNoPref);
        PrefKeys::PlayerBasePartNoPref.write(*prefs, brickPartNo);
        PrefKeys::PlayerBaseHealthPref.write(*prefs, brickBasehealth);
        if (!done) return;
        // Taken from the record and not from the members, because level and boost still show the
        // landed side and change only in SetBaseInput.
        PrefKeys::calculateBrickEconomyPref.write(*prefs, done->seed);
        PrefKeys::prevBaseHealthpref.write(*prefs, done->cost);
        PrefKeys::baseLevelNopref.write(*prefs, done->level);
        PrefKeys::boostNoPref.write(*prefs, done->boost);
        PrefKeys::brickValPref.write(*prefs, brickValPref);
        if (done->baseChange) PrefKeys::playerBaseNoPref.write(*prefs, done->nextBase);
    };
    prefs->transaction(write);
}

void PlayerBase::BuildBase() {
    Base* base = cLBase.get();
    // While the base is being exchanged, landings are ignored, as changingFrom_ then holds the
    // index of the old one.
    if (!base || changingFrom_ >= 0) return;
    int landed = PlayerBaseHealthPref + baseBrickVal;
    const bool completes = landed >= totalBaseHealth;
    // The landed progress stops at the cost: 98 plus a landing of 4 on a cost of 100 is kept as
    // 100.
    landed = std::min(landed, std::max(totalBaseHealth, 0));
    PlayerBaseHealthPref = landed;
    base->UpgradeBuilding();
    if (!completes) return;
    if (MetaDataSaver* save = revengeData.get()) save->ResetForceBase();
    SetBaseInput();
}

// Moves the landed side on to the next building, using the oldest queued completion. With an empty
// queue it does nothing, so a landing alone cannot advance the base.
void PlayerBase::SetBaseInput() {
    Base* base = cLBase.get();
    if (!base || landing_.empty()) return;
    const Completion c = landing_.front();
    landing_.pop_front();
    baseLevelNopref = c.level;
    saveStartBaseHealth = c.seed;
    totalBaseHealth = c.cost;
    PlayerBaseHealthPref = 0;
    PlayerBasePartNoPref = c.nextPart;
    if (c.baseChange) {
        if (BaseBuilding* last = base->currentBuilding.get()) last->SetBuildProgress(1, false);
        // Serves both as the old index for FinishBaseChange and as the sign that a change is under
        // way, so it has to be taken before playerBaseNoPref is overwritten.
        changingFrom_ = playerBaseNoPref;
        playerBaseNoPref = c.nextBase;
        callLater("FinishBaseChange", kBaseChangeSeconds);
        return;
    }
    base->SetCurrentBuilding(PlayerBasePartNoPref, false);
    boostNoPref = c.boost;
    SetBaseName();
    showCounts();
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->UpgradePurchased("BaseUpgrade", base->levelNo(), baseLevelNopref + 1, false, true, "Base");
    callLater("CheckItemUnlock", kItemUnlockSeconds);
}

void PlayerBase::FinishBaseChange() {
    Base* base = cLBase.get();
    const int prev = changingFrom_;
    // Cleared before the early return, so landings count again, and a repeated call finds no
    // change pending and stops.
    changingFrom_ = -1;
    if (!base || prev < 0) return;
    base->CurrentsegmentNo = 0;
    base->ResetSubBase(prev);
    base->SetEnvironment(playerBaseNoPref, true, prev);
    // The throw that finished the last base already grew the bricks per throw and stored them.
    currentPart = base->SetBrickCurrentBuilding(0, true);
    base->currentBuilding.reset();
    base->SetCurrentBuilding(0, false);
    base->SetTotalBaseBuildingsProgress(0, true);
    base->EnableSubBase();
    SetBaseName();
    showCounts();
    // This path never went through StopShoot, so if shooting was on, throwing resumes here while
    // the pointer is held.
    StopAction = false;
}

void PlayerBase::SetBaseName() {
    // Levels are stored from 0 and shown from 1.
    if (eng::Text* t = BaseLevelText.get()) t->setText("等级 " + std::to_string(baseLevelNopref + 1));
    if (eng::Text* t = BaseNameText.get())
        if (const Base* base = cLBase.get()) t->setText(base->currentBaseName);
}

void PlayerBase::CheckRevengeObj() {
    const MetaDataSaver* save = revengeData.get();
    // Without a save component the object is hidden, just as with an empty opponent list.
    if (eng::SceneObject* o = revengeObj.get()) o->setActive(save && save->GetEnemyCount() > 0);
}

void PlayerBase::DisableRevengeObject() {
    if (eng::SceneObject* o = revengeObj.get()) o->setActive(false);
}

void PlayerBase::LoadLevel() {
    // Never cleared in this class, so further presses during the asynchronous load neither report
    // the exit again nor start a second load.
    if (leaving_) return;
    leaving_ = true;
    if (eng::SceneObject* p = LoadingPanel.get()) p->setActive(true);
    const Base* base = cLBase.get();
    if (pluginScript* pS = pluginScript::Instance.get())
        pS->exitBase(base ? base->levelNo() : 0, base ? base->shieldNoPref : 0, base && base->attackedBaseNoPref != 0 ? 1 : 0);
    engine().scenes().loadAsync(levelprogress::NextLevelScene(levelprogress::ReadCounter(engine().prefs())));
}

bool PlayerBase::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, PlayerBasePartNoPref);
    ENG_STATE(out, PlayerBaseHealthPref);
    ENG_STATE(out, totalBaseHealth);
    ENG_STATE(out, brickPartNo);
    ENG_STATE(out, brickBasehealth);
    ENG_STATE(out, totalBrickBaseHealth);
    ENG_STATE(out, baseBrickVal);
    ENG_STATE(out, brickValPref);
    ENG_STATE(out, brickNoPref);
    ENG_STATE(out, boostNoPref);
    ENG_STATE(out, baseLevelNopref);
    ENG_STATE(out, playerBaseNoPref);
    ENG_STATE(out, StopAction);
    ENG_STATE(out, isBaseDamaged);
    out["BaseNameText"] = BaseNameText ? BaseNameText->text() : std::string{};
    return true;
}

/*
 * Keeps the player's base: the buildings of the chosen variant and their progress, the shields,
 * the row of bases to browse, and attacks with their repair price. onCreate loads the stored
 * counters and start rebuilds the scene from them; later changes go through the same methods with
 * isStart false. AttackBase only settles the counters and queues attackers. update spawns them one
 * at a time, and each asks DropBombOnBase for a target when it is ready to drop. Counters that
 * must outlive the scene are copied to the store through writeKey.
 */
#include "game/base/Base.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Rng.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/base/BaseAttacker.h"
#include "game/base/BaseBuilding.h"
#include "game/base/BaseProjectile.h"
#include "game/base/BaseShield.h"
#include "game/base/MetaDataSaver.h"
#include "game/base/PlayerBase.h"
#include "game/base/TimeCalculater.h"
#include "game/base/subBaseController.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"

namespace {

// Bricks per landing or throw after a completed building: 1, 2, 4, 6, ...
int grownBrickValue(int v) { return v == 1 ? 2 : v + 2; }

// A signed count, so int indices, negative ones included, compare correctly with it.
int countOf(const auto& list) { return static_cast<int>(list.size()); }

}  // namespace

Base::Base() {
    auto& ops = operations();
    ENG_OP(ops, NextSubBase);
    ENG_OP(ops, PrevSubBase);
    ENG_OP(ops, UpgradeBuilding);
    ENG_OP(ops, ResetBaseAttackNo);
    ENG_OP(ops, RepairAllBuildings);
    ENG_OP(ops, RepairShield);
    ENG_OP(ops, EnableSubBase);
    ENG_OP(ops, SaveBaseAttackedNo);
    ENG_OP(ops, SetRepairHealth);
}

// Keys are matched by text, and a key outside these four is dropped silently. Without a store only
// the caller's field holds the value.
void Base::writeKey(const char* key, int value) {
    eng::Prefs* prefs = engine().prefs();
    if (!prefs) return;
    if (std::string_view(key) == PrefKeys::shieldNoPref.name) PrefKeys::shieldNoPref.write(*prefs, value);
    else if (std::string_view(key) == PrefKeys::attackedBaseNoPref.name) PrefKeys::attackedBaseNoPref.write(*prefs, value);
    else if (std::string_view(key) == PrefKeys::RepairBrickNoPref.name) PrefKeys::RepairBrickNoPref.write(*prefs, value);
    else if (std::string_view(key) == PrefKeys::brickValPref.name) PrefKeys::brickValPref.write(*prefs, value);
}

// The TimeCalculater's level wins over the stored one; with neither at hand the level is 0.
int Base::levelNo() const {
    if (const TimeCalculater* t = tC.get()) return t->levelNoPref;
    const eng::Prefs* prefs = engine().prefs();
    return prefs ? PrefKeys::levelNoPref.read(*prefs) : 0;
}

// Null while the index is out of range, so callers test the result before use. It points into
// BuidingsVar and must not be kept across a change of that list.
BuildingsVarient* Base::variant() {
    return currentBuildingVarient >= 0 && currentBuildingVarient < countOf(BuidingsVar) ? &BuidingsVar[currentBuildingVarient]
                                                                                        : nullptr;
}

void Base::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        shieldNoPref = PrefKeys::shieldNoPref.read(*prefs, shieldNoPref);
        attackedBaseNoPref = PrefKeys::attackedBaseNoPref.read(*prefs);
        RepairBrickNoPref = PrefKeys::RepairBrickNoPref.read(*prefs);
        planeNoPref = PrefKeys::planeNoPref.read(*prefs);
    }
    // The shields are broken first and then mended one per stored shield: a stored 2 of 3 leaves
    // the first two up. Calls beyond the last damaged shield do nothing.
    for (const auto& s : _shields)
        if (BaseShield* shield = s.get()) shield->Damage();
    for (int i = 0; i < shieldNoPref; ++i) RepairShield();
}

// Mends one shield per call, from the front of the list, while bombs take them from the back. The
// stored shield count is left to the caller.
void Base::RepairShield() {
    for (const auto& s : _shields)
        if (BaseShield* shield = s.get(); shield && shield->isDamaged) {
            shield->RepairShield();
            return;
        }
}

void Base::start() {
    partLength = countOf(_baseBuildings);
    // The stored number counts damaged buildings from the front; the cap guards against a number
    // larger than this variant's list.
    for (int i = 0; i < std::min(attackedBaseNoPref, partLength); ++i)
        if (BaseBuilding* b = _baseBuildings[static_cast<size_t>(i)].get()) b->Damage();
    const PlayerBase* p = pB.get();
    if (!p) return;
    // True is passed from here on so that restoring a base neither grows the brick value nor
    // punches the new building's scale. The progress is spread before the current building is
    // picked.
    SetSubBaseValue(true);
    SetStartBuildings(p->PlayerBasePartNoPref, p->PlayerBaseHealthPref, p->totalBaseHealth);
    SetCurrentBuilding(p->PlayerBasePartNoPref, true);
    SetStartSegment();
}

// A bad index is refused before anything changes, so the old environment stays visible. A missing
// environment object or name does not stop the buildings from being switched.
void Base::SetEnvironment(int enviNo, bool isBaseChange, int PrevEnviNo) {
    if (enviNo < 0 || enviNo >= countOf(BuidingsVar)) {
        spdlog::error("Base: no base {} of {}", enviNo, BuidingsVar.size());
        return;
    }
    for (const auto& e : environment)
        if (eng::SceneObject* o = e.get()) o->setActive(false);
    if (enviNo < countOf(environment))
        if (eng::SceneObject* o = environment[static_cast<size_t>(enviNo)].get()) o->setActive(true);
    if (enviNo < countOf(BasesName)) currentBaseName = BasesName[static_cast<size_t>(enviNo)];
    SetBuildings(enviNo, isBaseChange, PrevEnviNo);
}

// Relies on SetEnvironment having checked n; prev is checked here. On a base change the previous
// variant's objects are destroyed, so its list can't be shown again in this scene.
void Base::SetBuildings(int n, bool isBaseChange, int prev) {
    _baseBuildings = BuidingsVar[static_cast<size_t>(n)].BaseBuildings;
    partLength = countOf(_baseBuildings);
    if (isBaseChange && prev >= 0 && prev < countOf(BuidingsVar))
        if (eng::SceneObject* old = BuidingsVar[static_cast<size_t>(prev)].BuildingParent.get()) engine().destroy(*old);
    currentBuildingVarient = n;
}

// Turns whole buildings plus bricks laid into one progress number: part 2 with 30 laid of a cost
// of 120 gives 2.25. Only the buildings before partNo are shown here; the one in progress is shown
// by SetCurrentBuilding.
void Base::SetStartBuildings(int partNo, int laid, int cost) {
    const int standing = std::clamp(partNo, 0, partLength);
    for (int i = 0; i < standing; ++i)
        if (BaseBuilding* b = _baseBuildings[static_cast<size_t>(i)].get()) b->object().setActive(true);
    // The first building is visible even at part 0, when the loop above shows none.
    if (partLength > 0)
        if (BaseBuilding* b = _baseBuildings[0].get()) b->object().setActive(true);
    // A building that costs nothing counts as none laid rather than dividing by its cost.
    const float inBuilding = cost > 0 ? static_cast<float>(laid) / static_cast<float>(cost) : 0.0f;
    SetTotalBaseBuildingsProgress(inBuilding + static_cast<float>(partNo), false);
}

// Spreads one number over the list: 2.25 gives the first two buildings 1, the third 0.25 and the
// rest 0. A reset first hides all but the first building.
void Base::SetTotalBaseBuildingsProgress(float progress, bool isReset) {
    if (isReset) {
        for (const auto& b : _baseBuildings)
            if (b) b->object().setActive(false);
        if (!_baseBuildings.empty() && _baseBuildings[0]) _baseBuildings[0]->object().setActive(true);
    }
    for (int i = 0; i < countOf(_baseBuildings); ++i)
        if (BaseBuilding* b = _baseBuildings[static_cast<size_t>(i)].get())
            b->SetBuildProgress(std::clamp(progress - static_cast<float>(i), 0.0f, 1.0f), true);
}

// Closes the building in progress and opens the next. A partNo equal to partLength, a finished
// base, returns at once, so currentBuilding then stays on the last one.
void Base::SetCurrentBuilding(int partNo, bool isStart) {
    if (partNo < 0 || partNo >= partLength) return;
    PlayerBase* p = pB.get();
    // currentBuilding still names the previous building here, so this must run before it is
    // replaced below. It is filled to 1 whatever rounding the brick steps left.
    if (partNo != 0)
        if (BaseBuilding* done = currentBuilding.get()) {
            done->SetBuildProgress(1, false);
            if (eng::SceneObject* mark = done->brickIndicatorPos.get()) mark->setActive(false);
            if (eng::ParticleSystem* fx = done->SuccessParticle.get()) {
                fx->play();
                if (eng::ParticleSystem* unlocked = UnlockedParticle.get()) {
                    unlocked->transform().setPosition(fx->transform().position());
                    unlocked->play();
                }
            }
            if (eng::SceneObject* model = done->modelParent.get())
                eng::tween::punchScale(model->transform(), eng::Vec3(0.2f), 0.2, 10, 1);
        }
    BaseBuilding* next = _baseBuildings[static_cast<size_t>(partNo)].get();
    currentBuilding = next;
    if (next) {
        next->object().setActive(true);
        if (!isStart)
            if (eng::SceneObject* model = next->modelParent.get())
                eng::tween::punchScale(model->transform(), {0, 0.3f, 0}, 0.5, 10, 1);
        if (eng::SceneObject* mark = next->brickIndicatorPos.get()) mark->setActive(true);
    }
    if (p) {
        // The brick value grows before the step is worked out: a value of 2 becomes 4, and at a
        // cost of 100 each brick then adds 0.04 of the building.
        if (!isStart) p->baseBrickVal = grownBrickValue(p->baseBrickVal);
        // A building that costs nothing is completed by its first brick.
        AddBuildingValue =
            p->totalBaseHealth > 0 ? static_cast<float>(p->baseBrickVal) / static_cast<float>(p->totalBaseHealth) : 1.0f;
    }
    CheckSegment(isStart);
    // The dummy row gives up its pieces as the real buildings take their places. At the start
    // pieces 0 to partNo go off together; afterwards the earlier ones are already off and only
    // partNo is left.
    if (subBaseController* dummy = DummySubBase.get())
        if (eng::SceneObject* row = dummy->buildingParent.get()) {
            const int from = isStart ? 0 : partNo;
            for (int i = from; i <= partNo && i < row->transform().childCount(); ++i)
                row->transform().child(i)->object().setActive(false);
        }
}

// Returns the point bricks move to, falling back to the first building for a childNo out of range.
// Past the start it also grows and stores brickValPref, a separate value from the baseBrickVal
// grown in SetCurrentBuilding. The result can be null, for an empty list or a building with no
// such point.
eng::SceneObject* Base::SetBrickCurrentBuilding(int childNo, bool isStart) {
    if (_baseBuildings.empty()) return nullptr;
    const size_t k = childNo >= 0 && childNo < countOf(_baseBuildings) ? static_cast<size_t>(childNo) : 0;
    if (!isStart)
        if (PlayerBase* p = pB.get()) {
            p->brickValPref = grownBrickValue(p->brickValPref);
            writeKey(PrefKeys::brickValPref.name, p->brickValPref);
        }
    BaseBuilding* b = _baseBuildings[k].get();
    return b ? b->brickMovePos.get() : nullptr;
}

// Adds one brick's share, stopping at 1: 0.98 plus 0.04 ends at 1. Moving on to the next building
// is left to SetCurrentBuilding.
void Base::UpgradeBuilding() {
    BaseBuilding* b = currentBuilding.get();
    if (!b) return;
    b->SetBuildProgress(std::clamp(b->buildProgress + AddBuildingValue, 0.0f, 1.0f), false);
    if (eng::ParticleSystem* smoke = b->smokeParticle.get()) smoke->play();
}

// An index outside the variant's parts is ignored, which lets callers pass a segment number that
// has run past the end.
void Base::showSegment(int s) {
    BuildingsVarient* v = variant();
    if (!v || s < 0 || s >= countOf(v->parts)) return;
    if (eng::Renderer* r = v->parts[static_cast<size_t>(s)].get()) r->setSharedMaterials(v->mats);
    if (s == v->waterFallNo)
        if (eng::SceneObject* w = v->waterFalls.get()) w->setActive(true);
}

// partNo[s] is the part the player must have reached for segment s: with 3 and 6, segment 0
// appears at part 3 and segment 1 at part 6. One call shows at most one segment, and the next
// index comes from the saver, so without a saver the index stays put.
void Base::CheckSegment(bool isStart) {
    BuildingsVarient* v = variant();
    const PlayerBase* p = pB.get();
    if (!v || !p || v->parts.empty()) return;
    const int s = CurrentsegmentNo;
    if (s < 0 || s >= countOf(v->partNo) || p->PlayerBasePartNoPref < v->partNo[static_cast<size_t>(s)]) return;
    showSegment(s);
    if (MetaDataSaver* save = metaSave.get()) CurrentsegmentNo = save->AddPartSegment(countOf(v->parts), isStart);
}

// Restores the segments before the current index: index 2 of 5 shows 0 and 1, while index 4, the
// last, shows all five. At part 0 nothing is shown.
void Base::SetStartSegment() {
    BuildingsVarient* v = variant();
    const PlayerBase* p = pB.get();
    if (!v || !p || p->PlayerBasePartNoPref == 0) return;
    int n = CurrentsegmentNo;
    if (n == countOf(v->parts) - 1) ++n;
    n = std::clamp(n, 0, countOf(v->parts));
    for (int s = 0; s < n; ++s) showSegment(s);
}

// Lays the bases out around the player's own at 0. With own index 1, base 3 goes to minus two
// spacings and base 0 to plus one; only the later ones get the locked material. An own index
// beyond the list is treated as the last base.
void Base::SetSubBaseValue(bool isStart) {
    const PlayerBase* p = pB.get();
    const int count = countOf(subBases);
    if (!p || count == 0) return;
    const int c = std::clamp(p->playerBaseNoPref, 0, count - 1);
    currentSubBase = c;
    for (int i = 0; i < count; ++i) {
        subBaseController* s = subBases[static_cast<size_t>(i)].get();
        if (!s || i == c) continue;
        if (i > c) {
            s->SetPos(-kSubBaseSpacing * static_cast<float>(i - c));
            s->SetMaterial(LockedMat);
        } else {
            s->SetPos(kSubBaseSpacing * static_cast<float>(c - i));
        }
        if (isStart) s->object().setActive(true);
    }
    if (c < countOf(subBaseTemplates)) {
        eng::SceneObject* parent = subBaseParent.get();
        if (eng::SceneObject* copy =
                engine().templates().instantiate(engine(), subBaseTemplates[static_cast<size_t>(c)], parent)) {
            // The copy stands in for the player's own base and is what SetCurrentBuilding strips
            // piece by piece.
            DummySubBase = copy->getComponent<subBaseController>();
            if (subBaseController* dummy = DummySubBase.get()) {
                copy->setName("DummySubBase");
                dummy->SetPos(0);
                dummy->SetMaterial(LockedMat);
                if (copy->transform().childCount() > 1) {
                    copy->transform().child(0)->object().setActive(false);
                    copy->transform().child(1)->object().setActive(true);
                }
            }
        }
    }
    // The original is hidden because the copy and the real buildings occupy the same place;
    // ResetSubBase turns it back on once the player moves past it.
    if (subBaseController* own = subBases[static_cast<size_t>(c)].get()) {
        own->SetPos(0);
        own->object().setActive(false);
    }
    CheckArrows();
}

void Base::CheckArrows() {
    const int count = countOf(subBases);
    if (eng::SceneObject* next = NextSubBaseArrow.get()) next->setActive(currentSubBase + 1 != count);
    if (eng::SceneObject* prev = prevSubBaseArrow.get()) prev->setActive(currentSubBase != 0);
}

// Callers must pass an index within subBases. currentSubBase is set first because both checks
// below read it.
void Base::browseTo(int n) {
    currentSubBase = n;
    CheckArrows();
    CheckCurrentSubBase();
    const subBaseController* s = subBases[static_cast<size_t>(n)].get();
    if (eng::SceneObject* cam = Camera.get(); cam && s)
        eng::tween::moveAxis(cam->transform(), eng::Axis::X, s->transform().position().x, kBrowseSeconds, eng::Space::World,
                             {.ease = eng::Ease::OutBack});
}

void Base::NextSubBase() {
    if (currentSubBase + 1 < countOf(subBases)) browseTo(currentSubBase + 1);
}

// The second test matters when the list is empty or shorter than the index, since browseTo indexes
// it directly.
void Base::PrevSubBase() {
    if (currentSubBase > 0 && currentSubBase - 1 < countOf(subBases)) browseTo(currentSubBase - 1);
}

// The build panel and the revenge object belong to the player's own base. Elsewhere a line of text
// replaces them: completed, in green, for earlier bases, and not yet unlocked, in red, for later
// ones.
void Base::CheckCurrentSubBase() {
    PlayerBase* p = pB.get();
    if (!p) return;
    if (eng::Text* t = p->BaseNameText.get(); t && currentSubBase < countOf(BasesName))
        t->setText(BasesName[static_cast<size_t>(currentSubBase)]);
    const bool own = currentSubBase == p->playerBaseNoPref;
    if (eng::SceneObject* panel = basePanel.get()) panel->setActive(own);
    if (eng::Text* info = baseInfoText.get()) {
        info->object().setActive(!own);
        if (!own) {
            const bool earlier = currentSubBase < p->playerBaseNoPref;
            info->setText(earlier ? "已完成 !" : "未解锁 !");
            info->color = earlier ? eng::Color{0, 1, 0, 1} : eng::Color{1, 0, 0, 1};
        }
    }
    if (own) p->CheckRevengeObj();
    else p->DisableRevengeObject();
}

// Moves the row on to the player's new base. The parent stays hidden until EnableSubBase, and
// playerBaseNoPref must already hold the new number because the layout reads it.
void Base::ResetSubBase(int prevEn) {
    if (eng::SceneObject* parent = subBaseParent.get()) parent->setActive(false);
    // SetSubBaseValue hid this base while it was the player's own, and with false it won't show it
    // again, so it is shown here.
    if (prevEn >= 0 && prevEn < countOf(subBases))
        if (subBaseController* s = subBases[static_cast<size_t>(prevEn)].get()) s->object().setActive(true);
    if (subBaseController* dummy = DummySubBase.get()) engine().destroy(dummy->object());
    // The next layout may make no copy, for instance when no template exists for the base;
    // clearing the reference keeps later calls away from the destroyed one.
    DummySubBase.reset();
    SetSubBaseValue(false);
}

void Base::EnableSubBase() {
    if (eng::SceneObject* parent = subBaseParent.get()) parent->setActive(true);
}

// True on the last base, index 4 of 5, and for an empty list as well.
bool Base::NotShowUnlockInfo() const { return currentSubBase + 1 >= countOf(subBases); }

// The mean over the list: 1, 1, 0.25 and 0 give 0.5625. A missing building adds nothing but still
// counts in the divisor.
float Base::TotalBaseProgress() const {
    if (_baseBuildings.empty()) return 0;
    float sum = 0;
    for (const auto& b : _baseBuildings) sum += b ? b->buildProgress : 0.0f;
    return sum / static_cast<float>(_baseBuildings.size());
}

// A shield absorbs the whole call: its count drops and is stored at once, while the shield object
// to hit is picked later, when the attacker drops its bomb.
void Base::AttackBase(int partNo, bool isEnd) {
    if (shieldNoPref > 0) {
        // A zero timer lets the next update spawn the first attacker without the usual delay.
        _attackersTimer = 0;
        --shieldNoPref;
        writeKey(PrefKeys::shieldNoPref.name, shieldNoPref);
        ++_pendingAttackers;
        ++shieldBrokenNo;
        if (pluginScript* pS = pluginScript::Instance.get())
            pS->MoneyTransaction(true, 1, shieldNoPref, "ShieldBroke", "shield", "NO SHOP");
        return;
    }
    // A base with stored damage takes no further attackers until ResetBaseAttackNo clears it.
    if (attackedBaseNoPref != 0) return;
    _attackersTimer = 0;
    // Hits before the end send one attacker each and are counted, but nothing is stored as damage
    // yet.
    if (!isEnd) {
        ++_pendingAttackers;
        ++attackedNo;
        return;
    }
    // The closing call queues only the difference: partNo 5 after 3 earlier hits adds 2, making 5
    // in all. At least one comes even if the earlier hits already reached partNo.
    _pendingAttackers += static_cast<float>(std::max(partNo - attackedNo, 1));
    SaveBaseAttackedNo(partNo);
    attackedNo = 0;
}

void Base::SaveBaseAttackedNo(int n) {
    // The damage and its repair cost land together: a kill never leaves a damaged base free to mend.
    auto write = [&] {
        attackedBaseNoPref = n;
        writeKey(PrefKeys::attackedBaseNoPref.name, n);
        if (n != 0) SetRepairHealth();
    };
    if (eng::Prefs* prefs = engine().prefs()) prefs->transaction(write);
    else write();
}

// The price is set once per attack: a price already present stands, and an undamaged base gets
// none. It is half the sum of the steps. At level 10 with unlock level 6 and 4 steps, start is
// 130, the steps are 145, 160, 175 and 190, their sum 670 and the price 335.
void Base::SetRepairHealth() {
    if (RepairBrickNoPref != 0 || attackedBaseNoPref == 0) return;
    const int steps = metaData.repairLevelCount;
    const long long start = static_cast<long long>(levelNo() - metaData.BaseUnlockLevel) * 15 + 70;
    long long sum = 0;
    for (int i = 1; i <= steps; ++i) sum += start + 15LL * i;
    // Clamped while still a long long, so a level below the unlock level can't give a negative
    // price and a large sum can't overflow the int.
    RepairBrickNoPref = static_cast<int>(std::clamp(sum / 2, 0LL, static_cast<long long>(PrefKeys::kMostCount)));
    writeKey(PrefKeys::RepairBrickNoPref.name, RepairBrickNoPref);
}

void Base::ResetBaseAttackNo() {
    auto write = [&] {
        // Both values go in one transaction. A price left behind would be kept by SetRepairHealth
        // and charged for the next attack. The building objects are mended separately, by
        // RepairAllBuildings.
        attackedBaseNoPref = 0;
        RepairBrickNoPref = 0;
        writeKey(PrefKeys::attackedBaseNoPref.name, 0);
        writeKey(PrefKeys::RepairBrickNoPref.name, 0);
    };
    if (eng::Prefs* prefs = engine().prefs()) prefs->transaction(write);
    else write();
}

// Unfinished buildings are skipped even if marked damaged. The stored damage and price are not
// touched here.
void Base::RepairAllBuildings() {
    for (const auto& b : _baseBuildings)
        if (BaseBuilding* building = b.get(); building && building->IsCompleted() && building->isDamaged) building->Repair();
}

// A shield already targeted no longer counts, since a bomb has been assigned to it; the next
// attacker then goes for the buildings.
bool Base::IsShieldActive() const {
    for (const auto& s : _shields)
        if (s && !s->isDamaged && !s->isTargeted) return true;
    return false;
}

// Also true when no building is complete yet, so DropBombOnBase has to tell that case from a base
// whose complete buildings are all broken. A targeted building still counts as standing until it
// is damaged.
bool Base::IsDestroyed() const {
    for (const auto& b : _baseBuildings)
        if (b && b->IsCompleted() && !b->isDamaged) return false;
    return true;
}

// Three attackers queued together with a delay of 2 s appear at about 0, 2 and 4 s. The timer runs
// only while some are waiting.
void Base::update() {
    if (_pendingAttackers <= 0) return;
    _attackersTimer -= static_cast<float>(time().deltaTime);
    if (_attackersTimer > 0) return;
    --_pendingAttackers;
    _attackersTimer = _config.attackDelay;
    spawnAttacker();
}

// The draws come in the order prefab, height, yaw; changing that order changes what the same
// random sequence produces. The attacker sits on the base's vertical axis, so only its height and
// heading vary.
void Base::spawnAttacker() {
    if (_config.attackerPrefabs.empty()) return;
    eng::Rng& rng = engine().logicRng();
    const std::string& name = _config.attackerPrefabs[static_cast<size_t>(rng.range(0, countOf(_config.attackerPrefabs)))];
    eng::SceneObject* o = engine().templates().instantiate(engine(), name, &object());
    if (!o) return;
    const float h = rng.range(_config.attackerSpawnPositionMin, _config.attackerSpawnPositionMax);
    const float yaw = rng.range(_config.attackerSpawnRotationMin, _config.attackerSpawnRotationMax);
    o->transform().setLocalPosition({0, h, 0});
    o->transform().setLocalEulerAngles({0, yaw, 0});
    if (BaseAttacker* a = o->getComponent<BaseAttacker>()) {
        const eng::Ref<Base> self = this;
        a->OnBombSpawnRequested = [self](BaseAttacker& attacker) {
            if (Base* base = self.get()) base->DropBombOnBase(attacker);
        };
    }
}

void Base::DropBombOnBase(BaseAttacker& attacker) {
    // Cleared before a target is sought, so an attacker asks once even if no bomb comes of it.
    attacker.OnBombSpawnRequested = nullptr;
    BaseDamagable* target = nullptr;
    if (IsShieldActive()) {
        // Searched from the back, so the shields left standing stay at the front, where onCreate
        // puts them when the scene is loaded again.
        for (auto it = _shields.rbegin(); it != _shields.rend(); ++it)
            if (BaseShield* s = it->get(); s && !s->isDamaged && !s->isTargeted) {
                target = s;
                break;
            }
    } else {
        bool anyComplete = false;
        for (const auto& b : _baseBuildings) anyComplete = anyComplete || (b && b->IsCompleted());
        if (IsDestroyed()) {
            // Nothing is left standing to hit: the bombs fall on the ground. With complete buildings
            // all broken already, there is nothing more to break.
            if (!anyComplete && !_emptyAttackPoints.empty())
                target = _emptyAttackPoints[static_cast<size_t>(engine().logicRng().range(0, countOf(_emptyAttackPoints)))].get();
        } else {
            // Takes the first complete building no bomb has claimed. If all those standing are
            // claimed, target stays null and this attacker drops nothing.
            for (const auto& b : _baseBuildings)
                if (BaseBuilding* building = b.get();
                    building && building->IsCompleted() && !building->isDamaged && !building->isTargeted) {
                    target = building;
                    break;
                }
        }
    }
    if (!target || _config.projectilePrefabs.empty()) return;
    // Ground points take any number of bombs; a shield or building takes one.
    if (std::none_of(_emptyAttackPoints.begin(), _emptyAttackPoints.end(), [&](const auto& e) { return e.get() == target; }))
        target->MarkAsTargeted();
    const std::string& bomb =
        _config.projectilePrefabs[static_cast<size_t>(engine().logicRng().range(0, countOf(_config.projectilePrefabs)))];
    eng::SceneObject* o = engine().templates().instantiate(engine(), bomb, &object());
    BaseProjectile* p = o ? o->getComponent<BaseProjectile>() : nullptr;
    if (!p) return;
    // An attacker without a launch point releases the bomb from its own position.
    const eng::SceneObject* from = attacker.projectileSpawnTransform.get();
    p->ShootAtTarget(from ? from->transform().position() : attacker.transform().position(), target, this);
}

bool Base::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, currentBaseName);
    ENG_STATE(out, partLength);
    ENG_STATE(out, shieldNoPref);
    ENG_STATE(out, attackedBaseNoPref);
    ENG_STATE(out, shieldBrokenNo);
    ENG_STATE(out, RepairBrickNoPref);
    ENG_STATE(out, currentSubBase);
    ENG_STATE(out, CurrentsegmentNo);
    ENG_STATE(out, attackedNo);
    ENG_STATE(out, _pendingAttackers);
    ENG_STATE(out, AddBuildingValue);
    out["TotalBaseProgress"] = TotalBaseProgress();
    out["NotShowUnlockInfo"] = NotShowUnlockInfo();
    // Complete buildings are counted whether damaged or not, so a building can appear in both
    // totals.
    int complete = 0, damaged = 0, standing = 0;
    for (const auto& b : _baseBuildings) {
        complete += b && b->IsCompleted() ? 1 : 0;
        damaged += b && b->isDamaged ? 1 : 0;
    }
    for (const auto& s : _shields) standing += s && !s->isDamaged ? 1 : 0;
    out["completeBuildings"] = complete;
    out["damagedBuildings"] = damaged;
    out["standingShields"] = standing;
    // These two counts cover the whole engine, not just objects under this base.
    out["attackers"] = engine().findComponents<BaseAttacker>().size();
    out["bombs"] = engine().findComponents<BaseProjectile>().size();
    return true;
}

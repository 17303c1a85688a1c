/*
 * Chooses the level layout, builds the track of gate groups from it and keeps that track up to
 * date during the run. onCreate reads the saved counters and picks the layout into l; start then
 * spawns the groups, fills them and places the end zone behind the last one. The list rings
 * matches l.rings by index, with an empty slot where a group could not be made, so loops over it
 * check each entry. Groups past the first few start hidden, and EnableNextRing reveals them one by
 * one through ringenableCount_. SaveParts stores the counters from which the next onCreate picks.
 */
#include "game/run/ringmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/store/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/pluginScript.h"
#include "game/run/EvolutionBar.h"
#include "game/run/IngameUI.h"
#include "game/run/ObsManager.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "game/run/ringaddon.h"
#include "game/run/rings.h"
#include "game/run/ringsParent.h"
#include "game/run/rocketObs.h"
#include "game/run/rocketmanager.h"

namespace {
// Once every layout was played, the missile-run layouts repeat from here.
constexpr int kRepeatFrom = 16;
// Obstacles and drones of a sliding group keep to the left edge, out of the gates' swing.
constexpr float kSlidingGroupHazardX = -3.4f;
// The end zone lies this much below the last group of a missile run.
constexpr float kEndZoneDrop = 30;
}  // namespace

ringmanager::ringmanager() {
    ENG_OP(operations(), SetPowers);
    ENG_OP(operations(), SpawnFirstRocket);
    ENG_OP(operations(), StartRocketDrop);
    ENG_OP(operations(), SaveParts);
    ENG_OP(operations(), EnableNextRing);
    ENG_OP(operations(), SetRingIcon);
    ENG_OP(operations(), SetFireRingIcon);
    ENG_OP(operations(), SetTrackIcons);
}

void ringmanager::SetTrackIcons() {
    SetRingIcon();
    if (planegunmanager* gun = planegunmanager::Instance.get()) SetFireRingIcon(gun->GetCurrentImg());
}

// The layout has to be settled here because start builds the track from it. Without a preference
// store the counters keep the values they already have.
void ringmanager::onCreate() {
    if (eng::Prefs* prefs = engine().prefs()) {
        rocketLevelNoPref = PrefKeys::rocketLevelNoPref.read(*prefs, rocketLevelNoPref);
        randomNoPref = PrefKeys::randomNoPref.read(*prefs);
        attackLevelPref = PrefKeys::attackLevelPref.read(*prefs, attackLevelPref);
        attackrandomNoPref = PrefKeys::attackrandomNoPref.read(*prefs);
    }
    chooseLayout();
}

// Plays the list in order while the counter lies inside it, then cycles through the repeat range.
// With 20 missile-run layouts, counters 0 to 19 pick their own entry and later ones go round 16,
// 17, 18, 19. Attack levels repeat from 0. An empty list is logged and leaves the current layout
// alone.
void ringmanager::chooseLayout() {
    const auto& list = isAttackLevel ? attacklevels : levels;
    if (list.empty()) {
        spdlog::error("no level layouts for this scene");
        return;
    }
    const int size = static_cast<int>(list.size());
    int& counter = isAttackLevel ? attackLevelPref : rocketLevelNoPref;
    int& random = isAttackLevel ? attackrandomNoPref : randomNoPref;
    if (counter >= 0 && counter < size) {
        layoutIndex = counter;
    } else {
        // A stored random counter past the list (a shorter list than the one it was written for)
        // starts the repeat cycle again instead of reading past the end.
        const int repeatFrom = isAttackLevel ? 0 : std::min(kRepeatFrom, size - 1);
        // With a list of 16 or fewer, repeatFrom is the last index, so the repeat stays on that
        // one layout.
        if (random < 0 || random >= size) random = repeatFrom;
        layoutIndex = random;
        // Moves on in memory only; SaveParts writes it out, so this step is stored together with
        // the level counter.
        random = random + 1 >= size ? repeatFrom : random + 1;
    }
    l = list[static_cast<size_t>(layoutIndex)];
    // Past the list the same layouts come round again; their targets rise with each pass, so the
    // repeat asks more of a player whose missiles have grown meanwhile.
    if (!isAttackLevel && counter >= size && repeatTargetRise > 0) {
        // The length of one repeat cycle. With 20 layouts it is 4, so counters 20 to 23 are pass 1
        // and 24 to 27 pass 2; a rise of 0.5 then gives factors 1.5 and 2.0, unless
        // repeatTargetMost caps them. The cap is itself held at 1 or more, so a repeat is never
        // easier than the first time.
        const int loop = std::max(1, size - std::min(kRepeatFrom, size - 1));
        const int64_t pass = (int64_t{counter} - size) / loop + 1;
        const double factor =
            std::min<double>(1.0 + repeatTargetRise * static_cast<double>(pass), std::max(1.0f, repeatTargetMost));
        // Both targets are scaled by the same factor and rounded to whole numbers.
        l.maxPower = static_cast<float>(std::round(l.maxPower * factor));
        l.minPower = static_cast<float>(std::round(l.minPower * factor));
    }
}

void ringmanager::start() {
    if (gM) gM->SetSky(l.bgNo);
    // Must come before the icons, which are set on the spawned groups.
    layOutTrack();
    if (!isAttackLevel) {
        SetTrackIcons();
        // The armory equips the missile and the gun later in this same start: show theirs.
        callLater("SetTrackIcons", 0);
    }
    if (!pS) pS = pluginScript::Instance;
    // The stored number counts from 0, the level number from 1.
    if (UI) levelNo = UI->levelNoPref + 1;
}

// Sets the starting place for one of three modes. StartRocket is tested first and so wins over an
// attack level; it uses a fixed position and switches the gun object off. A plain attack level
// keeps its position, and the other runs start at the layout's startDistance along z.
void ringmanager::placeStart() {
    if (l.StartRocket) {
        if (rC) {
            rC->isForward = false;
            rC->StartMidPlaneUp();
        }
        transform().setPosition({0, -80, -1.2f});
        if (rC) {
            rC->FlipRocket();
            rC->ChangeCollectParticleUp();
        }
        if (auto* gun = planegunmanager::Instance.get()) gun->object().setActive(false);
    } else if (isAttackLevel) {
        if (rC) rC->ChangeCollectParticleUp();
    } else {
        transform().setLocalPosition({0, 0, static_cast<float>(l.startDistance)});
    }
}

// Builds from a clean state: slots, reveal count and both spawn cursors are reset first.
// spawnGroup moves the cursors on, so after the loop they hold the place of the end zone. The
// checkpoint comes last because it reads a spawned group's position.
void ringmanager::layOutTrack() {
    rings.assign(l.rings.size(), {});
    ringenableCount_ = 0;
    spawnDis = spawnYDis = 0;
    placeStart();
    for (size_t i = 0; i < l.rings.size(); ++i) {
        ringsParent* group = spawnGroup(i);
        if (group) fillGroup(*group, l.rings[i]);
    }
    if (!isAttackLevel) spawnYDis -= kEndZoneDrop;
    EnableEnd(spawnDis, spawnYDis);
    if (!l.StartRocket && !isAttackLevel) SpawnCheckPoint();
}

// Places group i at the cursors, then moves them by that group's own distances, which are
// therefore the gap to whatever follows. Distances 40 and 30 put the groups at 0 and 40 and leave
// 70 for the end zone. Attack levels run down the y axis instead: 0, -40, then -70. If the
// template yields no group, the slot stays empty and the cursors do not move.
ringsParent* ringmanager::spawnGroup(size_t i) {
    const ringsaction& d = l.rings[i];
    const std::string& templ = l.StartRocket || d.upRing ? TopDownringPrefab : ringPrefab;
    eng::Engine& e = engine();
    eng::SceneObject* o = e.templates().instantiate(e, templ, RingContainer ? RingContainer.get() : &object());
    ringsParent* group = o ? o->getComponent<ringsParent>() : nullptr;
    if (!group) {
        spdlog::error("gate group template \"{}\" makes no group", templ);
        return nullptr;
    }
    o->setName("rings" + std::to_string(i));
    rings[i] = group;
    group->rM = this;
    group->isAttackLevel = isAttackLevel;
    // BombDropNo counts from 1: a value of 3 marks the group at index 2, and 0 marks none.
    if (static_cast<int>(i) + 1 == l.BombDropNo) group->bombDrop = true;
    eng::Transform& t = o->transform();
    if (d.upRing) {
        t.setLocalRotation(eng::Quat(1, 0, 0, 0));
        group->upRing = true;
    }
    eng::Vec3 p = t.localPosition();
    if (isAttackLevel) {
        p.y = spawnDis;
        spawnDis -= static_cast<float>(d.spawnDistance);
    } else {
        p = {p.x, spawnYDis, spawnDis};
        spawnDis += static_cast<float>(d.spawnDistance);
        spawnYDis -= static_cast<float>(d.yDistance);
    }
    t.setLocalPosition(p);
    // A group flagged for both movements only gets the sliding one.
    if (d.isAnim) group->EnableAnim(d.isRev);
    else if (d.isRotate) group->SideRotateAnim();
    // Starting groups count as revealed, so EnableNextRing carries on with the first hidden one.
    if (static_cast<int>(i) < startSpawnRings) {
        group->isSpawnedFirst = true;
        ++ringenableCount_;
    } else {
        o->setActive(false);
    }
    return group;
}

// Puts hazards, pickups and gates into a spawned group. In a sliding group obstacles and drones
// take the fixed edge position in place of their authored one. Drones, multipliers and gate
// blockers need an obstacle manager and are left out without one.
void ringmanager::fillGroup(ringsParent& group, const ringsaction& d) {
    const float hazardX = d.isAnim ? kSlidingGroupHazardX : 0;
    if (d.isObs) {
        const smallObsValues& o = d.smallObs;
        group.SetObsCount(o.obsCount, false, d.isAnim ? hazardX : o.obsPos, o.radius, o.obsNo, o.vertDis, d.upRing);
    }
    if (d.isRocket) group.EnableRocket(d.rocketPos);
    ObsManager* obstacles = obsM ? obsM.get() : ObsManager::Instance.get();
    if (d.isDrones && obstacles) obstacles->SpawnDrones(d.isAnim ? hazardX : d.dronePos, d.isArmed, group.obsParent.get());
    if (d.isMultiplier && obstacles) obstacles->SpawnMultiplier(&group.object(), d.MultiplierPos);

    if (!d.count.empty()) group.SetCount(static_cast<int>(d.count.size()), d.count[0].SingleRingPos);
    // Bounded by both lists, so authored entries without a matching gate are ignored.
    for (size_t j = 0; j < d.count.size() && j < group.ringsC.size(); ++j) {
        const ringvalues& g = d.count[j];
        const int ringNo = static_cast<int>(j);
        group.SetAction(ringNo, static_cast<int>(g.Action), g.Value, static_cast<int>(g.variations), rC, g.DeciVal);
        // Gates of an upRing group get their action but are neither made shootable nor given a
        // blocker.
        if (d.upRing) continue;
        group.MakeShootable(ringNo, static_cast<int>(g.variations));
        ::rings* gate = group.ringsC[j].get();
        if (!g.isAddon || !gate || !obstacles) continue;
        ringaddon* addon =
            obstacles->SpawnRingAddOns(static_cast<int>(g.addOns), g.addonHealth, &gate->object(), gate->ringCollider.get());
        if (!addon) continue;
        // The blocker bumps the swarm through this reference; while it is empty, touching the
        // blocker has no effect on the swarm.
        addon->rc = rC;
        group.AddonsRing(ringNo);
    }
}

// Puts the checkpoint at the bomb drop group. A BombDropNo of 0 gives index -1, and like a number
// past the track or an empty slot it means no checkpoint.
void ringmanager::SpawnCheckPoint() {
    const int drop = l.BombDropNo - 1;
    ObsManager* obstacles = obsM ? obsM.get() : ObsManager::Instance.get();
    if (!obstacles || drop < 0 || drop >= static_cast<int>(rings.size()) || !rings[static_cast<size_t>(drop)]) return;
    obstacles->SpawnCheckPoint(rings[static_cast<size_t>(drop)]->transform().position(), &object());
}

// Turns the layout's background number into an index for a table of the given size. Without a game
// manager it is clamped: number 7 in a table of 5 gives 4, and -1 gives 0. A size of 0 also gives
// 0 there, which is why the callers check for an empty table first.
size_t ringmanager::backgroundEntry(size_t size, const char* table) const {
    if (gM) return gM->backgroundIndex(l.bgNo, size, table);
    return static_cast<size_t>(std::clamp(l.bgNo, 0, std::max(static_cast<int>(size) - 1, 0)));
}

void ringmanager::EnableEnd(float distance, float yDis) {
    if (EndPart) {
        eng::Transform& t = EndPart->transform();
        eng::Vec3 p = t.localPosition();
        // An attack level only moves the end zone in y. Other runs set y and z: 5 past the cursor,
        // or the fixed -2.5 for a StartRocket layout, whatever its group distances add up to.
        if (isAttackLevel) p.y = distance;
        else p = {p.x, yDis, l.StartRocket ? -2.5f : distance + 5};
        t.setLocalPosition(p);
        EndPart->setActive(true);
    }
    if (BgParent && BgParent->transform().childCount() > 0) {
        const size_t bg = backgroundEntry(static_cast<size_t>(BgParent->transform().childCount()), "BgParent");
        BgParent->transform().child(static_cast<int>(bg))->object().setActive(true);
    }
    if (fogMesh) {
        eng::Transform& fog = fogMesh->transform();
        if (!fogYPos.empty()) {
            const eng::Vec3 w = fog.position();
            fog.setLocalPosition({w.x, fogYPos[backgroundEntry(fogYPos.size(), "fogYPos")], w.z});
        }
        if (!fogMats.empty()) fogMesh->setSharedMaterial(fogMats[backgroundEntry(fogMats.size(), "fogMats")]);
    }
}

// Hands over the targets as chooseLayout left them, including any rise for repeats, and sets them
// before the slider is refreshed.
void ringmanager::SetPowers() {
    if (!gM) return;
    gM->WinPowerNo = l.maxPower;
    gM->passPowerNo = l.minPower;
    if (rC) rC->SetLevelSlider();
}

// Entries follow track order, but groups without a fitting gate add none, so an index here is not
// an index into rings.
std::vector<ringmanager::Multiplier> ringmanager::MultipliersAhead() const {
    // Per group not yet passed, its largest multiply operand on levels or missiles (levels first
    // on a tie); add gates and fire gates are left out.
    std::vector<Multiplier> out;
    for (const auto& ref : rings) {
        const ringsParent* group = ref.get();
        if (!group || group->isDone() || group->isCollected) continue;
        std::optional<Multiplier> best;
        for (const auto& gateRef : group->ringsC) {
            const ::rings* gate = gateRef.get();
            if (!gate || gate->isHitted || gate->mathAction != ::rings::MathAction::multiply) continue;
            const bool levels = gate->stat() == ::rings::Stat::Levels;
            if (!levels && gate->stat() != ::rings::Stat::Count) continue;
            // The operand is stored in two parts: 2 and 0.5 make 2.5. Factors of 1 or less are
            // dropped below, as they bring no growth.
            const float factor = static_cast<float>(gate->rockVal) + gate->ExtraNo;
            if (factor > 1 && (!best || factor > best->factor || (factor == best->factor && levels && !best->levels)))
                best = Multiplier{levels, factor};
        }
        if (best) out.push_back(*best);
    }
    return out;
}

void ringmanager::SpawnFirstRocket() {
    if (ringsParent* group = startRocket.get()) {
        if (rocketObs* rocket = group->RocketObj.get()) {
            // Set before the object is activated, so the rocket already has the flag when it
            // wakes.
            rocket->checkDistance = true;
            rocket->object().setActive(true);
        }
    }
    if (isAttackLevel && levelDisplayer && GameDisplayPos) {
        eng::Transform& d = levelDisplayer->transform();
        const eng::Transform& to = GameDisplayPos->transform();
        d.setPosition(to.position());
        d.setRotation(to.rotation());
        d.setLocalScale(to.localScale());
    }
}

// Starts the run with the camera for its mode and reports the level start with 2 for a StartRocket
// layout and 1 for a normal run; an attack level without StartRocket reports nothing.
void ringmanager::StartRocketDrop() {
    if (l.StartRocket) {
        if (rC && rC->rocketObj && rC->moveParent) {
            eng::Transform& missiles = rC->rocketObj->transform();
            missiles.setParent(&rC->moveParent->transform(), true);
            // Local angles are relative to the parent, so they are set after the missiles move
            // under moveParent.
            missiles.setLocalEulerAngles({-45, 0, 0});
        }
        if (gM) gM->ChangeCam(true);
        if (rC) rC->RocketDrop();
        if (auto* pS = pluginScript::Instance.get()) pS->miniLevelStarted(levelNo, 2);
    } else {
        if (gM) gM->ChangeCam(false);
        if (!isAttackLevel)
            if (auto* pS = pluginScript::Instance.get()) pS->miniLevelStarted(levelNo, 1);
    }
}

// Stores the level counter plus one but leaves the member as it is, so a second call in the same
// scene writes the same number again. The repeat counter was already advanced in chooseLayout and
// is stored unchanged. The level counter keeps growing past the list, which is what chooseLayout
// counts the passes from.
void ringmanager::SaveParts() {
    if (isAttackLevel) {
        SavePrefs(PrefKeys::attackLevelPref.name, attackLevelPref + 1);
        SavePrefs(PrefKeys::attackrandomNoPref.name, attackrandomNoPref);
    } else {
        SavePrefs(PrefKeys::rocketLevelNoPref.name, rocketLevelNoPref + 1);
        SavePrefs(PrefKeys::randomNoPref.name, randomNoPref);
    }
}

void ringmanager::EnableNextRing() {
    if (ringenableCount_ >= static_cast<int>(rings.size())) return;
    ringsParent* group = rings[static_cast<size_t>(ringenableCount_)].get();
    // Counted even if the slot is empty, so one missing group cannot block those after it.
    ++ringenableCount_;
    if (!group) return;
    eng::Transform& t = group->transform();
    // Read before the scale is zeroed, since it is the size the group grows back to.
    const eng::Vec3 full = t.localScale();
    t.setLocalScale(eng::Vec3(0));
    group->object().setActive(true);
    eng::tween::scale(t, full, 0.5, {.ease = eng::Ease::OutBack});
}

// Gives an empty string if any link from the swarm to the evolution bar is missing; SetRingIcon
// then keeps the icons already shown.
std::string ringmanager::missileIcon() const {
    const rocketmanager* m = rC ? rC->rocketM.get() : nullptr;
    const EvolutionBar* bar = m ? m->evolveBar.get() : nullptr;
    return bar ? bar->currentSprite() : std::string();
}

// Starts three groups behind the reveal count, or earlier if an older group is still not done.
// With 6 revealed that is index 3, but index 1 if group 1 is still open.
size_t ringmanager::firstIconGroup() const {
    // Groups not passed yet get the icon too, the first group before the run starts among them.
    size_t from = static_cast<size_t>(std::max(ringenableCount_ - 3, 0));
    for (size_t i = 0; i < from && i < rings.size(); ++i)
        if (rings[i] && !rings[i]->isDone()) return i;
    return from;
}

// Hidden groups are included, so they already carry the current icon when revealed. Fire groups
// are left to SetFireRingIcon, and upRing groups are skipped.
void ringmanager::SetRingIcon() {
    const std::string icon = missileIcon();
    if (icon.empty()) return;
    for (size_t i = firstIconGroup(); i < rings.size(); ++i) {
        ringsParent* g = rings[i].get();
        if (g && !g->upRing && !g->isFireRing()) g->SetRingIcon(icon);
    }
}

void ringmanager::SetFireRingIcon(std::string sprite) {
    if (sprite.empty()) return;
    for (size_t i = firstIconGroup(); i < rings.size(); ++i) {
        ringsParent* g = rings[i].get();
        if (g && g->isFireRing()) g->SetFireRingIcon(sprite);
    }
}

void ringmanager::SetRingPos(eng::Vec3 position) {
    // The fall track lines up under the swarm where it left the plane.
    for (size_t i = static_cast<size_t>(std::max(l.BombDropNo, 0)); i < rings.size(); ++i) {
        // BombDropNo counts from 1, so as an index it is already the first group after the drop.
        ringsParent* g = rings[i].get();
        if (!g) continue;
        eng::Transform& t = g->transform();
        if (g->object().activeInHierarchy()) {
            // Visible groups glide to the new z, while hidden ones are placed at once because
            // nobody sees them jump.
            eng::tween::moveAxis(t, eng::Axis::Z, position.z, 0.2);
        } else {
            eng::Vec3 p = t.position();
            p.z = position.z;
            t.setPosition(p);
        }
    }
    if (EndPart) eng::tween::moveAxis(EndPart->transform(), eng::Axis::Z, position.z, 0.2);
}

// Does nothing when the engine has no preference store.
void ringmanager::SavePrefs(std::string name, int value) {
    if (eng::Prefs* prefs = engine().prefs()) prefs->setInt(name, value);
}

bool ringmanager::writeState(nlohmann::ordered_json& out) const {
    out["layout"] = l.id;
    ENG_STATE(out, layoutIndex);
    ENG_STATE(out, rocketLevelNoPref);
    ENG_STATE(out, randomNoPref);
    ENG_STATE(out, attackLevelPref);
    ENG_STATE(out, attackrandomNoPref);
    ENG_STATE(out, isAttackLevel);
    ENG_STATE(out, levelNo);
    out["groups"] = rings.size();
    out["ringenableCount"] = ringenableCount_;
    out["BombDropNo"] = l.BombDropNo;
    // Counts groups whose own active flag is set, while "groups" above also includes empty slots,
    // so the two can differ even with everything revealed.
    int visible = 0;
    for (const auto& g : rings)
        if (g && g->object().activeSelf()) ++visible;
    out["visibleGroups"] = visible;
    out["startRocket"] = startRocket ? startRocket->object().name() : std::string();
    return true;
}

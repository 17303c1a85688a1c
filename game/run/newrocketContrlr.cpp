/*
 * Runs the missile swarm through a level: steering, count and level, formation, contacts, the drop
 * from the plane, failure and revive, and the entry to the end zone. Count and level changes end
 * in SetPower, which derives the total power and the power of the gains, and a changed count is
 * laid out again through AdjustBombPos. Missiles move between activeRocketList and the pool
 * totalRockets. StartDropRocket and isAttackLevel decide between the carried formation on two
 * anchors and the single falling one. The drop runs DropBomb, MidPlaneUp, MidRocketSepreate; the
 * end zone starts at RotateBombEnd.
 */
#include "game/run/newrocketContrlr.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/combat/GameExitManager.h"
#include "game/combat/PlaneHealthShow.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/pluginScript.h"
#include "game/run/EvolutionBar.h"
#include "game/run/IngameUI.h"
#include "game/run/ObsBullet.h"
#include "game/run/VibrationManager.h"
#include "game/run/endPart.h"
#include "game/run/gamemanager.h"
#include "game/run/meshRocket.h"
#include "game/run/ringmanager.h"
#include "game/run/rocketObs.h"
#include "game/run/rocketmanager.h"

namespace {

// A count from a float, clamped to 0..most before the cast (NaN counts as 0).
int wholeCount(double v, int most) {
    // Casting a double outside the int range is undefined, so the limits are tested first. With
    // most at 10, 3.9 gives 3 and 12.7 gives 10.
    if (!(v > 0)) return 0;
    return v >= most ? most : static_cast<int>(v);
}
// a + b within 0..most, without overflow.
int addWithin(int a, int b, int most) { return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, 0, most)); }
// The power products, in 64 bits and clamped to what an int holds.
int product(int a, int b) { return static_cast<int>(std::clamp<int64_t>(int64_t{a} * b, INT_MIN, INT_MAX)); }
// The power of the gains (levels gained × missiles gained) once the multiply gates ahead are taken,
// as the gates work it out: X k adds k × base − base, truncated, on a base of at least 1.
struct SwarmTally {
    // level and count describe the whole swarm, start included; levelNo and gains hold just what
    // this run has added to them.
    double level, levelNo, count, gains;
};
// Works on its own copy of the tally. With level 10, levelNo 4, count 20 and gains 5, an X3 level
// gate adds 3 × 10 - 10 = 20 to both level figures, so the result is 24 × 5 = 120 where it was 20
// before.
double powerAtTheEnd(SwarmTally t, const std::vector<ringmanager::Multiplier>& ahead) {
    for (const ringmanager::Multiplier& m : ahead) {
        double& base = m.levels ? t.level : t.count;
        double& gained = m.levels ? t.levelNo : t.gains;
        const double b = std::max(base, 1.0);
        const double more = std::trunc(static_cast<double>(m.factor) * b - b);
        base += more;
        gained += more;
    }
    return t.levelNo * t.gains;
}
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kCruiseSpeed = 27;
const eng::Color kWhite{1, 1, 1, 1};

// A quaternion and its negative are the same rotation; flipping the sign makes the blend take the
// shorter way round. glm::lerp expects t within 0 to 1.
eng::Quat nlerp(eng::Quat from, const eng::Quat& to, float t) {
    if (glm::dot(from, to) < 0) from = -from;
    return glm::normalize(glm::lerp(from, to, t));
}

// Whole numbers print without a fraction, and others lose their trailing zeros: 3 gives "3", and
// 2.5 goes from "2.500000" to "2.5".
std::string countText(float n) {
    if (n == std::floor(n)) return std::to_string(static_cast<long long>(n));
    std::string s = std::to_string(n);
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}

// Only widens the bar's range. A later, smaller value therefore keeps the larger scale.
void fitSliderTo(eng::Slider& slider, float v) {
    if (v > slider.maxValue()) slider.setMaxValue(v);
}

}  // namespace

// DropBomb and RotateBombEnd pass "MidPlaneUp" and "MovePlaneUp" to callLater as strings, so
// renaming either method has to reach those strings as well.
newrocketContrlr::newrocketContrlr() {
    auto& ops = operations();
    ENG_OP(ops, StartRocket);
    ENG_OP(ops, UpdateRocketCount);
    ENG_OP(ops, SetMaxCapacity);
    ENG_OP(ops, AttackBombUpdater);
    ENG_OP(ops, MidPlaneUp);
    ENG_OP(ops, SetRocketPos);
    ENG_OP(ops, AssignZpos);
    ENG_OP(ops, DropBomb);
    ENG_OP(ops, StartMidPlaneUp);
    ENG_OP(ops, RocketDrop);
    ENG_OP(ops, FlipRocket);
    ENG_OP(ops, BumbObs);
    ENG_OP(ops, Dead);
    ENG_OP(ops, NoRocketDead);
    ENG_OP(ops, Revive);
    ENG_OP(ops, ChangeCollectParticleUp);
    ENG_OP(ops, BlastEffect);
    ENG_OP(ops, SetROcketVariants);
    ENG_OP(ops, ChangeRocket);
    ENG_OP(ops, SetStartRockeLevel);
    ENG_OP(ops, SetPower);
    ENG_OP(ops, ReducePower);
    ENG_OP(ops, DisplayLevelText);
    ENG_OP(ops, SetLevelSlider);
    ENG_OP(ops, UpdateSlider);
    ENG_OP(ops, UpdateFinalSlider);
    ENG_OP(ops, CalculateValues);
    ENG_OP(ops, SetShangHaiAndDaoDanNum);
    ENG_OP(ops, RotateBombEnd);
    ENG_OP(ops, MovePlaneUp);
    ENG_OP(ops, SetPowerDisplay);
    ENG_OP(ops, SetBigCamDisplay);
    ENG_OP(ops, CallEndMiniEvent);
    ENG_OP(ops, SetAttackEnd);
    // By name, the gates' changes act at the swarm's own position (scenarios, authored controls).
    ops.set("AddRocket", std::function<void(float)>([this](float n) { AddRocket(n, steeringPosition(), false, false); }));
    ops.set("RemoveRocket", std::function<void(float)>([this](float n) { RemoveRocket(n, steeringPosition()); }));
    ops.set("AddInGameLevel", std::function<void(int)>([this](int n) { AddInGameLevel(n, steeringPosition()); }));
    ops.set("ReduceLevels", std::function<void(int)>([this](int n) { ReduceLevels(n, steeringPosition()); }));
}

// ---- Set-up --------------------------------------------------------------------------------

void newrocketContrlr::start() {
    aM = AudioManager::instance;
    vM = VibrationManager::instance;
    // This is the starting value only: MidRocketSepreate and RocketDrop later set isAttackLevel
    // themselves once the swarm falls.
    if (rM) isAttackLevel = rM->isAttackLevel;
    // Goes before the next line because it writes the bar's value into LevelNoText, which must end
    // up showing currentLevel.
    CalculateValues();
    if (LevelNoText) LevelNoText->setText(std::to_string(currentLevel));
    StartCurveSpeed = rocketData.startSpeed;
    moveSpeeds = rocketData.moveSpeeds;
    SlowRocketSpeed = rocketData.SlowRocketSpeed;
    if (rM) rM->SetPowers();
    SetLevelSlider();
    SetROcketVariants();
}

void newrocketContrlr::CalculateValues() {
    if (!upgradeValList.empty()) {
        // Both indices are clamped so that a missile without a following entry still gets values.
        // With five entries and missile 4 selected, prev stays 4, next falls from 5 to 4, and the
        // error is logged.
        const int last = static_cast<int>(upgradeValList.size()) - 1;
        const int prev = std::clamp(selectedRocketNo, 0, last);
        const int next = std::clamp(selectedRocketNo + 1, 0, last);
        if (prev != selectedRocketNo || next != selectedRocketNo + 1)
            spdlog::error("upgradeValList has no entry for missile {} and the next; using {} and {}", selectedRocketNo, prev,
                          next);
        PrevUpgradeVal = upgradeValList[static_cast<size_t>(prev)];
        nextUpgradeVal = upgradeValList[static_cast<size_t>(next)];
    }
    if (LevelNoText && levelIndiSlider) LevelNoText->setText(std::to_string(eng::math::roundHalfEven(levelIndiSlider->value())));
}

// Looks up a value for the current plane, using the nearest entry when planeNo is out of range:
// plane 7 in a list of five uses entry 4. An empty list gives a default value. reportedPlane_ is
// shared by all the tables, so a bad plane number is logged once and not on each lookup.
template <class T>
T newrocketContrlr::perPlane(const std::vector<T>& list, const char* name) const {
    if (list.empty()) return T{};
    const int i = std::clamp(planeNo, 0, static_cast<int>(list.size()) - 1);
    if (i != planeNo && reportedPlane_ != planeNo) {
        reportedPlane_ = planeNo;
        spdlog::error("{} and the other per-plane tables have no entry for plane {}; using plane {}", name, planeNo, i);
    }
    return list[static_cast<size_t>(i)];
}

// currentMaxZ is the ceiling BombPositionUpdater applies to the anchors, so this has to run before
// a carried formation is laid out.
void newrocketContrlr::AssignZpos() {
    currentDefaultZ = perPlane(RocketDefaultZ, "RocketDefaultZ");
    currentMaxZ = perPlane(RocketMaxZ, "RocketMaxZ");
}

// With UpdatePos false only the anchors jump to the plane's places. With true the depth limits are
// read next and the missiles are then laid out against them, in that order.
void newrocketContrlr::SetRocketPos(bool UpdatePos) {
    if (rightRocketPos) rightRocketPos->transform().setLocalPosition(perPlane(rightRocketPosList, "rightRocketPosList"));
    if (leftRocketPos) leftRocketPos->transform().setLocalPosition(perPlane(leftRocketPosList, "leftRocketPosList"));
    if (!UpdatePos) return;
    AssignZpos();
    AdjustBombPos(false, true);
}

// ---- Every frame ---------------------------------------------------------------------------

void newrocketContrlr::update() {
    const float dt = static_cast<float>(time().deltaTime);
    if (!stopMovement) {
        movementStep(dt);
        if (slowRocket) {
            // Toward the end-zone speed and no further, whichever side the speed is on.
            const float step = std::abs(SlowRocketSpeed) * dt;
            // At a SlowRocketSpeed of 17, going from 27 down to 10 takes one second.
            moveSpeed = moveSpeed > StartCurveSpeed ? std::max(StartCurveSpeed, moveSpeed - step)
                                                    : std::min(StartCurveSpeed, moveSpeed + step);
            // The exact comparison holds because max and min return StartCurveSpeed itself once
            // the step would pass it.
            if (moveSpeed == StartCurveSpeed) slowRocket = false;
        }
    }
    // While the level bar is animating, the number is copied from it each frame. animateLevelBar
    // clears startDisplay when the bar arrives and then writes the exact figure.
    if (eng::Text* shown = numberText(); startDisplay && shown && levelIndiSlider)
        shown->setText(std::to_string(eng::math::roundHalfEven(levelIndiSlider->value())));
    // Outside the stopMovement test: a speed ramp that has begun goes on even while the swarm is
    // held still.
    rampSpeeds(dt);
}

// Brings moveSpeed back to cruise speed after the drop or a bump. The drop leaves it at 5, so at
// 22 per second it needs (27 - 5) / 22 = 1 s. Each flag clears itself once 27 is reached, and a
// speed already above 27 is set to 27.
void newrocketContrlr::rampSpeeds(float dt) {
    if (dropDownRocket) {
        if (moveSpeed < kCruiseSpeed) {
            moveSpeed += 22 * dt;
        } else {
            moveSpeed = kCruiseSpeed;
            dropDownRocket = false;
        }
    }
    // A steeper ramp, because it starts from a reversed speed: from -27 to 27 at 50 per second
    // takes 54 / 50 = 1.08 s.
    if (bumbObs) {
        if (moveSpeed < kCruiseSpeed) {
            moveSpeed += 50 * dt;
        } else {
            moveSpeed = kCruiseSpeed;
            bumbObs = false;
        }
    }
}

// Moves two things: the finger shifts moveParent sideways, and the whole controller then travels
// along its own axis. stopCircleMovement blocks just the first, which is how the drop and the end
// zone centre the swarm while it keeps flying.
void newrocketContrlr::movementStep(float dt) {
    const eng::Input& input = engine().module<eng::Input>();
    // The quit question takes every tap while it shows.
    const bool steering = input.pointerHeld() && !GameExitManager::showExit;
    if (steering && !stopCircleMovement) {
        float step = 0;
        // A finger held still gives a step of 0. A 36 pixel move with swipeSpeed 9 gives 36 × 9 /
        // 18 = 18, and times 0.01745 about 0.31 units.
        if (input.touchCount() > 0 && input.touch(0).phase == eng::TouchPhase::Moved)
            step = input.touch(0).deltaPosition.x * swipeSpeed / 18.0f * kRadiansPerDegree;
        MouseX = step;
        // The side limits are tested on the world x and the result is stored as the local x, so
        // the two agree as long as the parent stays at x = 0 without turn or scale. Y and z are
        // held at 0.
        if (eng::SceneObject* mp = moveParent.get()) {
            eng::Transform& t = mp->transform();
            t.translate({step, 0, 0}, eng::Space::Self);
            t.setLocalPosition({std::clamp(t.position().x, xMin, xMax), 0, 0});
        }
        // The falling ring narrows with the distance from the middle, so a sideways move means new
        // places for the missiles.
        if (isAttackLevel) {
            UpdateRingShape();
            AdjustBombPos(false, false);
        }
    }
    if (input.pointerReleased()) {
        MouseX = 0;
        xRotValue = 0;
    }
    // While carried, the plane banks in proportion to its sideways position, within rotationClamp,
    // and covers a rotLerpValue share of the remaining turn each frame.
    if (!isAttackLevel && rotObj && moveParent) {
        xRotValue = std::clamp(moveParent->transform().position().x * planeRotSpeed, rotationClamp.x, rotationClamp.y);
        eng::Transform& plane = rotObj->transform();
        plane.setLocalRotation(nlerp(plane.localRotation(), eng::math::fromEuler({xRotValue, 0, 0}), rotLerpValue));
    }
    // isForward is cleared during the drop; from then on the swarm travels down its own axis
    // instead of ahead.
    const eng::Vec3 direction = isForward ? eng::math::kForward : -eng::math::kUp;
    transform().translate(direction * moveSpeed * dt, eng::Space::Self);
}

// Sets the ring shape from 1 in the middle of the track to 0.6 at radiusClamp or beyond. With a
// radiusClamp of 4 and x = 2, t is (2 - 4) / -4 = 0.5 and the result 0.8. A radiusClamp of 0 would
// divide by zero, so t then stays 0.
void newrocketContrlr::UpdateRingShape() {
    if (!rocketObj) return;
    float t = 0;
    if (radiusClamp != 0)
        t = eng::math::clamp01((std::abs(rocketObj->transform().position().x) - radiusClamp) / (0 - radiusClamp));
    radiusValue = 0.6f + 0.4f * t;
}

void newrocketContrlr::StartRocket() {
    stopMovement = false;
    if (LevelDisplayObj) LevelDisplayObj->setActive(true);
    // Steering moves moveParent inside this object, so it becomes a child here and starts centred;
    // from then on forward travel carries it along.
    if (moveParent) {
        moveParent->transform().setParent(&transform());
        moveParent->transform().setLocalPosition({0, 0, 0});
    }
    if (!isAttackLevel) AssignZpos();
    if (rocketM && rocketM->evolveBar) rocketM->evolveBar->UpdateEvolution(static_cast<float>(currentLevel));
}

// ---- Formation -----------------------------------------------------------------------------

bool newrocketContrlr::levelStartsFalling() const { return rM && rM->l.StartRocket; }

// The usual way to refresh places after a change of count. Swarms that fall use one ring system
// around rocketObj, carried ones hang from the two plane anchors.
void newrocketContrlr::AdjustBombPos(bool ismenu, bool isStart) {
    if (isAttackLevel || levelStartsFalling()) AttackBombUpdater(false);
    else BombPositionUpdater(ismenu, isStart, false);
}

// Lays out the carried swarm. Without isLerp the missiles are shared between the anchors and
// placed at once; with isLerp both groups are merged into one formation under rocketObj, which is
// how the drop and the end zone use it.
void newrocketContrlr::BombPositionUpdater(bool ismenu, bool isStart, bool isLerp) {
    if (isAttackLevel) {
        if (activeRocketList.size() >= 2) AttackBombUpdater(isLerp);
        return;
    }
    // One or two carried missiles need no ring and sit at their parent's origin. Once the drop has
    // begun the threshold is 0, so even a single missile goes through the merge below.
    const size_t threshold = levelStartsFalling() || StartDropRocket ? 0 : 2;
    if (activeRocketList.size() <= threshold) {
        for (auto& m : activeRocketList)
            if (m) m->transform().setLocalPosition({0, 0, 0});
        return;
    }
    if (!rightRocketPos || !leftRocketPos) return;
    const eng::Vec3 R = perPlane(rightRocketPosList, "rightRocketPosList");
    const eng::Vec3 L = perPlane(leftRocketPosList, "leftRocketPosList");
    float zR = R.z, zL = L.z;
    if (!isLerp) {
        for (size_t i = 0; i < activeRocketList.size(); ++i) {
            meshRocket* m = activeRocketList[i].get();
            if (!m) continue;
            // Even indices go right and odd ones left, which keeps the two sides within one
            // missile of each other.
            const bool right = i % 2 == 0;
            m->transform().setParent(&(right ? rightRocketPos : leftRocketPos)->transform());
            float& z = right ? zR : zL;
            // Each missile pushes its anchor a little further, up to the plane's limit. From z = 1
            // with a decrease of 0.1, six missiles give three steps per side and both anchors end
            // at 1.3, or at 1.2 if currentMaxZ is 1.2.
            z = std::min(z + rocketDownDecrease, currentMaxZ);
        }
    }
    // One mover per anchor: a newer layout replaces the one still under way.
    eng::tween::kill(*rightRocketPos);
    eng::tween::kill(*leftRocketPos);
    eng::tween::moveLocal(rightRocketPos->transform(), {R.x, R.y, zR}, 0.3);
    eng::tween::moveLocal(leftRocketPos->transform(), {L.x, L.y, zL}, 0.3);

    if (isLerp) {
        // CombineRockets works out the merged places and MergeEndRocket hands them out, so the
        // order is fixed. The missiles must still hang from the anchors, since that is where they
        // are collected.
        CombineRockets();
        MergeEndRocket(false);
    } else if (ismenu || isStart) {
        radiusX = radiusZ = 0.3f;
        // The place number restarts at 0 for each anchor, so both sides get a full ring pattern of
        // their own.
        for (eng::SceneObject* anchor : {rightRocketPos.get(), leftRocketPos.get()}) {
            const auto& children = anchor->transform().children();
            for (size_t i = 0; i < children.size(); ++i)
                children[i]->setLocalPosition(
                    ringPlaces.place(static_cast<int>(i), MultiplyBombCount, radiusX, radiusZ, radiusValue));
        }
    } else {
        // Here the place number is the index in the whole list: the right anchor's missiles take
        // places 0, 2, 4 and the left's 1, 3, 5.
        radiusX = radiusZ = 0.25f;
        for (size_t i = 0; i < activeRocketList.size(); ++i)
            if (meshRocket* m = activeRocketList[i].get())
                m->transform().setLocalPosition(
                    ringPlaces.place(static_cast<int>(i), MultiplyBombCount, radiusX, radiusZ, radiusValue));
    }
}

// Puts the swarm into one formation under rocketObj, using the current radii. isLerp glides each
// missile there in a second; otherwise it is set at once, as steering needs frame by frame.
void newrocketContrlr::AttackBombUpdater(bool isLerp) {
    eng::Transform* root = rocketObj ? &rocketObj->transform() : nullptr;
    const std::span<const eng::Vec3> places =
        ringPlaces.layout(activeRocketList.size(), MultiplyBombCount, radiusX, radiusZ, radiusValue);
    for (size_t i = 0; i < places.size(); ++i) {
        meshRocket* m = activeRocketList[i].get();
        if (!m) continue;
        eng::Transform& t = m->object().transform();  // in line: this runs for every missile each frame
        // The parent is compared first so that missiles already in place are not attached again on
        // each call.
        if (root && t.parent() != root) t.setParent(root);
        eng::Vec3 p = places[i];
        if (!isLerp) {
            t.setLocalPosition(p);
            continue;
        }
        // On the glide at the attack end the rings are also staggered in height: ring number 2
        // goes to y = 2.6.
        if (isAttackLevel) p.y = static_cast<float>(ringPlaces.ring(static_cast<int>(i), MultiplyBombCount)) * 1.3f;
        eng::tween::moveLocal(t, p, 1.0);
    }
}

// Glides the missiles to the ring shape given by shakeVal without storing it, so the next layout
// returns to radiusValue. Each missile keeps its own height.
void newrocketContrlr::MidBombShake(float shakeVal, float Duration) {
    if (activeRocketList.size() < 2) return;
    for (size_t i = 0; i < activeRocketList.size(); ++i) {
        meshRocket* m = activeRocketList[i].get();
        if (!m) continue;
        eng::Vec3 p = ringPlaces.place(static_cast<int>(i), MultiplyBombCount, radiusX, radiusZ, shakeVal);
        p.y = m->transform().localPosition().y;
        eng::tween::moveLocal(m->transform(), p, Duration, {.ease = eng::Ease::Linear});
    }
}

// Computes the merged places and splits them by side for MergeEndRocket. Places with x above 0 go
// to leftEndPos, the rest, x = 0 included, to rightEndPos.
void newrocketContrlr::CombineRockets() {
    // Places left over from an earlier merge would misplace this one's missiles.
    leftEndPos.clear();
    rightEndPos.clear();
    for (size_t i = 0; i < activeRocketList.size(); ++i) {
        const eng::Vec3 p = ringPlaces.place(static_cast<int>(i), MultiplyBombCount, radiusX, radiusZ, radiusValue);
        (p.x > 0 ? leftEndPos : rightEndPos).push_back(p);
    }
}

// Moves the missiles from both anchors to rocketObj and gives out the places CombineRockets
// stored. Each side fills its own places first, to keep the paths short. With isSudden they jump
// there, otherwise they glide for a second.
void newrocketContrlr::MergeEndRocket(bool isSudden) {
    if (isAttackLevel || !rocketObj) return;
    eng::Transform& root = rocketObj->transform();
    size_t nextRight = 0, nextLeft = 0;
    auto place = [&](eng::Transform& m, const eng::Vec3* p) {
        m.setParent(&root);
        if (!p) return;
        if (isSudden) m.setLocalPosition(*p);
        else eng::tween::moveLocal(m, *p, 1.0, {.ease = eng::Ease::Linear});
    };
    std::vector<eng::Transform*> leftover;
    auto takeOwn = [&](eng::SceneObject* anchor, std::vector<eng::Vec3>& own, size_t& next) {
        if (!anchor) return;
        // A copy is needed: place() changes the parent of each child, which would alter the
        // anchor's own list during the loop.
        const std::vector<eng::Transform*> children = anchor->transform().children();
        for (eng::Transform* c : children) {
            if (next < own.size()) place(*c, &own[next++]);
            else leftover.push_back(c);
        }
    };
    takeOwn(rightRocketPos.get(), rightEndPos, nextRight);
    takeOwn(leftRocketPos.get(), leftEndPos, nextLeft);
    // Runs after both sides have been served, so a spare missile cannot take a place the other
    // side still needs. Six missiles on the right with five places there send one to a free place
    // on the left. When no place is left the missile only changes its parent.
    for (eng::Transform* c : leftover) {
        if (nextLeft < leftEndPos.size()) place(*c, &leftEndPos[nextLeft++]);
        else if (nextRight < rightEndPos.size()) place(*c, &rightEndPos[nextRight++]);
        else place(*c, nullptr);
    }
    // Drops the places that were handed out and keeps the unused ones.
    rightEndPos.erase(rightEndPos.begin(), rightEndPos.begin() + static_cast<long>(nextRight));
    leftEndPos.erase(leftEndPos.begin(), leftEndPos.begin() + static_cast<long>(nextLeft));
}

// Shrinks a large swarm from about 1.5 towards normal size so that it stays in view: 40 missiles
// give 1.5 - 0.5 × 20 / 40 = 1.25, and 60 or more give 1. At 20 or fewer the scale is left as it
// stands.
void newrocketContrlr::SetSizeRocket() {
    if (spawnCount <= 20 || !rocketObj) return;
    const float s = std::max(1.5f - 0.5f * static_cast<float>(spawnCount - 20) / 40.0f, 1.0f);
    eng::tween::scale(rocketObj->transform(), s, 0.3);
}

// ---- Count ---------------------------------------------------------------------------------

meshRocket* newrocketContrlr::takeMissile() {
    // Reuses pooled missiles first; entries whose object no longer exists are dropped on the way.
    while (!totalRockets.empty()) {
        eng::Ref<meshRocket> m = totalRockets.front();
        totalRockets.pop_front();
        if (m) return m.get();
    }
    eng::SceneObject* parent = rocketObj ? rocketObj.get() : &object();
    eng::Engine& e = engine();
    eng::SceneObject* o = nullptr;
    // Falls back to a plain object when the template is not there, and the component is added
    // below if the object lacks one, so the caller gets a missile in either case.
    if (!rocketPrefab.empty() && e.templates().has(rocketPrefab)) o = e.templates().instantiate(e, rocketPrefab, parent);
    if (!o) o = e.createObject("meshRocket", parent);
    meshRocket* m = o->getComponent<meshRocket>();
    return m ? m : o->addComponent<meshRocket>();
}

// Adds missiles, limited by the swarm and, while carried, by the plane. isStart marks the starting
// load: no burst, no flash, the figure shown at once. Even a Count of 0 refreshes layout, power
// and display.
void newrocketContrlr::AddRocket(float Count, eng::Vec3 Pos, bool isMenu, bool isStart) {
    // Written this way round so that NaN is refused along with negative numbers.
    if (!(Count >= 0)) {
        spdlog::warn("AddRocket: {} is not a number of missiles to add; nothing changes", Count);
        return;
    }
    if (Count > 0) {
        // Fractions round up, so a gain of 2.3 adds 3 missiles.
        const int wanted = wholeCount(std::ceil(Count), kMaxMissiles);
        // The plane's capacity only limits the carry formation; past it nothing is added.
        const bool planeLimits = !StartDropRocket && !isAttackLevel && pC;
        const int active = static_cast<int>(activeRocketList.size());
        int room = kMaxMissiles - active;
        if (planeLimits) room = std::min(room, pC->maxCapacity - active);
        // With a capacity of 50 and 48 active, a wish for 5 gives 2 and raises the capacity
        // notice. The inner max covers a swarm already above the plane's capacity, where room is
        // negative.
        const int n = std::clamp(wanted, 0, std::max(0, room));
        if (n < wanted) {
            if (planeLimits) SetMaxCapacity(true);
            else spdlog::warn("AddRocket: the swarm holds at most {} missiles", kMaxMissiles);
        }
        // Fetched once and shared by all the new missiles.
        const auto mesh = rocketM ? rocketM->SetRocketMesh(selectedRocketNo, currentRocketVariation) : nullptr;
        for (int i = 0; i < n; ++i) {
            meshRocket* m = takeMissile();
            activeRocketList.emplace_back(m);
            m->SetRocketMesh(mesh);
            eng::Transform& t = m->transform();
            // Starts at nothing and pops to full size, which also resets the scale of a missile
            // that comes from the pool.
            t.setLocalScale(eng::Vec3(0));
            eng::tween::scale(t, 1.0f, 0.5, {.ease = eng::Ease::OutBack});
            m->object().setActive(true);
            if (StartDropRocket && m->rocketAnim) m->rocketAnim->setEnabled(true);
            ++spawnCount;
            // currentRocketCountNo counts what the run has won, so missiles from the menu or the
            // starting load stay out of it. spawnCount above counts them all.
            if (!isMenu && !isStart) ++currentRocketCountNo;
        }
    }
    // The new missiles have no place until this runs. SetPower further down needs the counts that
    // the loop has just changed.
    AdjustBombPos(isMenu, isStart);
    if (!isStart) PlayCollectParticle(3, Pos, nullptr);
    SetPower();
    SetSizeRocket();
    if (!isStart) DisplayRocketCountText(spawnCount, 0);
    else showCountAtOnce();
}

// Takes missiles off the end of the list and returns them to the pool. Reaching zero while carried
// or falling ends the run through NoRocketDead.
void newrocketContrlr::RemoveRocket(float Count, eng::Vec3 Pos) {
    if (!(Count >= 0)) {
        spdlog::warn("RemoveRocket: {} is not a number of missiles to remove; nothing changes", Count);
        return;
    }
    if (Count > 0) {
        // Never more than the swarm holds, however large the loss.
        const int n = wholeCount(std::ceil(Count), spawnCount);
        for (int i = 0; i < n; ++i) {
            // The attack level never loses its last missile.
            if (isAttackLevel && spawnCount <= 1) break;
            if (activeRocketList.empty()) break;
            // Taken from the back so that the others keep their index, and with it their place in
            // the ring and their side of the plane.
            eng::Ref<meshRocket> m = activeRocketList.back();
            activeRocketList.pop_back();
            if (m) {
                // Detached from its anchor, because BombPositionUpdater numbers places by the
                // anchor's children and a hidden one would take up a place.
                if (rocketObj) m->transform().setParent(&rocketObj->transform());
                m->object().setActive(false);
                totalRockets.push_back(m);
            }
            --spawnCount;
            // May go below zero when starting missiles are lost: with no gains, losing 3 leaves
            // -3. Revive relies on this figure to work out how many to give back.
            --currentRocketCountNo;
        }
        // The flag tells NoRocketDead which part of the level was lost, the carried one or the
        // fall.
        if (!isAttackLevel && spawnCount == 0) NoRocketDead(StartDropRocket);
    }
    AdjustBombPos(false, false);
    PlayCollectParticle(1, Pos, nullptr);
    SetPower();
    SetSizeRocket();
    DisplayRocketCountText(spawnCount, 1);
}

// Adds one missile with the menu flag set, so it is shown with the usual burst but does not count
// as a gain of the run.
void newrocketContrlr::UpdateRocketCount() {
    AddRocket(1, rocketObj ? rocketObj->transform().position() : transform().position(), true, false);
}

void newrocketContrlr::SetMaxCapacity(bool on) {
    reachedMaxCapacity = on;
    if (maxCapacityObj) maxCapacityObj->setActive(on);
    if (RocketCountImg) RocketCountImg->setSprite(on ? Maxsprite : NoMaxSprite);
}

void newrocketContrlr::MaxCapacity(eng::Vec3 Pos) { PlayCollectParticle(1, Pos, nullptr); }

// Flashes a text in one of the textColors and back to white. Callers pass 0 for a gain and 1 for a
// loss; a number past the list uses its last colour.
void newrocketContrlr::flashText(eng::Text& text, int colorNo, bool punch) {
    if (!textColors.empty()) {
        const eng::Color c = textColors[static_cast<size_t>(std::clamp(colorNo, 0, static_cast<int>(textColors.size()) - 1))];
        // The way back to white starts a quarter of a second later, so the callback checks that
        // the text still exists.
        eng::Ref<eng::Text> ref(&text);
        eng::tween::color(text, c, 0.25, {.onComplete = [ref] {
                              if (ref) eng::tween::color(*ref, kWhite, 0.25);
                          }});
    }
    if (!punch) return;
    eng::Transform& t = text.transform();
    eng::tween::punchScale(t, eng::Vec3(0.5f), 0.5, 3, 0.45f, {.onComplete = [&t] { t.setLocalScale(eng::Vec3(1)); }});
}

void newrocketContrlr::DisplayRocketCountText(int RocketNo, int ActionNo) {
    if (RocketNoText) flashText(*RocketNoText, ActionNo, true);
    // The bar shows the count against the plane's capacity; the text shows the count itself,
    // so it settles on the true number even past the bar's end.
    if (RocketIndiSlider && pC) RocketIndiSlider->setMaxValue(static_cast<float>(std::max(pC->maxCapacity, 1)));
    // Starts from countShown_, the figure on display, so a change that comes while the number is
    // still running continues from there and does not jump.
    eng::tween::value<float>(
        *this, "count", [this] { return countShown_; },
        [this](const float& v) {
            countShown_ = v;
            if (RocketIndiSlider) RocketIndiSlider->setValue(v);
            if (RocketNoText) RocketNoText->setText(std::to_string(eng::math::roundHalfEven(v)));
        },
        static_cast<float>(RocketNo), 0.3);
}

// For the starting load: sets countShown_ together with the text and bar, so that the next
// animated change counts from the right number.
void newrocketContrlr::showCountAtOnce() {
    countShown_ = static_cast<float>(spawnCount);
    if (RocketNoText) RocketNoText->setText(std::to_string(spawnCount));
    if (RocketIndiSlider) {
        if (pC) RocketIndiSlider->setMaxValue(static_cast<float>(std::max(pC->maxCapacity, 1)));
        RocketIndiSlider->setValue(countShown_);
    }
}

void newrocketContrlr::ShowReduceRocket(float n) {
    // The notice belongs to the carried part of the run; once the drop begins or on an attack
    // level it is not shown.
    if (isAttackLevel || StartDropRocket) return;
    if (reduceLevelText) reduceLevelText->setText("-" + countText(n) + " 导弹");
    if (reduceLevelAnim) reduceLevelAnim->setTrigger("reduce");
}

// ---- Contacts ------------------------------------------------------------------------------

void SwarmContacts::onTriggerEnter(eng::SceneObject& other) {
    // Lets another object's collider report to the controller, which handles contacts in one
    // place.
    if (swarm) swarm->onTriggerEnter(other);
}

// Sorts contacts by tag. The small hazards cost one missile and, while the swarm is carried, plane
// health as well; a big obstacle costs three missiles and no plane health. What was hit is hidden,
// destroyed or retagged in the same step, so that one object is not paid for twice.
void newrocketContrlr::onTriggerEnter(eng::SceneObject& other) {
    // Read first, because the branches below may destroy or hide the other object.
    const eng::Vec3 at = other.transform().position();
    if (other.compareTag("Rocket")) {
        const eng::Vec3 here = steeringPosition();
        RemoveRocket(1, here);
        if (rocketObs* rocket = other.getComponent<rocketObs>()) rocket->DestroyRocket();
        else engine().destroy(other);
        // Comes after the rocket's own removal, since the warning goes only when no other rocket
        // is in flight.
        HideRocketWarning();
        PlayObsHitEffect(here, 1);
        BlastEffect();
        if (!isAttackLevel && pC) pC->ReduceHealth();
        ShowReduceRocket(1);
    }
    if (other.compareTag("obs")) {
        RemoveRocket(1, at);
        PlayObsHitEffect(at, 1);
        if (!isAttackLevel && pC) pC->ReduceHealth();
        BlastEffect();
        other.setActive(false);
        ShowReduceRocket(1);
    }
    if (other.compareTag("enemybullet")) {
        RemoveRocket(1, at);
        if (planeGunM) planeGunM->PlayBulletHit(at);
        if (ObsBullet* bullet = other.getComponent<ObsBullet>()) bullet->HurtPlane();
        if (!isAttackLevel && pC) pC->ReduceHealth();
        if (gM) gM->Shake(at);
        BlastEffect();
        ShowReduceRocket(1);
    }
    if (other.compareTag("Drones")) {
        RemoveRocket(1, at);
        PlayObsHitEffect(at, 1);
        BlastEffect();
        other.setActive(false);
        if (!isAttackLevel) {
            if (planeGunM && planeGunM->pHshow) planeGunM->pHshow->DisableObj();
            if (pC) pC->ReduceHealth();
        }
        ShowReduceRocket(1);
    }
    if (other.compareTag("bigobs")) {
        spdlog::info("Reduce_BigObs");
        // Clearing the tag keeps a second collider of the swarm from charging three missiles
        // again.
        other.setTag("Untagged");
        for (int i = 0; i < 3; ++i) PlayObsHitEffect(at, 0);
        RemoveRocket(3, at);
        other.setActive(false);
        BlastEffect();
        ShowReduceRocket(3);
    }
    if (other.compareTag("Ground")) {
        // All three tags are cleared so that the landing is handled once.
        other.setTag("Untagged");
        object().setTag("Untagged");
        if (moveParent) moveParent->setTag("Untagged");
        // TODO(attack level): aEndParts.BlastAllRocket(moveSpeed, true) once the attack end exists.
    }
}

void newrocketContrlr::BumbObs() { startRoutine(BumpBack()); }

eng::Routine newrocketContrlr::BumpBack() {
    // The swarm flies backwards for 0.4 s, about 10.8 units at a speed of 27. Only then does
    // bumbObs let rampSpeeds bring it back to cruise speed; set earlier, it would cut the recoil
    // short.
    moveSpeed = -moveSpeed;
    RemoveRocket(1, transform().position());
    co_await eng::waitSeconds(0.4);
    bumbObs = true;
    ShowReduceRocket(1);
}

void newrocketContrlr::HideRocketWarning() {
    // Another released rocket keeps the warning up.
    if (UI && !rocketObs::anyInFlight(engine())) UI->Rocket(false);
}

// Shows a rocket's end without taking a missile or plane health, unlike the contact branch for the
// same tag.
void newrocketContrlr::DestroyRocket(eng::Vec3 Pos) {
    HideRocketWarning();
    PlayBreakParticle(1, Pos);
    BlastEffect();
}

// ---- The drop ------------------------------------------------------------------------------

void newrocketContrlr::DropBomb() {
    // A drop that arrives after death is only noted in failDropBomb, and nothing of the sequence
    // starts.
    if (isDead) {
        failDropBomb = true;
        return;
    }
    // The sequence must run once: a second pass would repeat the mini level events and schedule
    // another separation. RocketDrop sets the same flag for levels that begin in the fall.
    if (dropStarted_) return;
    dropStarted_ = true;
    failDropBomb = false;
    if (UI) UI->closeTrialOffer();
    // Steering is off while the swarm glides to the middle, or the finger would fight the tween.
    // MidRocketSepreate gives it back at its end.
    stopCircleMovement = true;
    if (planeGunM) planeGunM->StopShooting();
    if (moveParent) eng::tween::moveLocal(moveParent->transform(), {0, 0, 0}, 0.65);
    ChangeCollectParticleUp();
    if (gM) gM->ChangeCam(false);
    if (rotObj) {
        // The turn takes 0.5 s and the delay another 0.5 s, which matches the 1.0 s used below
        // when there is no plane body to turn.
        eng::Ref<newrocketContrlr> self(this);
        eng::tween::rotateLocal(rotObj->transform(), {0, 0, 0}, 0.5, {.onComplete = [self] {
                                    if (self) self->callLater("MidPlaneUp", 0.5);
                                }});
    } else {
        callLater("MidPlaneUp", 1.0);
    }
    if (collectParticles.size() > 2 && collectParticles[2]) collectParticles[2]->transform().setLocalScale(eng::Vec3(1));
    // Capacity no longer matters once the swarm leaves the plane.
    SetMaxCapacity(false);
    if (pluginScript* pS = pluginScript::Instance.get()) {
        pS->miniLevelCompleted(levelNo(), 1);
        pS->miniLevelStarted(levelNo(), 2);
    }
}

// Hands the missiles from the plane to the steered parent, then starts the timed separation.
// DropBomb schedules it for when the plane is level.
void newrocketContrlr::MidPlaneUp() {
    if (rocketObj && moveParent) rocketObj->transform().setParent(&moveParent->transform());
    if (playerEndCollider) playerEndCollider->setEnabled(true);
    if (RocketUpgradedText) eng::tween::anchoredPositionAxis(*RocketUpgradedText, eng::Axis::Y, 30, 0.1);
    startRoutine(MidRocketSepreate());
    if (aM) aM->Play("bombdrop");
}

// The target's local position, rotation and scale are copied as they are, so the display and the
// place need the same parent for them to line up.
void newrocketContrlr::moveLevelDisplayTo(const eng::SceneObject* place) {
    if (!LevelDisplayObj || !place) return;
    eng::Transform& display = LevelDisplayObj->transform();
    const eng::Transform& to = place->transform();
    eng::tween::moveLocal(display, to.localPosition(), 1.0);
    eng::tween::rotateLocal(display, to.localEulerAngles(), 1.0);
    eng::tween::scale(display, to.localScale(), 1.0);
}

// Takes the swarm from carried to falling in about 1.5 s: merge at 0.1 s, a push forward at 0.5 s,
// the fall at 1.1 s, and steering back at 1.5 s. The flags change at different steps because the
// layout methods choose their branch by them.
eng::Routine newrocketContrlr::MidRocketSepreate() {
    if (planeAnim) planeAnim->setEnabled(true);
    if (UI) UI->TurnOffHealthContainer();
    if (LevelDisplayObj && moveParent) LevelDisplayObj->transform().setParent(&moveParent->transform());
    moveLevelDisplayTo(midDisplayPos.get());
    // The fall has its own side limits, which movementStep applies as soon as steering returns.
    xMin = -4;
    xMax = 4;
    if (rocketObj) {
        eng::Transform& root = rocketObj->transform();
        eng::tween::moveLocal(root, {0, 0, 0}, 1.2, {.ease = eng::Ease::Linear});
        const eng::Vec3 e = root.localEulerAngles();
        eng::tween::rotateLocal(root, {133, e.y, e.z}, 2.0);
    }
    // The radii are set before the merge because CombineRockets computes the places from them.
    radiusZ = 0.35f;
    radiusValue = 0.77f;
    radiusX = 0.35f;
    for (auto& m : activeRocketList)
        if (m && m->rocketAnim) m->rocketAnim->setEnabled(true);
    // Set before BombPositionUpdater so that a swarm of one or two is merged as well. It also
    // lifts the plane's capacity limit in AddRocket.
    StartDropRocket = true;
    co_await eng::waitSeconds(0.1);

    BombPositionUpdater(false, false, true);
    co_await eng::waitSeconds(0.4);

    // Slow at first; dropDownRocket below lets rampSpeeds take it from 5 to 27 in a second.
    moveSpeed = 5;
    if (gM) gM->ChangeCam(false);
    eng::tween::moveAxis(transform(), eng::Axis::Z, 5, 0.5, eng::Space::World, {.relative = true});
    co_await eng::waitSeconds(0.6);

    dropDownRocket = true;
    // Ends the glide with the missiles on exact places under rocketObj, before the direction turns
    // downward.
    AttackBombUpdater(false);
    isForward = false;
    // The position is taken here, after the forward push, as this is where the fall begins.
    if (rM) rM->SetRingPos(transform().position());
    MidBombShake(1, 0.4f);
    co_await eng::waitSeconds(0.4);

    // Left to the end on purpose: from here on AdjustBombPos uses the falling layout, contacts
    // spare the plane, the last missile cannot be lost and the ring shape follows the steering.
    isAttackLevel = true;
    stopCircleMovement = false;
}

// The merge without the timed sequence: places are computed and the missiles jump to them at once.
void newrocketContrlr::StartMidPlaneUp() {
    if (rocketObj && moveParent) rocketObj->transform().setParent(&moveParent->transform());
    if (playerEndCollider) playerEndCollider->setEnabled(true);
    CombineRockets();
    MergeEndRocket(true);
}

// Sets the state the timed drop would end in, for a swarm that begins in the fall. It does not
// touch speed or direction.
void newrocketContrlr::RocketDrop() {
    isAttackLevel = true;
    radiusX = radiusZ = 0.35f;
    xMin = -4;
    xMax = 4;
    StartDropRocket = true;
    dropStarted_ = true;
    for (auto& m : activeRocketList)
        if (m && m->rocketAnim) m->rocketAnim->setEnabled(true);
    moveLevelDisplayTo(midDisplayPos.get());
    if (RocketUpgradedText) eng::tween::anchoredPositionAxis(*RocketUpgradedText, eng::Axis::Y, 30, 0.1);
    if (UI && UI->healthContainer) UI->healthContainer->setActive(false);
}

void newrocketContrlr::FlipRocket() {
    if (rocketObj) rocketObj->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
}

// ---- Death and revive ----------------------------------------------------------------------

void newrocketContrlr::Dead() {
    isDead = true;
    stopMovement = true;
    if (UI) UI->Fail(1, true);
    PlayObsHitEffect(planePosition(), 1);
    BlastEffect();
    object().setActive(false);
}

// Ends the run when the last missile is gone. The failure is reported only on the first call, as
// mini level 2 for the fall and 1 for the carried part, so isDead is tested before it is set.
// Unlike Dead(), it leaves the object active and makes the plane immune.
void newrocketContrlr::NoRocketDead(bool isRocketSegment) {
    if (!isDead)
        if (pluginScript* pS = pluginScript::Instance.get()) pS->miniLevelFailed(levelNo(), isRocketSegment ? 2 : 1);
    isDead = true;
    if (planeGunM) planeGunM->canShoot = false;
    stopMovement = true;
    if (UI) UI->NoRocketsFail(1);
    if (pC) pC->hasImmunity = true;
}

void newrocketContrlr::Revive() {
    isDead = false;
    // After the drop the plane is out of play, so it comes back only when the swarm was still
    // carried.
    if (!StartDropRocket && pC) {
        pC->object().setActive(true);
        pC->ResetHealth();
    }
    if (rotObj) PlaySmokeParticle(rotObj->transform());
    // The revive promises 2 stars, so the target is set on the scale the stars read: the run's
    // gains, levels gained × missiles gained. At least ten missiles are carried and at least one
    // is a gain; then enough levels are added for the gains' power to reach 80 % of WinPowerNo,
    // which holds 2 stars until the swarm loses again. That power is the one the swarm will have
    // at the end zone: the multiply gates still ahead grow it again (on the whole level and count,
    // start included), and a revive that ignored them ended at a hundred times the target.
    const float target = (gM ? gM->WinPowerNo : 0) * 80.0f / 100.0f;
    const std::vector<ringmanager::Multiplier> ahead = rM ? rM->MultipliersAhead() : std::vector<ringmanager::Multiplier>{};
    auto tally = [this](int addedLevels) {
        return SwarmTally{static_cast<double>(currentLevel) + addedLevels, static_cast<double>(currentLevelNo) + addedLevels,
                          static_cast<double>(spawnCount), static_cast<double>(currentRocketCountNo)};
    };
    // A swarm that already reaches the target gets nothing added. Without a gM the target is 0 and
    // this step is skipped.
    if (target > powerAtTheEnd(tally(0), ahead)) {
        // With 4 missiles and a gain count of -6, this is max(6, 7) = 7: the swarm carries 11 and
        // one of them counts as a gain. Without a positive gain the product could not grow with
        // the levels.
        const int missing = std::max(10 - spawnCount, 1 - currentRocketCountNo);
        if (missing > 0) AddRocket(static_cast<float>(missing), transform().position(), false, false);
        // The fewest levels that reach the target (the power grows with every level added).
        int low = 0, high = kMaxLevel - std::clamp(currentLevel, 0, kMaxLevel);
        // Halves the range until one value is left; high stays at a number that reaches the target
        // or at the most levels allowed. With a target of 80, one gained missile, 5 gained levels
        // and no gates ahead, low ends at 75. tally() reads the members afresh, so the missiles
        // just added are counted.
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (powerAtTheEnd(tally(mid), ahead) >= target) high = mid;
            else low = mid + 1;
        }
        AddInGameLevel(low, planePosition());
    }
    SetPower();
    // After Dead() the object is still inactive here, so SetPhaseVal does not start the routine
    // that swaps the models. This call gives the missiles the model of their stage.
    ChangeRocket(selectedRocketNo);
    if (UI) UI->starVal = 2;
    object().setActive(true);
}

// ---- Feedback ------------------------------------------------------------------------------

void newrocketContrlr::playBurst(eng::ParticleSystem& p) {
    // Stopped first so that a burst still playing starts over.
    if (p.isPlaying()) p.stop();
    p.play();
}

// Burst 2 can be attached to a parent and then travels with it; the others stay where they are
// put. An unknown number or an empty slot does nothing.
void newrocketContrlr::placeCollectBurst(int no, eng::Vec3 pos, eng::SceneObject* parent) {
    if (no < 0 || static_cast<size_t>(no) >= collectParticles.size()) return;
    eng::ParticleSystem* p = collectParticles[static_cast<size_t>(no)].get();
    if (!p) return;
    eng::Transform& t = p->transform();
    if (no == 2 && parent) {
        t.setParent(&parent->transform());
        t.setLocalPosition({0, 0, 0});
    } else {
        t.setPosition(pos);
    }
    playBurst(*p);
}

// The number picks the burst together with its sound and vibration: 0 and 3 for gains, 1 for
// losses, 2 for a new stage.
void newrocketContrlr::PlayCollectParticle(int no, eng::Vec3 pos, eng::SceneObject* parent) {
    placeCollectBurst(no, pos, parent);
    switch (no) {
        case 0:
        case 3:
            if (aM) aM->Play("correct");
            if (vM) vM->VibrateCollect();
            break;
        case 1:
            if (aM) aM->Play("wrong");
            if (vM) vM->VibratePeek();
            break;
        case 2:
            if (aM) aM->Play("evolve");
            if (vM) vM->VibrateSuccess();
            break;
        default: break;
    }
}

// An unknown kind falls back to the nearest burst and is logged; an empty list gives null, which
// callers check.
eng::ParticleSystem* newrocketContrlr::breakParticle(int kind) const {
    if (obsBreakParticle.empty()) return nullptr;
    const int i = std::clamp(kind, 0, static_cast<int>(obsBreakParticle.size()) - 1);
    if (i != kind) spdlog::error("No break burst for obstacle kind {}; using {}", kind, i);
    return obsBreakParticle[static_cast<size_t>(i)].get();
}

void newrocketContrlr::PlayObsHitEffect(eng::Vec3 pos, int kind) {
    if (eng::ParticleSystem* hit = obsHitParticle.get()) {
        hit->transform().setPosition(pos);
        playBurst(*hit);
    }
    PlayBreakParticle(kind, pos);
}

void newrocketContrlr::PlayBreakParticle(int kind, eng::Vec3 pos) {
    if (eng::ParticleSystem* p = breakParticle(kind)) {
        p->transform().setPosition(pos);
        playBurst(*p);
    }
    if (gM) gM->Shake(pos);
    if (vM) vM->VibratePeek();
}

// The same burst as PlayBreakParticle, but without the shake and with the vibration of a gain.
void newrocketContrlr::KillBreakParticle(int kind, eng::Vec3 pos) {
    if (eng::ParticleSystem* p = breakParticle(kind)) {
        p->transform().setPosition(pos);
        playBurst(*p);
    }
    if (vM) vM->VibrateCollect();
}

void newrocketContrlr::PlaySmokeParticle(eng::Transform& t) {
    if (smokePart.empty()) return;
    // The smoke effects are used in turn, so with three of them the order is 0, 1, 2, 0. The index
    // moves on before the null check below, so an empty slot costs one puff and does not block the
    // rest.
    smokeNo_ %= static_cast<int>(smokePart.size());
    eng::ParticleSystem* p = smokePart[static_cast<size_t>(smokeNo_)].get();
    smokeNo_ = (smokeNo_ + 1) % static_cast<int>(smokePart.size());
    if (!p) return;
    p->transform().setParent(&t);
    p->transform().setLocalPosition({0, 0, 0});
    playBurst(*p);
}

void newrocketContrlr::ChangeCollectParticleUp() {
    for (auto& p : collectParticles)
        if (p) p->transform().setLocalEulerAngles({90, 0, 0});
}

void newrocketContrlr::BlastEffect() {
    if (vM) vM->VibratePeek();
    if (aM) aM->Play("blast");
}

// ---- Level and evolution -------------------------------------------------------------------

void newrocketContrlr::GetAbilities(float rocketPower, float startCount, float accuracy, float criticalHit) {
    // The armory keeps its values in range; these are clamped again before they become counts.
    startCount = static_cast<float>(wholeCount(startCount, kMaxMissiles));
    // The swarm is then adjusted by the difference: with 4 missiles and a start count of 10, six
    // are added as starting load, so they do not count as gains.
    rocketStartCount = startCount;
    rocketStartPower = wholeCount(rocketPower, kMaxLevel);
    rocketAccuracy = accuracy * 100.0f;
    rocketCriticalHit = criticalHit;
    const float missing = startCount - static_cast<float>(spawnCount);
    if (missing > 0) AddRocket(missing, transform().position(), false, true);
    else if (missing < 0) RemoveRocket(-missing, transform().position());
    // The level comes before SetROcketVariants, which picks the evolution stage from it.
    SetStartRockeLevel(rocketStartPower);
    SetRocketPos(true);
    SetROcketVariants();
}

void newrocketContrlr::SetROcketVariants() {
    // The thresholds are updated first because SetPhaseVal reads them in the next step.
    if (rocketM) rocketM->SetPharseVal(currentLevel);
    SetPhaseVal(true, false);
}

// Finds the evolution stage for the current level and passes it to the bar, the icons and the
// models. With thresholds 10 and 25, level 9 is stage 0, level 10 is stage 1 and level 25 is stage
// 2. Without rocketM both thresholds are 0 and the stage is 2.
void newrocketContrlr::SetPhaseVal(bool isStart, bool isReduce) {
    const int L = currentLevel;
    const int first = rocketM ? rocketM->Pharse1Val : 0;
    const int second = rocketM ? rocketM->Pharse2Val : 0;
    int stage = 2, lower = second, upper = EvolutionBar::kLastStageEnd;
    if (L < second) {
        if (L < first) {
            stage = 0;
            lower = rocketM ? rocketM->startPharse : 0;
            upper = first;
        } else {
            stage = 1;
            lower = first;
            upper = second;
        }
    }
    // These bounds are what AddInGameLevel and ReduceLevels compare against to notice a change of
    // stage.
    NextPharseVal = upper;
    PrevPharseVal = lower;
    currentRocketVariation = stage;
    if (EvolutionBar* bar = rocketM ? rocketM->evolveBar.get() : nullptr) {
        bar->SetEvolution(lower, upper, static_cast<float>(currentLevelNo), isStart, isReduce);
        bar->SetRocketIcons(selectedRocketNo, stage, stage + 1, isStart, false);
    }
    if (rM) rM->SetRingIcon();
    // Skipped while the object is inactive; a caller in that state has to apply the models itself,
    // as Revive does through ChangeRocket.
    if (object().activeInHierarchy()) startRoutine(DelayUpgrade(isStart, isReduce));
}

void newrocketContrlr::applyMeshToAll() {
    if (!rocketM) return;
    const auto mesh = rocketM->SetRocketMesh(selectedRocketNo, currentRocketVariation);
    for (auto& m : activeRocketList)
        if (m) m->SetRocketMesh(mesh);
}

// At the start the models are swapped with no wait and no effects. During play it waits 0.35 s
// first, then swaps and punches the missiles.
eng::Routine newrocketContrlr::DelayUpgrade(bool isStart, bool isReduce) {
    if (!isStart) co_await eng::waitSeconds(0.35);
    applyMeshToAll();
    if (isStart) co_return;
    for (auto& m : activeRocketList)
        if (m) eng::tween::punchScale(m->transform(), eng::Vec3(1), 0.5, 3, 0.35f);
    UpgradeEffects(isReduce);
}

// Plays the effects of a stage change where the player is looking: at the steered parent when
// falling, at the plane when carried. On an attack level a loss of stage gets no burst.
void newrocketContrlr::UpgradeEffects(bool isReduce) {
    eng::SceneObject* plane = rotObj.get();
    // Uses placeCollectBurst directly to show burst 2 with the sound of a loss;
    // PlayCollectParticle would play the evolve sound.
    auto lossAtPlane = [&] {
        placeCollectBurst(2, plane ? plane->transform().position() : transform().position(), plane);
        if (aM) aM->Play("wrong");
        if (vM) vM->VibratePeek();
    };
    auto gainAt = [&](eng::SceneObject* parent) {
        PlayCollectParticle(2, parent ? parent->transform().position() : transform().position(), parent);
    };
    if (StartDropRocket || isAttackLevel) {
        if (!isReduce) gainAt(moveParent.get());
        else if (!isAttackLevel) lossAtPlane();
        // Undoes the 90 degree turn ChangeCollectParticleUp gave this burst at the drop.
        if (collectParticles.size() > 2 && collectParticles[2])
            collectParticles[2]->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
        if (moveParent) eng::tween::punchScale(moveParent->transform(), eng::Vec3(0.1f), 0.3, 10, 1);
    } else if (isReduce) {
        lossAtPlane();
    } else {
        gainAt(plane);
    }
    if (nextRocketText) nextRocketText->setText("");
    if (moveParent) PlaySmokeParticle(moveParent->transform());
    if (upgradeUIAnim) upgradeUIAnim->setTrigger("Upgrade");
    if (UI) UI->RocketUpgraded(isReduce);
}

void newrocketContrlr::ChangeRocket(int rocketNo) {
    selectedRocketNo = rocketNo;
    if (rocketM) rocketM->currentRocketNo = rocketNo;
    applyMeshToAll();
}

// Raises the level and the gained levels alike. Reaching NextPharseVal starts a new stage; below
// it only the bar moves.
void newrocketContrlr::AddInGameLevel(int Val, eng::Vec3 Pos) {
    if (Val < 0) {
        spdlog::warn("AddInGameLevel: {} levels is not a gain; nothing changes", Val);
        return;
    }
    currentLevel = addWithin(currentLevel, Val, kMaxLevel);
    currentLevelNo = addWithin(currentLevelNo, Val, kMaxLevel);
    if (currentLevel < NextPharseVal) {
        if (rocketM && rocketM->evolveBar) rocketM->evolveBar->UpdateEvolution(static_cast<float>(currentLevel));
    } else {
        SetPhaseVal(false, false);
    }
    SetPower();
    // A gain of 0 still refreshes bar and power, which Revive may ask for, but shows no burst or
    // text.
    if (Val == 0) return;
    PlayCollectParticle(0, Pos, nullptr);
    DisplayLevelText(0);
    spdlog::info("AddingLevelsInGame");
}

void newrocketContrlr::ReduceLevels(int Val, eng::Vec3 Pos) {
    if (Val < 0) {
        spdlog::warn("ReduceLevels: {} levels is not a loss; nothing changes", Val);
        return;
    }
    // Each figure stops at 0 on its own: level 5 with 2 gained levels, reduced by 3, gives 2 and
    // 0.
    currentLevel = std::max(0, currentLevel - Val);
    currentLevelNo = std::max(0, currentLevelNo - Val);
    if (currentLevel == 0 || currentLevel > PrevPharseVal) {
        if (rocketM && rocketM->evolveBar) rocketM->evolveBar->UpdateEvolution(static_cast<float>(currentLevel));
    } else {
        SetPhaseVal(false, true);
    }
    PlayCollectParticle(1, Pos, nullptr);
    DisplayLevelText(1);
    SetPower();
    if (reachedMaxCapacity && pC && spawnCount < pC->maxCapacity) SetMaxCapacity(false);
}

void newrocketContrlr::SetStartRockeLevel(int startVal) {
    startVal = std::clamp(startVal, 0, kMaxLevel);
    // Only currentLevel is set. currentLevelNo stays as it is, so the starting level does not
    // count as a gain.
    currentLevel = startVal;
    SetPower();
    if (LevelNoText) LevelNoText->setText(std::to_string(startVal));
    UpdateSlider(startVal);
}

// Must follow a change of level or count. Level 12 with 10 missiles gives a powerLevel of 120; if
// 4 levels and 3 missiles of those are gains, currentPowerNo is 12. The UI then recalculates its
// percentage.
void newrocketContrlr::SetPower() {
    powerLevel = product(currentLevel, spawnCount);
    currentPowerNo = product(currentLevelNo, currentRocketCountNo);
    if (UI) UI->CalculatePercentage();
}

// Takes power away directly, without touching level or count, so a later SetPower would compute
// the full product again.
void newrocketContrlr::ReducePower(int Value) {
    powerLevel = static_cast<int>(std::clamp<int64_t>(int64_t{powerLevel} - Value, INT_MIN, INT_MAX));
    if (LevelNoText) flashText(*LevelNoText, 1, false);
    startDisplay = true;
    UpdateSlider(powerLevel);
}

void newrocketContrlr::DisplayLevelText(int ActionNo) {
    if (LevelNoText) flashText(*LevelNoText, ActionNo, true);
    startDisplay = true;
    // From the end zone on the display shows remaining power, otherwise the level.
    UpdateSlider(isEndPart ? powerLevel : currentLevel);
}

void newrocketContrlr::SetLevelSlider() {
    if (!levelIndiSlider) return;
    fitSliderTo(*levelIndiSlider, static_cast<float>(currentLevel));
    levelIndiSlider->setValue(static_cast<float>(currentLevel));
}

// Moves the level bar to endValue and leaves the number to update(), which follows the bar while
// startDisplay is set. Without a bar the number is written at once.
void newrocketContrlr::animateLevelBar(int endValue, double delay) {
    eng::Slider* bar = levelIndiSlider.get();
    if (!bar) {
        startDisplay = false;
        if (eng::Text* shown = numberText()) shown->setText(std::to_string(endValue));
        return;
    }
    // The range has to be wide enough before the bar starts moving to the new value.
    fitSliderTo(*bar, static_cast<float>(endValue));
    eng::Ref<newrocketContrlr> self(this);
    eng::tween::sliderValue(*bar, static_cast<float>(endValue), 0.3,
                            {.delay = delay, .onComplete = [self, endValue] {
                                 if (!self) return;
                                 if (self->levelIndiSlider) self->levelIndiSlider->setValue(static_cast<float>(endValue));
                                 self->startDisplay = false;
                                 if (eng::Text* shown = self->numberText()) shown->setText(std::to_string(endValue));
                             }});
}

void newrocketContrlr::UpdateSlider(int endValue) { animateLevelBar(endValue, 0); }

void newrocketContrlr::UpdateFinalSlider(int endValue) { animateLevelBar(endValue, 1.2); }

void newrocketContrlr::SetShangHaiAndDaoDanNum() {
    AddRocket(static_cast<float>(GetDaoDanNum()), transform().position(), false, false);
    // Adds the current level to itself: level 15 becomes 30 and the gained levels rise by 15, both
    // capped at kMaxLevel.
    AddInGameLevel(currentLevel, planePosition());
}

void newrocketContrlr::AddFireRate(int val, eng::Vec3 Pos) {
    if (planeGunM) planeGunM->AddFireRate(val);
    PlayCollectParticle(0, Pos, nullptr);
}

void newrocketContrlr::AddFireRange(int val, eng::Vec3 Pos) {
    if (planeGunM) planeGunM->AddFireRange(val);
    PlayCollectParticle(0, Pos, nullptr);
}

void newrocketContrlr::ReduceFireRate(int val, eng::Vec3 Pos) {
    if (planeGunM) planeGunM->ReduceFireRate(val);
    PlayCollectParticle(1, Pos, nullptr);
}

void newrocketContrlr::ReduceFireRange(int val, eng::Vec3 Pos) {
    if (planeGunM) planeGunM->ReduceFireRange(val);
    PlayCollectParticle(1, Pos, nullptr);
}

int newrocketContrlr::GetFireRateLevel() const { return planeGunM ? planeGunM->fireRateLevel : 0; }

int newrocketContrlr::GetFireRangeLevel() const { return planeGunM ? planeGunM->fireRangeLevel : 0; }

// ---- The end zone ----------------------------------------------------------------------------

void newrocketContrlr::failWithoutStars() {
    // Acts only at zero stars: the swarm is destroyed and movement stops for good in this run's
    // end zone.
    if (!UI || UI->starVal != 0) return;
    if (eP) eP->FailDestroyRocket();
    moveSpeed = 0;
    stopMovement = true;
}

// Starts the end zone. A swarm that has dropped tilts and spreads at once; one still carried first
// levels the plane and then goes on through MovePlaneUp. Both paths centre the steering and check
// the stars when that is done.
void newrocketContrlr::RotateBombEnd() {
    eng::Ref<newrocketContrlr> self(this);
    const auto checkStars = [self] {
        if (self) self->failWithoutStars();
    };
    // Lets update() bring the speed to StartCurveSpeed gradually.
    slowRocket = true;
    stopCircleMovement = true;
    if (StartDropRocket) {
        const eng::Vec3 e = transform().localEulerAngles();
        eng::tween::rotateLocal(transform(), {-45, e.y, e.z}, 2.0);
        if (moveParent) {
            eng::Transform& steer = moveParent->transform();
            const eng::Vec3 p = steer.localPosition();
            eng::tween::moveLocal(steer, {0, p.y, p.z}, 1.0, {.onComplete = checkStars});
            eng::tween::rotateLocal(steer, {0, 0, 0}, 2.0);
        } else {
            failWithoutStars();
        }
        // The wide, flat shape has to be set before AttackBombUpdater, which reads these values.
        radiusValue = 1;
        radiusX = 0.8f;
        radiusZ = 0.3f;
        AttackBombUpdater(true);
        SetPowerDisplay();
        if (upgradeUIAnim) upgradeUIAnim->setTrigger("power");
        return;
    }
    // Still carried: the plane levels out and lets the missiles go over the buildings.
    if (planeGunM) planeGunM->StopShooting();
    if (moveParent) eng::tween::moveLocal(moveParent->transform(), {0, 0, 0}, 0.65, {.onComplete = checkStars});
    if (rotObj) {
        // 0.5 s of turning and 0.4 s of delay add up to the 0.9 s used when there is no plane
        // body.
        eng::tween::rotateLocal(rotObj->transform(), {0, 0, 0}, 0.5, {.onComplete = [self] {
                                    if (self) self->callLater("MovePlaneUp", 0.4);
                                }});
    } else {
        callLater("MovePlaneUp", 0.9);
    }
}

// The end-zone counterpart of MidPlaneUp: the missiles pass to the steered parent before the
// separation begins.
void newrocketContrlr::MovePlaneUp() {
    if (rocketObj && moveParent) rocketObj->transform().setParent(&moveParent->transform());
    if (playerEndCollider) playerEndCollider->setEnabled(true);
    startRoutine(EndRocketSepreate());
}

eng::Routine newrocketContrlr::EndRocketSepreate() {
    if (upgradeUIAnim) upgradeUIAnim->setTrigger("power");
    if (planeAnim) planeAnim->setEnabled(true);
    if (rocketObj)
        eng::tween::moveAxis(rocketObj->transform(), eng::Axis::Y, -6, 1.2, eng::Space::Self,
                             {.ease = eng::Ease::InOutBack, .relative = true});
    // As in the drop, the radii must be in place before the merge reads them 0.1 s later.
    radiusZ = 0.25f;
    radiusValue = 0.96f;
    radiusX = 0.8f;
    for (auto& m : activeRocketList)
        if (m && m->rocketAnim) m->rocketAnim->setEnabled(true);
    co_await eng::waitSeconds(0.1);

    // StartDropRocket is not set on this path, so one or two missiles are simply centred on their
    // parent instead of merged.
    BombPositionUpdater(false, false, true);
    co_await eng::waitSeconds(0.4);

    if (moveParent) eng::tween::moveAxis(moveParent->transform(), eng::Axis::Z, 5, 0.5, eng::Space::Self, {.relative = true});
    SetPowerDisplay();
}

eng::Text* newrocketContrlr::numberText() const {
    // From the end zone on the display counts the power that is left.
    if (isEndPart && powerNoText) return powerNoText.get();
    return LevelNoText.get();
}

void newrocketContrlr::SetPowerDisplay() {
    if (LevelDisplayObj && moveParent && PowerDisplayPos) {
        eng::Transform& display = LevelDisplayObj->transform();
        // The parent changes first because the tweens below work in its local space.
        display.setParent(&moveParent->transform());
        const eng::Transform& to = PowerDisplayPos->transform();
        eng::tween::moveLocal(display, to.localPosition(), 0.5);
        eng::tween::rotateLocal(display, to.localEulerAngles(), 0.5);
    }
    // Swaps the level number for the power number. UpdateFinalSlider then runs the bar to the same
    // figure after a delay of 1.2 s.
    if (powerNoText) {
        powerNoText->setText(std::to_string(powerLevel));
        powerNoText->object().setActive(true);
    }
    if (LevelNoText) LevelNoText->object().setActive(false);
    UpdateFinalSlider(powerLevel);
}

void newrocketContrlr::SetBigCamDisplay() {
    if (!LevelDisplayObj || !BigCamDisplayPos) return;
    eng::Transform& display = LevelDisplayObj->transform();
    const eng::Transform& to = BigCamDisplayPos->transform();
    // Position and rotation wait 1 s and move for 0.3 s, while the scale runs for 1.3 s from the
    // start, so all three end together.
    eng::tween::moveLocal(display, to.localPosition(), 0.3, {.delay = 1});
    eng::tween::rotateLocal(display, to.localEulerAngles(), 0.3, {.delay = 1});
    eng::tween::scale(display, to.localScale(), 1.3);
}

void newrocketContrlr::CallEndMiniEvent() {
    if (pluginScript* pS = pluginScript::Instance.get()) {
        pS->miniLevelCompleted(levelNo(), 2);
        pS->miniLevelStarted(levelNo(), 3);
    }
}

// Prepares the attack ending: thins a one-star swarm, centres and enlarges it, spreads the ring,
// hides the HUD and passes the reward to the economy.
void newrocketContrlr::SetAttackEnd() {
    constexpr size_t kOneStarKeeps = 13;
    if (UI && UI->starVal == 1) {
        while (activeRocketList.size() > kOneStarKeeps) {
            eng::Ref<meshRocket> m = activeRocketList.back();
            activeRocketList.pop_back();
            if (m) {
                m->object().setActive(false);
                totalRockets.push_back(m);
            }
            // SetPower is not called here, so the reward below is still worked out from the power
            // of the full swarm.
            spawnCount = std::max(0, spawnCount - 1);
        }
    }
    stopCircleMovement = true;
    if (moveParent) eng::tween::moveAxis(moveParent->transform(), eng::Axis::X, 0, 1.0);
    eng::tween::scale(transform(), 2.0f, 1.5);
    radiusX = radiusZ = 3.8f;
    radiusValue = 1;
    AttackBombUpdater(true);
    if (UI && UI->gameplayPanel) UI->gameplayPanel->setActive(false);
    if (LevelDisplayObj) LevelDisplayObj->setActive(false);
    if (eM) eM->SetReward(static_cast<float>(currentPowerNo), false);
}

// ---- Helpers and state ---------------------------------------------------------------------

int newrocketContrlr::levelNo() const { return rM ? rM->levelNo : 1; }

// Falls back from the plane to its body and then to the controller, so effects have a position
// even with parts missing.
eng::Vec3 newrocketContrlr::planePosition() const {
    if (pC) return pC->transform().position();
    return rotObj ? rotObj->transform().position() : transform().position();
}

eng::Vec3 newrocketContrlr::steeringPosition() const {
    return moveParent ? moveParent->transform().position() : transform().position();
}

bool newrocketContrlr::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, spawnCount);
    ENG_STATE(out, planeNo);
    ENG_STATE(out, currentLevel);
    ENG_STATE(out, currentLevelNo);
    ENG_STATE(out, currentRocketCountNo);
    ENG_STATE(out, powerLevel);
    ENG_STATE(out, currentPowerNo);
    ENG_STATE(out, currentRocketVariation);
    ENG_STATE(out, StartDropRocket);
    ENG_STATE(out, isDead);
    ENG_STATE(out, isAttackLevel);
    ENG_STATE(out, stopMovement);
    ENG_STATE(out, isForward);
    ENG_STATE(out, moveSpeed);
    ENG_STATE(out, radiusValue);
    ENG_STATE(out, NextPharseVal);
    ENG_STATE(out, PrevPharseVal);
    ENG_STATE(out, selectedRocketNo);
    ENG_STATE(out, rocketStartPower);
    ENG_STATE(out, rocketStartCount);
    ENG_STATE(out, rocketAccuracy);
    ENG_STATE(out, rocketCriticalHit);
    ENG_STATE(out, reachedMaxCapacity);
    ENG_STATE(out, failDropBomb);
    // The list sizes are written next to spawnCount so that the counter can be compared with the
    // missiles really in the list.
    out["activeRockets"] = activeRocketList.size();
    out["pooledRockets"] = totalRockets.size();
    if (moveParent) out["moveParentX"] = moveParent->transform().localPosition().x;
    return true;
}

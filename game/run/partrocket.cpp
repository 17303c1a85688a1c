/*
 * Carries one object along a list of points at constant speed and hands over the landing.
 * MoveRocket loads the path and sets canmove; update then moves, turns and advances the target up
 * to the last point, where arrive clears canmove and takes either the brick's ending or the
 * missile's. The landing flags have to be set before arrival, because arrive reads them there.
 */
#include "game/run/partrocket.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/base/PlayerBase.h"
#include "game/run/endPart.h"
#include "game/run/explosionParent.h"
#include "game/run/meshRocket.h"
#include "game/run/partsDestroyer.h"

namespace {
constexpr float kNextPointWithin = 1;
constexpr float kArrivedWithin = 0.4f;
constexpr float kTurnSeconds = 0.1f;
}  // namespace

void partrocket::MoveRocket(const std::vector<eng::Vec3>& points, meshRocket* missile, partsDestroyer* building) {
    pD = building;
    // Expects kPoints points: extra ones are cut off, and with fewer the remaining entries keep
    // their previous values.
    const size_t n = std::min(points.size(), static_cast<size_t>(kPoints));
    std::copy_n(points.begin(), n, movePoints.begin());
    transform().setParent(nullptr);
    transform().setPosition(movePoints[0]);
    moveCount = 0;
    currentTarget = movePoints[0];
    canmove = true;
    if (isPlayerBase) {
        transform().setLocalScale(startScale);
        eng::tween::scale(transform(), FinalScale, 0.1);
        if (missile) missile->object().setActive(false);
        return;
    }
    if (!missile) return;
    if (isFirst) {
        missile->object().setActive(false);
        return;
    }
    // The swarm's missile becomes this flight's model, nose along the flight.
    isFirst = true;
    eng::Transform& model = missile->transform();
    model.setParent(&transform(), false);
    model.setLocalPosition({0, 0, 0});
    model.setLocalEulerAngles({-90, 0, 0});
    model.setLocalScale(eng::Vec3(1));
    missile->object().setActive(true);
    if (endPart* zone = eP.get()) {
        eng::Transform* trailAt = model.childCount() > 0 ? model.child(0) : &model;
        zone->SpawnRocektTrails(*trailAt);
    }
}

void partrocket::update() {
    if (!canmove) return;
    const float dt = static_cast<float>(time().deltaTime);
    eng::Transform& t = transform();
    const eng::Vec3 here = t.position();
    const eng::Vec3 gap = currentTarget - here;
    const float left = glm::length(gap);
    const float step = moveSpeed * dt;
    // Landing exactly on a target within one step prevents overshoot and keeps the division away
    // from a zero gap, as on the first update, when the target is the starting point.
    t.setPosition(left <= step ? currentTarget : here + gap / left * step);
    if (left > 1e-4f) {
        const eng::Quat facing = eng::math::lookRotation(gap / left);
        // A 0.02 s frame closes 0.2 of the remaining turn; the cap keeps frames longer than 0.1 s
        // from turning past the target.
        t.setRotation(glm::slerp(t.rotation(), facing, std::min(1.0f, dt / kTurnSeconds)));
    }
    distance = glm::distance(t.position(), currentTarget);
    if (moveCount < kPoints - 1) {
        // Advances one point per frame at most; arrival is tested from the frame after the last
        // point becomes the target.
        if (distance < kNextPointWithin) currentTarget = movePoints[static_cast<size_t>(++moveCount)];
        return;
    }
    if (distance < kArrivedWithin) arrive();
}

void partrocket::arrive() {
    canmove = false;
    if (PlayerBase* base = pBase.get()) {
        object().setActive(false);
        base->BuildBase();
        return;
    }
    const eng::Vec3 at = transform().position();
    if (partsDestroyer* building = pD.get()) {
        if (isMiss) building->RocketMiss(isLast);
        else building->DestroyParts(at, isLast, idestroy);
    }
    if (explosionParent* fx = endP.get()) fx->PlayFx(at, missileType, true);
    // Cleared before the return to the pool, so the next flight does not inherit this one's
    // outcome.
    isMiss = isLast = idestroy = false;
    if (endPart* zone = eP.get()) zone->ReturnRocket(*this);
    object().setActive(false);
}

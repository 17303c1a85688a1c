/*
 * Two delayed calls set up at start time the bomb request and the removal of the plane, while
 * update moves the path object by elapsed time.
 */
#include "game/base/BaseAttacker.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

BaseAttacker::BaseAttacker() {
    ENG_OP(operations(), DropBomb);
    ENG_OP(operations(), FlyAway);
}

void BaseAttacker::start() {
    callLater("DropBomb", dropBombAt);
    callLater("FlyAway", flightSeconds);
}

void BaseAttacker::update() {
    flown_ += time().deltaTime;
    if (eng::SceneObject* path = flightPath.get()) {
        // A flight time of zero or less counts as finished, which avoids the division; 1.2 s of
        // 2.4 s gives 0.5, the midpoint.
        const float t = flightSeconds > 0 ? std::clamp(static_cast<float>(flown_ / flightSeconds), 0.0f, 1.0f) : 1.0f;
        path->transform().setLocalPosition(flyFrom + (flyTo - flyFrom) * t);
    }
}

void BaseAttacker::DropBomb() {
    if (dropped_) return;
    // Set before the handler runs, so a repeated DropBomb returns early.
    dropped_ = true;
    if (OnBombSpawnRequested) {
        auto handler = OnBombSpawnRequested;  // the handler clears the slot
        handler(*this);
    }
}

void BaseAttacker::FlyAway() { engine().destroy(object()); }

bool BaseAttacker::writeState(nlohmann::ordered_json& out) const {
    out["dropped"] = dropped_;
    return true;
}

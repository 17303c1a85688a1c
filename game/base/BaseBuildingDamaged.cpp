/*
 * Enabling writes the heights and flags into the materials and restarts the crumble clock; update
 * then reads the curve from its end back to its start and sends the value to both part lists as
 * the threshold.
 */
#include "game/base/BaseBuildingDamaged.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Keys must be in ascending time, since the first key at or after t closes the segment. With keys
// (0, 0) and (1, 1), t = 0.25 gives 0.25; without keys the result is 0.
float CrumbleCurve::evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (t > t1) continue;
        const auto& [t0, v0] = keys[i - 1];
        return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    }
    return keys.back().second;
}

void BaseBuildingDamaged::onEnable() {
    const float bottom = _bottomPos ? _bottomPos->transform().position().y : transform().position().y;
    for (const auto& ref : _destructableParts)
        if (eng::Renderer* r = ref.get())
            for (const auto& m : r->materials()) {
                m->setFloat("_BottomPos", bottom);
                m->setFloat("_Height", _height);
                m->setFloat("_IsDamaged", 1);
            }
    for (const auto& ref : _keepWholeParts)
        if (eng::Renderer* r = ref.get())
            for (const auto& m : r->materials()) {
                // Whole parts get their own height above the bottom, 3 for a renderer at 5 over a
                // bottom at 2, where the destructible parts get the world height.
                m->setFloat("_BottomPos", r->transform().position().y - bottom);
                m->setFloat("_Height", _height);
                m->setFloat("_KeepWhole", 1);
                m->setFloat("_IsDamaged", 1);
            }
    _isDamaged = true;
    _crumblingTime = 0;
    setThreshold(_crumblingCurve.evaluate(1));
}

void BaseBuildingDamaged::update() {
    // This tests the time before the current step, so the frame that crosses the duration still
    // sets the final threshold.
    if (_crumblingTime > _crumblingDuration) return;
    _crumblingTime += static_cast<float>(time().deltaTime);
    const float t = _crumblingDuration > 0 ? std::clamp(_crumblingTime / _crumblingDuration, 0.0f, 1.0f) : 1.0f;
    setThreshold(_crumblingCurve.evaluate(1 - t));
}

void BaseBuildingDamaged::setThreshold(float value) {
    for (const auto* list : {&_destructableParts, &_keepWholeParts})
        for (const auto& ref : *list)
            if (eng::Renderer* r = ref.get())
                for (const auto& m : r->materials()) m->setFloat("_Treshold", value);
}

bool BaseBuildingDamaged::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, _crumblingTime);
    ENG_STATE(out, _isDamaged);
    return true;
}

/*
 * Eases a shield's band toward full or empty each frame and writes the value to its material.
 * Contact is a separate path: the first bomb marks the shield as burst and passes the event on to
 * the end zone, without touching the stored health.
 */
#include "game/base/BaseShield.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void BaseShield::start() {
    if (!isPlayerBase) return;
    if (eng::Renderer* r = _rendererCached.get()) {
        r->material().setFloat(kTopPos, 100);
        r->material().setFloat(kBottomPos, 0);
    }
}

void BaseShield::update() {
    eng::Renderer* r = _rendererCached.get();
    if (!r) return;
    const float dt = static_cast<float>(time().deltaTime);
    // The clamp ends both fades exactly: at 0.5 per second a full band takes 2 s to reach 0, where
    // the renderer goes off.
    const float next = std::clamp(
        isDamaged ? _currentShieldHealth - _shieldDestroySpeed * dt : _currentShieldHealth + _shieldRepairSpeed * dt, 0.0f, 1.0f);
    r->setEnabled(next > 0);
    // The stored health stays put on the frame the band switches off, as it was last drawn.
    if (!r->enabled()) return;
    _currentShieldHealth = next;
    r->material().setFloat(kReveal, next);
}

void BaseShield::SetShieldValue(float v) {
    eng::Renderer* r = _rendererCached.get();
    if (!r) return;
    eng::Material& m = r->material();
    // Both edges move by the same amount, so the band keeps its height: 100 and 0 slid by 5 become
    // 105 and 5.
    m.setFloat(kTopPos, m.getFloat(kTopPos) + v);
    m.setFloat(kBottomPos, m.getFloat(kBottomPos) + v);
}

void BaseShield::onTriggerEnter(eng::SceneObject& other) {
    // The home base's shields break by the attack wave, never by contact.
    if (Exploded || !aEparts || !other.compareTag("bomb")) return;
    // Set before the call, so a second contact finds the shield already spent.
    Exploded = true;
    if (eng::Component* end = aEparts.get()) end->callOperation("BreakShield");
    object().setTag("Untagged");
}

bool BaseShield::writeState(nlohmann::ordered_json& out) const {
    BaseDamagable::writeState(out);
    ENG_STATE(out, _currentShieldHealth);
    out["visible"] = _rendererCached && _rendererCached->enabled();
    ENG_STATE(out, Exploded);
    return true;
}

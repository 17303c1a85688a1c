/*
 * Two progress values work together here: buildProgress is the target and decides completion,
 * while displayedProgress eases toward it and drives the cutout. Material writes go to the copies
 * made in onCreate, so progress set before then changes only the fields, and onCreate pushes them
 * to the copies. Damage and repair run the base class first, because the views are chosen by the
 * flag it sets.
 */
#include "game/base/BaseBuilding.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void BaseBuilding::onCreate() {
    // Copies of its own, one per distinct material, so one building's reveal leaves the others be.
    std::map<const eng::Material*, std::shared_ptr<eng::Material>> copies;
    for (const auto& ref : _buildingParts) {
        eng::Renderer* r = ref.get();
        if (!r) continue;
        std::vector<std::shared_ptr<eng::Material>> slots = r->sharedMaterials();
        for (auto& m : slots) {
            if (!m) continue;
            // Keyed by the source material across the renderers, so slots that shared a material
            // still share one copy.
            auto& copy = copies[m.get()];
            if (!copy) {
                copy = m->copy(object().name() + "_" + m->name());
                _cachedMaterials.push_back(copy);
            }
            m = copy;
        }
        r->setSharedMaterials(std::move(slots));
    }
    setOnAll(kCutout, displayedProgress);
    setOnAll(kBotPos, buildingLocalBottom);
    setOnAll(kTopPos, buildingLocalTop);
    // A building raised while it was hidden shows its finished look from its first frame.
    setOnAll(kIsDone, IsCompleted() ? 1.0f : 0.0f);
}

void BaseBuilding::setOnAll(const char* property, float value) {
    for (const auto& m : _cachedMaterials) m->setFloat(property, value);
}

void BaseBuilding::SetBuildProgress(float p, bool instant) {
    buildProgress = p;
    if (eng::Animator* a = _animatorCached.get()) a->setEnabled(p >= 1);
    if (instant) displayedProgress = p;
    // The finished look follows the target at once, even while the cutout is still easing upward.
    setOnAll(kIsDone, p >= 1 ? 1.0f : 0.0f);
    if (instant) setOnAll(kCutout, displayedProgress);
}

void BaseBuilding::update() {
    if (!canCheck) return;
    // The step is a share of the remaining gap: a 0.02 s frame gives 3 * 0.02 = 0.06, so 0 moves
    // to 0.06 on the way to 1. The clamp stops a frame longer than a third of a second from
    // overshooting.
    const float k = std::clamp(_displayProgressSpeed * static_cast<float>(time().deltaTime), 0.0f, 1.0f);
    displayedProgress += (buildProgress - displayedProgress) * k;
    setOnAll(kCutout, displayedProgress);
    if (isPlane && !isJetEnabled && IsCompleted()) {
        isJetEnabled = true;
        if (eng::SceneObject* jet = jetObj.get()) jet->setActive(false);
    }
}

void BaseBuilding::showViews() {
    if (eng::SceneObject* v = _viewHealthy.get()) v->setActive(!isDamaged);
    if (eng::SceneObject* v = _viewDamaged.get()) v->setActive(isDamaged);
}

void BaseBuilding::Damage() {
    BaseDamagable::Damage();
    showViews();
}

void BaseBuilding::Repair() {
    BaseDamagable::Repair();
    showViews();
}

bool BaseBuilding::writeState(nlohmann::ordered_json& out) const {
    BaseDamagable::writeState(out);
    ENG_STATE(out, buildProgress);
    ENG_STATE(out, displayedProgress);
    out["IsCompleted"] = IsCompleted();
    out["active"] = object().activeSelf();
    return true;
}

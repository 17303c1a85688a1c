/*
 * Holds the targeted and damaged flags, setting them before the event fires so that handlers see
 * the new state.
 */
#include "game/base/BaseDamagable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"

BaseDamagable::BaseDamagable() {
    ENG_OP(operations(), Damage);
    ENG_OP(operations(), Repair);
}

void BaseDamagable::Damage() {
    isTargeted = false;
    isDamaged = true;
    OnDamaged.invoke();
}

// The target mark stays untouched, so a bomb already on its way keeps its claim through a repair.
void BaseDamagable::Repair() {
    isDamaged = false;
    OnRepaired.invoke();
}

eng::Vec3 BaseDamagable::hitPosition() const {
    const eng::SceneObject* at = hitLocation.get();
    return at ? at->transform().position() : transform().position();
}

bool BaseDamagable::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isTargeted);
    ENG_STATE(out, isDamaged);
    return true;
}

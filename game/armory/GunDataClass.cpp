/*
 * Computes a gun's damage per second from its abilities and a given damage.
 */
#include "game/armory/GunDataClass.h"

#include "engine/core/Math.h"

// Fire rate 4, critical 25, accuracy 0.5 and Damage 10 give 20 critical plus 15 normal, so 35.
float GunDataClass::GetDPS(float Damage) const {
    const float f = abilities.fireRate;
    const float c = static_cast<float>(abilities.criticalHit) / 100.0f;
    const float a = abilities.accuracy;
    const float critical = f * c * Damage * 2.0f;
    const float normal = a * (f * (1.0f - c) * Damage);
    return static_cast<float>(eng::math::roundHalfEven(critical + normal));
}

/*
 * Turns a plane's damage per hit into its durability figure: 20 gives 500.
 */
#include "game/armory/PlaneDataClass.h"

float PlaneDataClass::GetDuralibilty() const {
    if (abilities.durability <= 0) return 0;
    return 10.0f / abilities.durability * 1000.0f;
}

/*
 * Delays a group's appearance through a timed call to Open, which finally turns off its own
 * object.
 */
#include "game/combat/enmeyspawngate.h"

#include "engine/core/SceneObject.h"

enmeyspawngate::enmeyspawngate() { ENG_OP(operations(), Open); }

void enmeyspawngate::onCreate() { callLater("Open", 0.3); }

void enmeyspawngate::Open() {
    if (activeObject) activeObject->setActive(true);
    object().setActive(false);
}

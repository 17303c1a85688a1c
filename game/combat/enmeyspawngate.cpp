/*
 * Registers Open by name so that the delayed call made at creation can reach it.
 */
#include "game/combat/enmeyspawngate.h"

#include "engine/core/SceneObject.h"

enmeyspawngate::enmeyspawngate() { operations().add("Open", this, &enmeyspawngate::Open); }

void enmeyspawngate::onCreate() { callLater("Open", 0.3); }

void enmeyspawngate::Open() {
    if (activeObject) activeObject->setActive(true);
    object().setActive(false);
}

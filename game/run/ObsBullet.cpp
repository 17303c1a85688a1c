/*
 * Restarts the flight on every enable and ends it by deactivating the object, so one bullet can
 * fly repeatedly.
 */
#include "game/run/ObsBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

ObsBullet::ObsBullet() {
    ENG_OP(operations(), HurtPlane);
    ENG_OP(operations(), Expire);
}

void ObsBullet::onEnable() {
    transform().setLocalPosition({0, 0, 0});
    // A call left from an earlier flight would end this one early.
    cancelCalls("Expire");
    callLater("Expire", Range);
}

void ObsBullet::update() { transform().translate({0, 0, -moveSpeed * static_cast<float>(time().deltaTime)}, eng::Space::World); }

void ObsBullet::Expire() { object().setActive(false); }

void ObsBullet::HurtPlane() {
    cancelCalls("Expire");
    object().setActive(false);
}

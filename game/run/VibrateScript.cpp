/*
 * Offers Vibrate as a named operation and forwards it to ShopVibrate, looking the manager up again
 * while vM is empty.
 */
#include "game/run/VibrateScript.h"

#include "game/run/VibrationManager.h"

VibrateScript::VibrateScript() { operations().add("Vibrate", this, &VibrateScript::Vibrate); }

void VibrateScript::start() {
    if (!vM) vM = VibrationManager::instance;
}

void VibrateScript::Vibrate() {
    if (!vM) vM = VibrationManager::instance;
    if (vM) vM->ShopVibrate();
}

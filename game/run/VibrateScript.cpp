/*
 * Forwards Vibrate to the shared VibrationManager, which is looked up again if start found none.
 */
#include "game/run/VibrateScript.h"

#include "game/run/VibrationManager.h"

VibrateScript::VibrateScript() { ENG_OP(operations(), Vibrate); }

void VibrateScript::start() {
    if (!vM) vM = VibrationManager::instance;
}

void VibrateScript::Vibrate() {
    if (!vM) vM = VibrationManager::instance;
    if (vM) vM->ShopVibrate();
}

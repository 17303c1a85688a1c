#include "game/services/pay/PayManager.h"

#include "game/services/bridge/AndroidBridge.h"

bool PayAndroid::IsSupportExit() { return AndroidBridge::inst().CallFun<bool>("isSupportExit"); }
void PayAndroid::OpenExitGame() { AndroidBridge::inst().CallFun("openExitGame"); }
bool PayAndroid::IsMoreGameBtn() { return AndroidBridge::inst().CallFun<bool>("isMoreGameBtn"); }
void PayAndroid::OpenMoreGame() { AndroidBridge::inst().CallFun("openMoreGame"); }

PayManager::PayManager() {
    ENG_OP(operations(), OpenExitGame);
    ENG_OP(operations(), OpenMoreGame);
}

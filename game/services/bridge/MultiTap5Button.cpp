#include "game/services/bridge/MultiTap5Button.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/services/bridge/AndroidBridge.h"
#include "game/services/bridge/CoreManager.h"

MultiTap5Button::MultiTap5Button() { ENG_OP(operations(), Tap); }

void MultiTap5Button::Tap() {
    const double now = time().unscaledTime;
    count_ = count_ > 0 && now - lastTap_ <= ResetTime + eng::Time::kEpsilon ? count_ + 1 : 1;
    lastTap_ = now;
    if (count_ < RequiredTapCount) return;
    count_ = 0;
    onClick.invoke();
    if (!engine().developer()) {
        spdlog::info("{}: the debug dialog needs the developer setting", typeName());
        return;
    }
    spdlog::info("===调用营销包");
    openDebugDialog();
}

void MultiTap5Button::openDebugDialog() { AndroidBridge::inst().CallActivityFun("screenDebugDialog"); }

void yingxiaobao::openDebugDialog() {
    if (CoreManager* core = CoreManager::inst()) core->ShowYXDebugDialog();
}

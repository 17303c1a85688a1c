#include "game/services/bridge/Platform.h"

#include "engine/core/Engine.h"
#include "engine/render/Haptics.h"
#include "game/services/bridge/AndroidBridge.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/bridge/ToolManager.h"
#include "game/services/pay/PayManager.h"

namespace {
// Dereferences the instance unchecked, so the core manager must exist before any call that goes
// through here.
CoreManager& platformCore() { return *CoreManager::inst(); }
}  // namespace

std::string Platform::GetChannel() { return platformCore().GetChannel(); }
std::string Platform::GetPrjid() { return platformCore().GetPrjid(); }
std::string Platform::GetPackageName() { return platformCore().GetPackageName(); }
std::string Platform::GetImei() { return platformCore().GetImei(); }
std::string Platform::GetAppId() { return platformCore().GetAppid(); }
std::string Platform::GetAppName() { return platformCore().GetAppName(); }
std::string Platform::GetLsn() { return platformCore().GetLsn(); }

void Platform::OpenPrivacyPolicy() { platformCore().OpenPrivacyPolicy(); }
void Platform::OpenUserAgreementByWeb() { platformCore().OpenUserAgreementByWeb(); }
void Platform::OpenURL(const std::string& url) { platformCore().OpenUrl(url); }

bool Platform::IsSupportExit() { return PayManager::inst()->IsSupportExit(); }
void Platform::OpenExitGame() { PayManager::inst()->OpenExitGame(); }
void Platform::OpenMoreGame() { PayManager::inst()->OpenMoreGame(); }

void Platform::ApplicationExit() { ToolManager::inst()->ApplicationExit(); }
void Platform::ShowToast(const std::string& text) { ToolManager::inst()->ShowToast(text); }
void Platform::ShockPhoneTime(int64_t milliseconds) { ToolManager::inst()->ShockPhoneTime(milliseconds); }

// With neither a bound bridge nor a running engine, the call does nothing.
void Platform::ShockPhone() {
    // The phone's own vibration when no native side is there to do it.
    if (AndroidBridge::inst().bound()) ToolManager::inst()->ShockPhone();
    else if (eng::Engine* e = eng::Engine::current()) e->module<eng::Haptics>().play(eng::HapticPattern::Vibrate);
}

std::string Platform::GetGameParamValue(const std::string& key, const std::string& defaultValue) {
    const std::string v = platformCore().GetConfigValue(key);
    // Empty is the only sign of a missing value: with default "3", a stored "" gives "3", while a
    // stored "0" is returned as it is.
    return v.empty() ? defaultValue : v;
}

bool Platform::IsGameParamsGot() { return platformCore().gameParamsGot; }

#pragma once
// A game on a data folder of its own, or on one a killed run left (a restart), with the desktop
// SDK as the native side and the payment manager ready; coin packs are what a purchase delivers.
#include <filesystem>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/present/LogCapture.h"
#include "engine/store/Prefs.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/pay/CoinPacks.h"
#include "game/services/pay/PayManager.h"

namespace testing_support {

inline constexpr const char* kTestAppId = "app-7";
inline constexpr const char* kTestAppKey = "test-key-9f3a";

struct PayResult {
    PayStatus status;
    std::string payId, userData, orderId;
    bool operator==(const PayResult&) const = default;
};
inline void PrintTo(const PayResult& r, std::ostream* os) {
    *os << static_cast<int>(r.status) << " " << r.payId << " " << r.userData << " " << r.orderId;
}

struct PayWorld {
    // `payType` -1 is the free channel; `host` the order service.
    explicit PayWorld(const std::filesystem::path& data = {}, int payType = -1, const std::string& host = "")
        : dir(data.empty() ? fresh.path() : data), prefs(dir / "prefs.db"), content(eng::Folders::findContentFolder("", "")) {
        engine.setPrefs(&prefs);
        engine.setContent(&content);
        engine.setFolders({dir, content.root()});
        desktop::DesktopSdkSettings s;
        s.dataFolder = dir;
        s.loadSeconds = 0;
        s.payType = payType;
        s.appId = kTestAppId;
        s.appKey = kTestAppKey;
        sdk = desktop::installDesktopSdk(engine, s);
        if (!host.empty()) sdk->setHostUrl("p", host);
        log = &eng::LogCapture::install();
        log->clear();
        CoinPacks::inventorySet = false;
        CoreManager::inst();
        pay = PayManager::inst();
        engine.step();
    }
    // The callback of a purchase, noting what it was called with.
    PayManager::OrderPayCallbackHandler noted() {
        return [this](PayStatus s, std::string payId, std::string userData, std::string orderId) {
            results.push_back({s, payId, userData, orderId});
        };
    }
    // The SDK's coin-pack delivery, noting its calls too.
    PayManager::OrderPayCallbackHandler delivering() {
        return [this](PayStatus s, std::string payId, std::string userData, std::string orderId) {
            results.push_back({s, payId, userData, orderId});
            CoinPacks::Deliver(s, payId, userData, orderId);
        };
    }
    // Frames until `done`, waiting briefly for the network between them; false past `seconds`.
    bool runUntil(const std::function<bool()>& done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            if (auto* http = engine.findModule<eng::HttpClient>()) http->waitForActivity(2);
            engine.step();
        }
        return done();
    }
    void seconds(double s) {
        runUntil([] { return false; }, s);
    }
    int cash() const { return prefs.getInt("cashPref", 0); }
    nlohmann::ordered_json state() const {
        nlohmann::ordered_json out;
        pay->writeState(out);
        return out;
    }

    TempDir fresh;
    std::filesystem::path dir;
    eng::Engine engine{eng::EngineConfig{.seed = 1}};
    eng::Prefs prefs;
    eng::Content content;
    std::shared_ptr<desktop::DesktopSdk> sdk;
    eng::LogCapture* log = nullptr;
    PayManager* pay = nullptr;
    std::vector<PayResult> results;
};

}  // namespace testing_support

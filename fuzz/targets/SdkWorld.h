#pragma once
// A fresh engine for one input with the desktop SDK as its native side, on a fresh data folder
// that is also the folder of the SDK's assets, and the services' class-wide state reset.
#include <memory>

#include "desktop_sdk/DesktopSdk.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "fuzz/FuzzTarget.h"
#include "game/services/GameTest.h"
#include "game/services/ads/AD.h"
#include "game/services/bootstrap/GameCtrl.h"

namespace fuzz {

struct SdkWorld {
    SdkWorld() : folder(freshFolder()) {
        resetServices();
        engine.setFolders({folder, eng::Folders::findContentFolder("", "")});
        desktop::DesktopSdkSettings s;
        s.dataFolder = folder;
        s.assetsFolder = folder;
        s.loadSeconds = 0;
        sdk = desktop::installDesktopSdk(engine, s);
    }
    ~SdkWorld() { resetServices(); }
    static void resetServices() {
        AD::Reset();
        GameTest::Reset();
        GameCtrl::Reset();
    }

    std::filesystem::path folder;
    eng::Engine engine;
    std::shared_ptr<desktop::DesktopSdk> sdk;
};

}  // namespace fuzz

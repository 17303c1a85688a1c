#pragma once
// A test world with the desktop SDK installed as the native side, and helpers that run frames
// until something happened (network tests wait for the loopback server between frames).
#include <functional>
#include <memory>

#include "common/TestWorld.h"
#include "desktop_sdk/DesktopSdk.h"
#include "engine/net/HttpClient.h"
#include "engine/present/LogCapture.h"
#include "engine/sdk/SdkTransport.h"

namespace testing_support {

struct ServicesWorld : TestWorld {
    ServicesWorld() {
        desktop::DesktopSdkSettings s;
        s.dataFolder = dir.path();
        s.loadSeconds = 0;
        sdk = desktop::installDesktopSdk(engine, s);
        log = &eng::LogCapture::install();
        log->clear();
    }
    // Frames until `done` holds; false after `maxFrames`. Waits briefly for network activity
    // between frames, so a loopback server gets its turn; the frames themselves stay fixed-step.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (auto* http = engine.findModule<eng::HttpClient>()) http->waitForActivity(2);
            engine.step();
        }
        return done();
    }
    std::shared_ptr<desktop::DesktopSdk> sdk;
    eng::LogCapture* log = nullptr;
};

}  // namespace testing_support

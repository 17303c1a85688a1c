#include "game/services/GameTest.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/services/bridge/AndroidBridge.h"

bool GameTest::IsVideoIconShow() {
    if (!fetchStarted_) {
        fetchStarted_ = true;
        spdlog::info(" 获取激励视频开关000002=====>{}", OppoVideoIconShow);
        FetchVideoIconSwitch();
    }
    return OppoVideoIconShow;
}

void GameTest::FetchVideoIconSwitch() {
    GetSucc = true;
    CurRequsetTimes += 1;
    const std::string value = AndroidBridge::inst().CallFun<std::string>("getCustomSwitch", {vlogo});
    if (value == "0" || value == "1") {
        OppoVideoIconShow = value == "1";
        spdlog::info("====获取成功，===>{}", value);
        return;
    }
    if (CurRequsetTimes > RequestTimes) return;
    if (eng::Engine* e = eng::Engine::current())
        e->scheduler().addTimer(kRetrySeconds, 1, false, [] { FetchVideoIconSwitch(); });
}

void GameTest::MySetActive(eng::SceneObject* object, bool visible) {
    if (!object) {
        spdlog::error("====空空空");
        return;
    }
    if (object->activeSelf() != visible) object->setActive(visible);
}

void GameTest::Reset() {
    isEnabled = isSkipVideoAd = isSkipPlaqueAd = skipBanner = skipLoadmsg = false;
    isOppoChanel = isXiaomiChanel = MoreGame = useAdDebug = debugAdReady = debugNoAd = debugPlayAgain = false;
    OpenHutui = true;
    GetSucc = false;
    OppoVideoIconShow = true;
    vlogo = "vlogo";
    RequestTimes = 5;
    CurRequsetTimes = 0;
    fetchStarted_ = false;
}

/*
 * Runs the class-wide switches: it fetches the video-icon switch from the Android side on first
 * use, matches project ids for test mode, and wipes or resets state. The state is static, so a
 * change is seen by the whole process until Reset puts the starting values back.
 */
#include "game/services/GameTest.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/services/bridge/AndroidBridge.h"
#include "game/services/bridge/ToolManager.h"

// The bridge call returns its value directly, so even the first call can give the fetched answer.
// Until a valid answer comes, the current setting is returned.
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
    // The counter was raised before this test: with RequestTimes at 5, fetches 1 to 5 set another
    // timer and the sixth stops. Without a running engine there is no retry.
    if (CurRequsetTimes > RequestTimes) return;
    if (eng::Engine* e = eng::Engine::current()) e->scheduler().addTimer(kRetrySeconds, 1, false, [] { FetchVideoIconSwitch(); });
}

void GameTest::MySetActive(eng::SceneObject* object, bool visible) {
    if (!object) {
        spdlog::info("====空空空");
        return;
    }
    if (object->activeSelf() != visible) object->setActive(visible);
}

void GameTest::CheckTestProjectId(const std::string& projectId) {
    const bool listed = std::find(testProjectIds.begin(), testProjectIds.end(), projectId) != testProjectIds.end();
    // An unlisted id leaves the switch as it was, so a test mode turned on elsewhere survives.
    if (listed) isEnabled = true;
    spdlog::info("projectId {} test mode {}", projectId, TestMode());
}

void GameTest::ResetGameData() {
    eng::Engine* e = eng::Engine::current();
    if (!e || !eng::developerMode()) {
        spdlog::warn("ResetGameData needs the developer setting");
        return;
    }
    const auto& folder = e->folders().persistentData;
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            // The store's own files stay; the store is emptied through its connection below.
            if (e->prefs() && entry.path().filename().string().starts_with(e->prefs()->file().filename().string())) continue;
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
    if (eng::Prefs* prefs = e->prefs()) {
        prefs->deleteAll();
        prefs->save();
    }
    // Quitting comes last, after the emptied store has been saved.
    ToolManager::inst()->ApplicationExit();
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
    // Lets the next IsVideoIconShow fetch again, with the full number of retries since the counter
    // is back at 0.
    fetchStarted_ = false;
}

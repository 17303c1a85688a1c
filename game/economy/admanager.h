#pragma once
// The one entry point of the game's reward buttons: plays the rewarded video of a placement
// through the ad facade and calls the button back with true once the video has played. A video
// that fails, is closed early or is not ready calls nothing back, so nothing is granted.
// It also opens the interstitials of the level flow, which go on once the facade is done with them.
// One instance survives scene loads; a later copy destroys itself when created.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

class IngameUI;

class admanager : public eng::PersistentInstance<admanager> {
    ENG_COMPONENT(admanager)
public:
    admanager();
    static eng::Ref<admanager> Instance;

    // `onNotPlayed` hears a video that failed or was not ready, so a button waiting on it is free again.
    bool OnRewardButtonClicked(const std::string& adname, std::function<void(bool)> onComplete,
                               std::function<void()> onNotPlayed = {});
    void ShowInterstitialAds(std::string location);
    void ShowLootBoxInterstitialAds(std::string location);

    // The rewarded-video events of the international analytics service; no flow sends them yet.
    void RvClickedEvent(std::string location);
    void RvWatchedEvent(std::string location);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void awake() override;

    // How long the level flow waits for an interstitial to come on show before it goes on.
    static constexpr double kNoStartSeconds = 3;

private:
    void openLevelInterstitial(const std::string& location, void (IngameUI::*then)());
    int requests_ = 0;   // videos asked for
    int completed_ = 0;  // callbacks made with success
};

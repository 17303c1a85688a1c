#pragma once
// The settings pop-up: the sound and vibration switches (kept in the preferences store), the
// contact line from the remote configuration, the privacy and user-agreement pages and the
// publisher's other games.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng
class IngameUI;
class AudioManager;

class Settingspanel : public eng::Component {
    ENG_COMPONENT(Settingspanel)
public:
    Settingspanel();

    eng::Ref<IngameUI> UI;
    eng::Ref<AudioManager> aM;
    eng::Ref<eng::SceneObject> groupA, groupB;  // hidden when the pop-up opens
    static inline bool soundOff = false;
    bool hapticOff = false;
    eng::Ref<eng::SceneObject> soundOffButton, hapticOffButton;  // the "off" marks
    eng::Ref<eng::SceneObject> indicators;
    eng::Ref<eng::Text> contentUs;
    eng::Ref<eng::SceneObject> moreGame;

    // The HUD asks both when it starts.
    void CheckSound();
    void CheckHaptic();
    void SoundClick();
    void HapticClick();
    void ClickYSZC();
    void ClickYHYX();
    void MoreGame();
    void OpenSettingsPopUp();
    void CloseSettingsPopUp();
    // The international publisher's privacy screens; nothing comes back.
    void PrivacySettingsButtonClick();
    void TermsOfUseButtonClick();
    void PrivacyPolicyButtonClick();
    // Rating hooks the authored buttons call; they do nothing.
    void ShowRateUsPopUpAfterLevel() {}
    void ShowRateUsPopup() {}
    void RateUsButtonClick() {}

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onEnable() override;
    void start() override;

private:
    void mute(bool muted);
};

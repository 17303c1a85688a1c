/*
 * The Check methods load the saved switches into the panel, and the Click methods flip them and
 * pass the change on to the audio, the preferences and the vibration manager. The sound state is
 * static, so every instance shares it, while the vibration state belongs to each panel. The
 * remaining handlers forward to platform, payment or analytics services, or show and hide the
 * pop-up.
 */
#include "game/combat/Settingspanel.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/combat/AudioManager.h"
#include "game/combat/GameBgmManager.h"
#include "game/economy/PrefKeys.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"
#include "game/services/analytics/GlobalAnalytics.h"
#include "game/services/bridge/CoreManager.h"
#include "game/services/bridge/Platform.h"
#include "game/services/pay/PayManager.h"

Settingspanel::Settingspanel() {
    auto& ops = operations();
    ENG_OP(ops, CheckSound);
    ENG_OP(ops, CheckHaptic);
    ENG_OP(ops, SoundClick);
    ENG_OP(ops, HapticClick);
    ENG_OP(ops, ClickYSZC);
    ENG_OP(ops, ClickYHYX);
    ENG_OP(ops, MoreGame);
    ENG_OP(ops, OpenSettingsPopUp);
    ENG_OP(ops, CloseSettingsPopUp);
    ENG_OP(ops, PrivacySettingsButtonClick);
    ENG_OP(ops, TermsOfUseButtonClick);
    ENG_OP(ops, PrivacyPolicyButtonClick);
    // This operation and the next two have empty bodies; they stay registered because authored
    // buttons call them.
    ENG_OP(ops, ShowRateUsPopUpAfterLevel);
    ENG_OP(ops, ShowRateUsPopup);
    ENG_OP(ops, RateUsButtonClick);
}

void Settingspanel::start() { aM = AudioManager::instance; }

// The audio manager is looked up again when aM is empty, because CheckSound can be called before
// this panel's start has run. With no manager at all, the listener's volume is set to 0 or 1
// directly.
void Settingspanel::mute(bool muted) {
    if (AudioManager* audio = aM ? aM.get() : AudioManager::instance.get()) audio->Mute(muted);
    else eng::AudioListener::setVolume(engine(), muted ? 0.0f : 1.0f);
}

void Settingspanel::CheckSound() {
    // Without a vibration manager soundOff keeps its last value, which is still applied below.
    if (VibrationManager* v = VibrationManager::instance.get()) soundOff = v->CheckSound();
    mute(soundOff);
    if (soundOffButton) soundOffButton->setActive(soundOff);
}

void Settingspanel::CheckHaptic() {
    VibrationManager* v = VibrationManager::instance.get();
    if (!v) return;
    // The manager stores permission and the panel stores the "off" mark, hence the negation.
    hapticOff = !v->canVibrate;
    if (hapticOffButton) hapticOffButton->setActive(hapticOff);
}

// The order matters: the vibration manager's copy has to be updated before PlayOrStopMusic, which
// reads the setting through that manager. Called earlier, it would act on the previous choice. The
// stored value is 1 for sound off and 0 for on.
void Settingspanel::SoundClick() {
    soundOff = !soundOff;
    mute(soundOff);
    if (soundOffButton) soundOffButton->setActive(soundOff);
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::sound.write(*prefs, soundOff ? 1 : 0);
    // The music reads the vibration manager's copy of the setting.
    if (VibrationManager* v = VibrationManager::instance.get()) v->soundNo = soundOff ? 1 : 0;
    GameBgmManager::PlayOrStopMusic();
}

// The mark flips even without a vibration manager, but then nothing else learns of the change. No
// preference is written in this method.
void Settingspanel::HapticClick() {
    hapticOff = !hapticOff;
    if (hapticOffButton) hapticOffButton->setActive(hapticOff);
    VibrationManager* v = VibrationManager::instance.get();
    if (!v) return;
    if (hapticOff) v->StopVibration();
    else v->OnVibration();
}

// Runs each time the panel is enabled, so the contact line and the button follow the current
// configuration. With no core manager or an empty value, the label is blanked together with its
// prefix. Without a payment manager the other-games button is hidden.
void Settingspanel::onEnable() {
    const std::string email = CoreManager::inst() ? CoreManager::inst()->GetConfigValue("Email") : std::string();
    if (contentUs) contentUs->setText(email.empty() ? std::string() : "联系方式:" + email);
    if (moreGame) moreGame->setActive(PayManager::inst() && PayManager::inst()->IsMoreGameBtn());
}

void Settingspanel::ClickYSZC() {
    spdlog::info("隐私政策");
    Platform::OpenPrivacyPolicy();
}

void Settingspanel::ClickYHYX() {
    spdlog::info("用户协议");
    Platform::OpenUserAgreementByWeb();
}

void Settingspanel::MoreGame() {
    spdlog::info("更多精彩");
    if (PayManager* pay = PayManager::inst()) pay->OpenMoreGame();
}

// The menu panel is hidden while the pop-up is open, and CloseSettingsPopUp shows it again.
void Settingspanel::OpenSettingsPopUp() {
    if (groupA) groupA->setActive(false);
    if (groupB) groupB->setActive(false);
    if (UI && UI->menuPanel) UI->menuPanel->setActive(false);
    object().setActive(true);
}

void Settingspanel::CloseSettingsPopUp() {
    if (UI && UI->menuPanel) UI->menuPanel->setActive(true);
    object().setActive(false);
}

void Settingspanel::PrivacySettingsButtonClick() { GlobalAnalytics::ShowPrivacySettings(engine()); }
void Settingspanel::TermsOfUseButtonClick() { GlobalAnalytics::ShowTermsOfUse(engine()); }
void Settingspanel::PrivacyPolicyButtonClick() { GlobalAnalytics::ShowPrivacyPolicy(engine()); }

bool Settingspanel::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, soundOff);
    ENG_STATE(out, hapticOff);
    out["contentUs"] = contentUs ? contentUs->text() : "";
    return true;
}

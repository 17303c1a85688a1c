/*
 * Turns named operations into haptic patterns, all passed through one gate on canVibrate. onCreate
 * claims the shared instance, loads the haptic and sound settings, then calls CheckHaptic to store
 * the haptic state in its normal form. OnVibration and StopVibration change the stored setting and
 * the flag together, so the choice holds both now and after a restart.
 */
#include "game/run/VibrationManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Haptics.h"
#include "engine/store/Prefs.h"
#include "game/economy/PrefKeys.h"

eng::Ref<VibrationManager> VibrationManager::instance;

VibrationManager::VibrationManager() {
    auto& ops = operations();
    ops.add("VibratePeek", this, &VibrationManager::VibratePeek);
    ops.add("VibrateFail", this, &VibrationManager::VibrateFail);
    ops.add("VibrateCollect", this, &VibrationManager::VibrateCollect);
    ops.add("VibrateSuccess", this, &VibrationManager::VibrateSuccess);
    ops.add("ShopVibrate", this, &VibrationManager::ShopVibrate);
    ops.add("LootVibrate", this, &VibrationManager::LootVibrate);
    ops.add("OnVibration", this, &VibrationManager::OnVibration);
    ops.add("StopVibration", this, &VibrationManager::StopVibration);
    ops.add("CheckHaptic", this, &VibrationManager::CheckHaptic);
}

void VibrationManager::onCreate() {
    eng::claimInstance(instance, this);
    // Without a preference store the flag keeps its default, and the switches below still work for
    // the session.
    if (eng::Prefs* prefs = engine().prefs()) {
        // Only 1 means off: a damaged value keeps haptics on, and CheckHaptic writes it back clean.
        canVibrate = prefs->getInt(PrefKeys::haptic.name, 0) != 1;
        soundNo = PrefKeys::sound.read(*prefs);
    }
    // A stored 7 reads as on, and this call replaces it with 0; a stored 1 stays 1.
    CheckHaptic();
}

namespace {
void play(VibrationManager& v, eng::HapticPattern p) {
    // The setting is tested at each request, so a switch takes effect from the next one.
    if (v.canVibrate) v.engine().module<eng::Haptics>().play(p);
}
}  // namespace

// The pattern does not follow from the method name: this one plays Failure, while VibrateFail
// plays the plain Vibrate. Check this table before choosing a call.
void VibrationManager::VibratePeek() { play(*this, eng::HapticPattern::Failure); }
void VibrationManager::VibrateFail() { play(*this, eng::HapticPattern::Vibrate); }
void VibrationManager::VibrateCollect() { play(*this, eng::HapticPattern::HeavyImpact); }
void VibrationManager::VibrateSuccess() { play(*this, eng::HapticPattern::Success); }
void VibrationManager::ShopVibrate() { play(*this, eng::HapticPattern::MediumImpact); }
void VibrationManager::LootVibrate() { play(*this, eng::HapticPattern::LightImpact); }

void VibrationManager::OnVibration() {
    // The stored value is inverted: 0 means haptics on, 1 means off.
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::haptic.write(*prefs, 0);
    canVibrate = true;
}

void VibrationManager::StopVibration() {
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::haptic.write(*prefs, 1);
    canVibrate = false;
}

void VibrationManager::CheckHaptic() {
    if (canVibrate) OnVibration();
    else StopVibration();
}

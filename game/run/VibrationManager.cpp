/*
 * Maps named operations to haptic patterns, all through one play helper that does nothing while
 * canVibrate is false. onCreate loads that flag from the prefs; OnVibration and StopVibration
 * change the flag and the stored value together. The stored value runs the other way round: 0 is
 * on, 1 is off.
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
    ENG_OP(ops, VibratePeek);
    ENG_OP(ops, VibrateFail);
    ENG_OP(ops, VibrateCollect);
    ENG_OP(ops, VibrateSuccess);
    ENG_OP(ops, ShopVibrate);
    ENG_OP(ops, LootVibrate);
    ENG_OP(ops, OnVibration);
    ENG_OP(ops, StopVibration);
    ENG_OP(ops, CheckHaptic);
}

void VibrationManager::onCreate() {
    eng::claimInstance(instance, this);
    if (eng::Prefs* prefs = engine().prefs()) {
        // Only 1 means off: a damaged value keeps haptics on, and CheckHaptic writes it back clean.
        canVibrate = prefs->getInt(PrefKeys::haptic.name, 0) != 1;
        soundNo = PrefKeys::sound.read(*prefs);
    }
    // Must follow the read above, since it stores the flag back: a stored 7 loads as on and is
    // rewritten as 0.
    CheckHaptic();
}

namespace {
void play(VibrationManager& v, eng::HapticPattern p) {
    if (v.canVibrate) v.engine().module<eng::Haptics>().play(p);
}
}  // namespace

void VibrationManager::VibratePeek() { play(*this, eng::HapticPattern::Failure); }
void VibrationManager::VibrateFail() { play(*this, eng::HapticPattern::Vibrate); }
void VibrationManager::VibrateCollect() { play(*this, eng::HapticPattern::HeavyImpact); }
void VibrationManager::VibrateSuccess() { play(*this, eng::HapticPattern::Success); }
void VibrationManager::ShopVibrate() { play(*this, eng::HapticPattern::MediumImpact); }
void VibrationManager::LootVibrate() { play(*this, eng::HapticPattern::LightImpact); }

// Without a prefs store the flag still changes, but the choice lasts only as long as this
// component.
void VibrationManager::OnVibration() {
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

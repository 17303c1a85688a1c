/*
 * Declares the shared manager through which game code requests haptics; callers reach it through
 * instance, which is empty until onCreate has run, so they test it first.
 */
#pragma once
// Haptic feedback patterns, switched off by the "haptic" setting.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VibrationManager : public eng::Component {
    ENG_COMPONENT(VibrationManager)
public:
    VibrationManager();
    static eng::Ref<VibrationManager> instance;

    bool canVibrate = true;
    bool defaultOff = false;
    // Loaded in onCreate; CheckSound treats any value but 0 as true.
    int soundNo = 0;

    void VibratePeek();
    void VibrateFail();
    void VibrateCollect();
    void VibrateSuccess();
    void ShopVibrate();
    void LootVibrate();
    void OnVibration();
    void StopVibration();
    void CheckHaptic();
    bool CheckSound() const { return soundNo != 0; }

protected:
    void onCreate() override;
};

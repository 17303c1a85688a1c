#pragma once
// A medium tap for animation events and controls, through the vibration manager (so the haptics
// setting applies).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VibrationManager;

class VibrateScript : public eng::Component {
    ENG_COMPONENT(VibrateScript)
public:
    VibrateScript();

    eng::Ref<VibrationManager> vM;
    bool canVibrate = true;
    float vibrateDelay = 0.1f;

    void Vibrate();

protected:
    void start() override;
};

#pragma once
// The phone's haptics: impact taps of three strengths, the success and failure patterns and the
// plain vibration. Every request is recorded as "haptic" with {"pattern"}; a device, when one is
// plugged in, plays it.
#include <functional>

#include "engine/core/EngineModule.h"

namespace eng {

enum class HapticPattern { LightImpact, MediumImpact, HeavyImpact, Success, Failure, Vibrate };

const char* hapticName(HapticPattern pattern);  // "light", "medium", "heavy", "success", "failure", "vibrate"

class Haptics : public EngineModule {
public:
    explicit Haptics(Engine& engine) : EngineModule(engine) {}

    void play(HapticPattern pattern);
    void setDevice(std::function<void(HapticPattern)> device) { device_ = std::move(device); }

private:
    std::function<void(HapticPattern)> device_;
};

}  // namespace eng

/*
 * Records a haptic request first, then hands it to the device callback if one is set.
 */
#include "engine/render/Haptics.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

const char* hapticName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::LightImpact: return "light";
        case HapticPattern::MediumImpact: return "medium";
        case HapticPattern::HeavyImpact: return "heavy";
        case HapticPattern::Success: return "success";
        case HapticPattern::Failure: return "failure";
        case HapticPattern::Vibrate: return "vibrate";
    }
    return "vibrate";
}

void Haptics::play(HapticPattern pattern) {
    record(engine(), "haptic", "", {{"pattern", hapticName(pattern)}});
    // Calling an empty std::function throws, so without a device the request ends at the record.
    if (device_) device_(pattern);
}

}  // namespace eng

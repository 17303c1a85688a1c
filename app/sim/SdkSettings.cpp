/*
 * Sets up what the desktop SDK answers in a run. Installing reads the engine's folders, so they
 * must be set before; applying then takes the scenario's section first and the command line's
 * outcome last, and stops with an error at the first that is not accepted.
 */
#include "app/sim/SdkSettings.h"

#include "desktop_sdk/DesktopSdk.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkTransport.h"

namespace sim {

std::shared_ptr<desktop::DesktopSdk> installDesktopSdk(eng::Engine& engine) {
    desktop::DesktopSdkSettings settings;
    settings.dataFolder = engine.folders().persistentData;
    settings.assetsFolder = engine.folders().streamingAssets;
    return desktop::installDesktopSdk(engine, settings);
}

bool applySdkSettings(desktop::DesktopSdk& sdk, const eng::Json& section, const std::string& adsOption, std::string& error) {
    // An empty section skips configure(), so the SDK keeps the settings it has.
    if (!section.empty() && !sdk.configure(section, error)) {
        error = "sdk: " + error;
        return false;
    }
    if (!adsOption.empty()) {
        desktop::AdOutcome outcome;
        if (!desktop::parseOutcome(adsOption, outcome)) {
            error = "--ads: \"" + adsOption + "\" is not success, failure or notReady";
            return false;
        }
        sdk.setEveryAdOutcome(outcome);  // over the scenario's own entries too
    }
    return true;
}

}  // namespace sim

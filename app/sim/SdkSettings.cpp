#include "app/sim/SdkSettings.h"

namespace sim {

bool applySdkSettings(eng::Engine&, const eng::Json& sdk, std::string& error) {
    if (!sdk.empty()) {
        error = "sdk: the desktop SDK is not part of this build yet";
        return false;
    }
    return true;
}

}  // namespace sim

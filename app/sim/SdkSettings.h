#pragma once
// The scenario's `sdk` section: what the desktop SDK answers in this run.
#include <memory>
#include <string>

#include "engine/content/Content.h"

namespace eng {
class Engine;
}
namespace desktop {
class DesktopSdk;
}

namespace sim {

// Installs the desktop SDK as the run's native side; its data (analytics log, guest account) goes
// to the data folder.
std::shared_ptr<desktop::DesktopSdk> installDesktopSdk(eng::Engine& engine);
// The scenario's section, then a command-line outcome for every placement ("" for none).
bool applySdkSettings(desktop::DesktopSdk& sdk, const eng::Json& section, const std::string& adsOption, std::string& error);

}  // namespace sim

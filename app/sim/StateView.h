#pragma once
// What a run did, as one JSON object: frame, time, scene, prefs, files, log and each component's
// state view keyed by its class name (further instances as Class#2, Class#3...).
#include <filesystem>

#include "engine/content/Content.h"

namespace eng {
class Engine;
}

namespace sim {

eng::Json stateViews(eng::Engine& engine);
eng::Json prefsView(eng::Engine& engine);
eng::Json filesView(const std::filesystem::path& dataFolder);
eng::Json finalState(eng::Engine& engine, const std::filesystem::path& dataFolder);

}  // namespace sim

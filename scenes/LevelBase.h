#pragma once
// What every level scene sets up before its own parts (the run level and the boss stage alike):
// the persistent managers, the "Managers" root with the level manager and the vibration manager,
// one sky material per background, the two impulse sources for camera shake and the sun. A level's
// builder then adds its own parts and ends with its wiring check (scenes/Wiring.h).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
class gamemanager;

namespace scenes {

struct LevelSky {
    std::string name;
    eng::Color sky, fog, fogEnd;
    std::optional<eng::Color> endSky;  // over the end zone's ground, where the level has one
};

struct LevelBase {
    eng::SceneObject* managers = nullptr;
    gamemanager* gM = nullptr;
    eng::SceneObject* light = nullptr;  // also the level manager's DirectionLight
};

LevelBase buildLevelBase(eng::Engine& e, const std::vector<LevelSky>& skies);

class Wiring;
// What every level's manager, HUD and plane require, for the level's wiring check.
void requireLevelBase(Wiring& w);

}  // namespace scenes

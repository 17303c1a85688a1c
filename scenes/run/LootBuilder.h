#pragma once
// The loot-box screen of a level scene: the crate, its tap hint, seven card slots for the reveal,
// what the box gave, and the continue, armory and triple buttons.
//
//     scenes::buildLootScreen(engine, hudCanvas, armoryUI);
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class ArmoryUI;

namespace scenes {

void buildLootScreen(eng::Engine& e, eng::SceneObject* hudCanvas, ArmoryUI* armorUI);

}  // namespace scenes

#pragma once
// The HUD's settings: a button on the main menu that opens the settings pop-up, and the pop-up
// with its sound and vibration switches ("off" marks), contact line, privacy and user-agreement
// links and the other-games button.
//
//     Settingspanel* sP = scenes::buildSettings(engine, hudCanvas, UI);
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class IngameUI;
class Settingspanel;

namespace scenes {

Settingspanel* buildSettings(eng::Engine& e, eng::SceneObject* hudCanvas, IngameUI* UI);

}  // namespace scenes

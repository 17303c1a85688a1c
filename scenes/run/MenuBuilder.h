#pragma once
// The level menu's tap to play: a full-screen control that starts the run wherever the finger
// lands, with a pulsing "点击开始" prompt low on the screen so the player sees what to do.
//
//     scenes::buildStartButton(engine, menuPanel, UI);
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class IngameUI;

namespace scenes {

eng::SceneObject* buildStartButton(eng::Engine& e, eng::SceneObject* menuPanel, IngameUI* UI);

}  // namespace scenes

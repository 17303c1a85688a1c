#pragma once
// The boss stage's own HUD pieces: the soldiers' count with its stars, the crosshair and the plane's
// health bar, driven by a BossFightHud on the canvas.
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class BossFightHud;

namespace scenes {

BossFightHud* buildBossFightHud(eng::Engine& e, eng::SceneObject* canvas);

}  // namespace scenes

#pragma once
// The coin packs' button on the main menu and the panel it opens.
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace scenes {

void buildCoinShop(eng::Engine& e, eng::SceneObject* canvas, eng::SceneObject* menu);

}  // namespace scenes

#pragma once
// The plain pieces the level builders share: an object drawn with a model, a full-screen HUD panel,
// a HUD text label and a HUD bar.
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class SceneObject;
class Slider;
class Text;
}  // namespace eng

namespace scenes {

eng::SceneObject* modelled(eng::Engine& e, const std::string& name, eng::SceneObject* parent, const std::string& model);
eng::SceneObject* hudPanel(eng::Engine& e, eng::SceneObject* parent, const char* name, bool active);
eng::Text* hudLabel(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at, std::string text = {});
// A bar on its backing, its fill stretched to the value.
eng::Slider* hudSlider(eng::Engine& e, const std::string& name, eng::SceneObject* parent, eng::Vec2 at, eng::Vec2 size);

}  // namespace scenes

#pragma once
// The plain pieces the level builders share: an object drawn with a model, a full-screen HUD panel
// and a HUD text label.
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class SceneObject;
class Text;
}  // namespace eng

namespace scenes {

eng::SceneObject* modelled(eng::Engine& e, const std::string& name, eng::SceneObject* parent, const std::string& model);
eng::SceneObject* hudPanel(eng::Engine& e, eng::SceneObject* parent, const char* name, bool active);
eng::Text* hudLabel(eng::Engine& e, eng::SceneObject* parent, const char* name, eng::Vec2 at, std::string text = {});

}  // namespace scenes

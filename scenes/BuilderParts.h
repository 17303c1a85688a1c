#pragma once
// The plain pieces the level builders share: an object drawn with a model, a full-screen HUD panel,
// a HUD text label, a HUD bar, and the parts of a dialog a player can read: a shaded panel with a
// card and its title, and buttons that carry their word.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Operations.h"

namespace eng {
class Component;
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
// Shades a full-screen panel (what is behind it stays dimly in sight) and puts a card with a title
// on it; returns the card, whose children are placed from its centre.
eng::SceneObject* dialogCard(eng::Engine& e, eng::SceneObject* panel, eng::Vec2 at, eng::Vec2 size, std::string title);
// An amount the player is paid, after the picture of its currency (a child "coinIcon" or
// "brickIcon"): the text starts where the picture ends.
eng::Text* amountText(eng::Engine& e, eng::SceneObject* parent, const std::string& name, eng::Vec2 at, bool isBrick,
                      float fontSize = 0);
// A UI object of that size, placed from its parent's centre.
eng::SceneObject* uiWidget(eng::Engine& e, eng::SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size);
// A button there that calls `operation` of `target` (with `arg`) when pressed; it draws nothing yet.
eng::SceneObject* opButton(eng::Engine& e, eng::SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                           eng::Component* target, const char* operation, eng::OpArg arg = {});
// Gives a button its picture and its word, the word over the whole of it.
eng::SceneObject* labelButton(eng::SceneObject* button, const char* sprite, std::string word, float fontSize = 52);

}  // namespace scenes

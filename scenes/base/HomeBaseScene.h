#pragma once
// The home base (build index 3): the bases of the sequence from content/base/bases.json, each with
// its environment, building row, ground segments and sub-base model; the shields, the ground points
// bombs fall on when nothing stands, the attacker and bomb templates, and the screen around it
// (the base's name and level, the total progress, the browse arrows and the way back to the levels).
namespace eng {
class Content;
class Engine;
}  // namespace eng

namespace scenes {

inline constexpr const char* kBasesFile = "base/bases.json";

void registerHomeBase(eng::Engine& engine);
// Refuses bases, shields, templates or tuning the builder would index unchecked.
void checkHomeBaseContent(eng::Content& content);

}  // namespace scenes

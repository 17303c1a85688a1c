#pragma once
// The missile-run level (build index 1): the run manager and its cameras, the swarm on its plane,
// the track's layout, the HUD with its panels, the managers the run talks to, and the armory push.
namespace eng {
class Engine;
class Content;
}  // namespace eng

namespace scenes {

constexpr const char* kRunSceneFile = "run/scene.json";

void registerRunLevel(eng::Engine& engine);
// Checks the scene's own content and what it reads from the other files.
void checkRunLevelContent(eng::Content& content);

}  // namespace scenes

#pragma once
// The boss stage (build index 2): the level manager, HUD and plane of a run level with the turret
// on the plane; the background, soldiers, barrels and buildings of this level's boss scrolling at
// the plane; the bosses on their platform ahead, each with its thrown objects; and the boss HUD
// (the fight offer, the boss health bars, kills, combos and damage pop-ups). Built from
// content/boss/stage.json.
namespace eng {
class Content;
class Engine;
}  // namespace eng

namespace scenes {

constexpr const char* kBossStageFile = "boss/stage.json";

void registerBossStage(eng::Engine& engine);
// Throws eng::ContentError naming the file and JSON path.
void checkBossStageContent(eng::Content& content);

}  // namespace scenes

#pragma once
// The armory screen of a level's main menu: the menu's armory button with its two dots, the
// equipped-items strip and the loot-box bar; the armory (a tab a category, a card an item, a close
// button); the item panel; the pop-up that announces an unlocked item.
//
//     scenes::buildArmoryScreen(engine, hudCanvas, UI, loadout, gM);
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class IngameUI;
class gamemanager;
struct ArmoryLoadout;

namespace scenes {

void buildArmoryScreen(eng::Engine& e, eng::SceneObject* hudCanvas, IngameUI* UI, const ArmoryLoadout& loadout, gamemanager* gM);

}  // namespace scenes

#pragma once
// The run level's result and HUD panels beside the ones the scene builds itself: the win panel's
// stars, crate bar, unlock bar and pop effect; the failure panels' skip, replay and revive controls and the
// revive countdown; the swipe hint, the trial offer, the plane upgrade panel, the double-gun
// timer; and the loot-box screen. Every object is named after the field that reaches it.
//
//     scenes::buildResultPanels(engine, hudCanvas, UI, armoryUI);
namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class IngameUI;
class ArmoryUI;

namespace scenes {

void buildResultPanels(eng::Engine& e, eng::SceneObject* hudCanvas, IngameUI* UI, ArmoryUI* armorUI);

}  // namespace scenes

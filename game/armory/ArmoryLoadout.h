#pragma once
// The armory of a level scene: the save and the screen that pushes the equipped items into the
// plane, the swarm and the forward gun at scene start (any of them may be missing).
#include "game/armory/ArmoryAssets.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

class ArmoryDataSaver;
class ArmoryUI;
class planeCntrlr;
class newrocketContrlr;
class planegunmanager;

struct ArmoryLoadout {
    ArmoryDataSaver* saver = nullptr;
    ArmoryUI* ui = nullptr;
};

ArmoryLoadout addArmoryLoadout(eng::Engine& engine, eng::SceneObject* parent, const ArmoryAssets& assets, planeCntrlr* plane,
                               newrocketContrlr* swarm, planegunmanager* gun);

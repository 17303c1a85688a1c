#pragma once
// The armory screen. So far it takes the equipped items from the save and pushes their abilities
// into the plane, the swarm and the forward gun at scene start; the push operations are called
// again whenever an item is equipped or upgraded.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/armory/ArmoryDataStorage.h"

class ArmoryDataSaver;
namespace eng {
class Slider;
class Text;
}
class newrocketContrlr;
class planeCntrlr;
class planegunmanager;

class ArmoryUI : public eng::Component {
    ENG_COMPONENT(ArmoryUI)
public:
    ArmoryUI();

    int currentRocketNo = 0;
    int unlockedRockets = 0;
    int currentPlaneNo = 0;
    int unlockedPlanes = 0;
    int currentGunNo = 0;
    int unlockedGuns = 0;

    eng::Ref<planeCntrlr> Pc;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<planegunmanager> planeGunM;
    eng::Ref<ArmoryDataSaver> armorySave;
    std::shared_ptr<const ArmoryDataStorage> armoryData;  // the save's catalogue when not set

    // The win panel's loot-box bar: set from the crate before the level's stars are added, then
    // filled up to them. The menu panels the result and upgrade screens hide and show again.
    eng::Ref<eng::Slider> winLootSlider;
    eng::Ref<eng::Text> winLootText;
    eng::Ref<eng::SceneObject> menuPanel, menuItemPanel, cashPanel;
    int currentLootWinValue = 0;
    int NextLootWinValue = 0;
    void SetWinLootBoxSlider(int addVal, bool rewardDone);
    void LoadWinlootFiller();

    void GetPlaneAbilities();
    void GetGunAbilities();
    void GetRocketAbilities();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    // Scene start rather than creation: the save has read its files by then, and the swarm,
    // plane and gun all exist.
    void start() override;

private:
    const ArmoryDataStorage* catalogue() const;
};

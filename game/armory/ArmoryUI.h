#pragma once
// The armory screen of a level's main menu: a card per item of each category, the item panel, the
// equip and level-up buttons and the menu's two dots (a new item, an affordable upgrade). At scene
// start it takes the equipped items from the save and pushes their abilities into the plane, the
// swarm and the forward gun; the pushes run again whenever an item is equipped or upgraded.
//
// A level-up is paid and stored in one step, at the press (coins) or in the video's played
// callback; the coin flight and the count-down after it only show it. While one runs, or while a
// video is pending, every level-up button does nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/armory/ArmoryDataStorage.h"

class ArmoryDataSaver;
class ArmoryItem;
class ArmoryItemPanel;
class IngameUI;
class LootManager;
class gamemanager;
namespace eng {
class Image;
class ParticleSystem;
class Slider;
class Text;
}  // namespace eng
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
    eng::Ref<LootManager> lootM;                          // the loot box's pool of unlocked items, filled at start
    std::shared_ptr<const ArmoryDataStorage> armoryData;  // the save's catalogue when not set

    // The win panel's loot-box bar: set from the crate before the level's stars are added, then
    // filled up to them. The menu panels the result and upgrade screens hide and show again.
    eng::Ref<eng::Slider> winLootSlider;
    eng::Ref<eng::Text> winLootText;
    // The crate at the bar's end: full, it takes this picture and pulses until the panel goes.
    std::string completeLootSprite = "crate_full";
    eng::Ref<eng::Image> winlootBoxImg;
    eng::Ref<eng::SceneObject> winChestObj;
    eng::Ref<eng::SceneObject> menuPanel, menuItemPanel, cashPanel;
    eng::Ref<eng::SceneObject> armoryPanel, armoryInfoPanel, skinPanel;
    eng::Ref<eng::SceneObject> armoryButton, skinButton, rewardButton;
    eng::Ref<eng::SceneObject> newItemIndicator, upgradeIndicator;
    eng::Ref<eng::Slider> lootBoxSlider;
    eng::Ref<eng::Text> lootBoxText;
    eng::Ref<eng::Text> rocketUnlockedtext, planeUnlockedtext, gunUnlockedtext;
    std::vector<eng::Ref<ArmoryItem>> rocketItems, planeItems, gunItems;
    // One grid page per category, the one shown picked by its tab.
    std::array<eng::Ref<eng::SceneObject>, 3> categoryPages;
    eng::Ref<ArmoryItemPanel> armoryItem;
    eng::Ref<ArmoryItem> CurrentArmoryItem;
    struct MenuItem {
        eng::Ref<eng::Image> itemImg;
        eng::Ref<eng::Text> itemtext;
    };
    std::array<MenuItem, 3> menuItems;  // the equipped missile, plane and gun
    eng::Ref<IngameUI> UI;
    eng::Ref<gamemanager> gM;
    // The coins flying to the price; their finish event is ReduceCash.
    eng::Ref<eng::ParticleSystem> MoneyFillParticle;
    bool isInfoPanelOpen = false;
    bool isHangarOpen = false;
    bool canVibrate = false;
    bool isAnimating = false;     // a level-up started from the panel is showing
    bool isVideoPending = false;  // a level-up video was asked for and has not answered
    int shownCategory = 0;

    void OpenArmory(bool CallEvent);
    void LoadOutButton();
    void CloseArmory();
    void OpenSkins(bool isMenu);
    void CloseSkins(bool isMenu);
    void StartGame();
    void CloseArmoryItemPanel();
    void EquipItem();
    void UpgradeCurrentArmoryItem();
    void ReduceCash();
    void CheckShopItems();
    void CheckCloseIndi();
    void ShowCategory(int category);
    std::string GetBombItemEvent() const;
    std::string GetPlaneItemEvent() const;
    std::string GetGunItemEvent() const;

    // What the screen's level-ups read and pay with: the HUD's coins, else the store's.
    int playerCash() const;
    // True while a level-up shows or waits for its video: a press then starts nothing.
    bool upgradeBusy() const;
    // Pays and stores a card's level-up with coins: funds re-checked, then the coins, the level
    // and the cards in one store transaction. False (nothing charged) when the coins fall short.
    bool payUpgrade(ArmoryItem& item);
    // Asks for the level-up video; the level rises in its played callback.
    void videoUpgrade(ArmoryItem& item, bool fromPanel);
    // Shows a stored level-up: the coins fly, the price counts down, the card punches.
    void startUpgradeAnimation(ArmoryItem& item, bool fromPanel);
    std::vector<ArmoryItem*> cards(int category) const;
    std::vector<ArmoryItem*> allCards() const;
    void recheckCards();
    void refreshMenuItems();
    void refreshHeaders();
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
    void finishUpgradeAnimation(eng::Ref<ArmoryItem> item, bool fromPanel);
    // The level-up animation's end: the screen is free again.
    eng::Ref<ArmoryItem> animatingItem_;
};

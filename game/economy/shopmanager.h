#pragma once
// The skin shop of a level scene: the shop panel with its two tabs of skin cards (common, epic),
// the skin textures the plane wears, the reward pools the daily rewards and the unlock bar draw
// from, the daily-reward panel's entry, the double-gun offer and the coin bursts of the reward
// flows (coins flying from a point of the screen into the coin counter, bricks into the brick
// counter, carrying an amount already credited).
//
// Order: created, it claims the single instance and reads the equipped plane and skin from the
// armory save; at start every card sets itself up (owned look or a place in the pools), so the
// daily slots, which start after it, draw from full pools.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace eng

class ArmoryDataSaver;
class ArmoryUI;
class DailyReward;
class ParticleControlScript;
class RewardShower;
class planeCntrlr;
class shopItems;
class shopObj;

class shopmanager : public eng::Component {
    ENG_COMPONENT(shopmanager)
public:
    shopmanager();
    static eng::Ref<shopmanager> Instance;

    // Plane to show when the shop opens from a level (1-based; set by IngameUI.GotoShop before
    // the scene that opens it loads, so it outlives the scene).
    static inline int openUnlockNo = 0;
    // The daily panel has opened by itself since the application started.
    static inline bool isDailyOpen = false;
    // The main level index at which the daily panel opens by itself.
    static constexpr int kDailyOpenLevel = 3;
    // Coins paid for skins since the application started (the balance report's figure).
    static inline int64_t skinCoinsSpent = 0;
    // The epic skin that flies without the normal propeller.
    static constexpr int kBladelessEpicSkin = 4;

    int dayNoPref = 0;
    int skinShopindiPref = -1;
    eng::Ref<planeCntrlr> pC;
    eng::Ref<ArmoryDataSaver> armoryData;
    eng::Ref<ArmoryUI> armoryUI;
    std::vector<std::string> jetCommonMat, jetEpicMat;  // plane textures by skin index
    std::vector<eng::Color> commonColors, epicColors;   // what each texture tints the plane
    eng::Ref<eng::SceneObject> epicExtraObj;            // child s = skin s, its child p = plane p
    eng::Ref<eng::SceneObject> normalBlade;
    eng::Ref<eng::SceneObject> unlockObj;  // the unlock progress shown over the level
    eng::Ref<eng::SceneObject> shopPanel;
    std::vector<eng::Ref<eng::SceneObject>> containerObj;  // 0 common, 1 epic; children are the cards
    eng::Ref<eng::Image> containerImg;
    std::vector<eng::Color> containerColor;
    std::vector<eng::Ref<eng::Text>> HeaderText;
    std::vector<eng::Color> TextColor{{1, 0.85f, 0.25f, 1}, {0.75f, 0.78f, 0.86f, 1}};
    std::vector<eng::Ref<eng::Image>> HeaderImgs;
    std::vector<std::string> HeaderSprite{"tab_common", "tab_epic"};
    std::string UnClickedSprite = "button_plain";
    std::vector<eng::Ref<eng::Animator>> headerAnim;
    int shopClickNo = 0;
    eng::Ref<shopObj> sO;
    eng::Ref<shopItems> currentSkinSelectedObj;
    eng::Ref<eng::SceneObject> dailyRewardPanel, dailyRewardSkinUnlockPanel, dailyButton, shopButton;
    eng::Ref<DailyReward> dR;
    int dailyRewardNo = 0;
    std::vector<eng::Ref<shopItems>> epicSkinsShopDaily, epicSkinsShopReward, commonSkinsShopReward;
    eng::Ref<eng::SceneObject> doubleGunActivePanel, doubleGunButton;
    eng::Ref<eng::SceneObject> SkinIndi;
    eng::Ref<eng::SceneObject> buyIndi;  // the shop button's dot: a skin the coins can buy now
    eng::Ref<eng::Animator> menuNoAds;
    eng::Ref<RewardShower> rS;
    eng::Ref<eng::SceneObject> menuPanel;  // hidden while the shop or the daily panel is open
    int selectedPlaneNo = 0;
    bool isEpicSkins = false;
    int SKinSelectedNo = 0;
    bool isPlayerBase = false;
    bool isArmoryopen = false;
    bool isShopOpen = false;

    void OpenShop(bool isArmory);
    void OpenUnlockShop();
    void CloseShop();
    void ShopClick(int shopNo);
    void UpdateShopPrice();
    // Whether a skin can be bought with the coins held, and the shop button's dot says so.
    bool canBuySkin() const;

    // Reads the equipped plane and skin from the armory save.
    void LoadSelection();
    // The equipped skin's texture; shows only its epic extra part.
    std::string SetJetSkin();
    std::string ShopObjSetJetSkin(int SelectedNo, int skinNo, eng::SceneObject* planeObj, int jetNo,
                                  eng::SceneObject* normalBldObj);
    void SetEpicExtras(eng::SceneObject* planeObj, int jetNo, eng::SceneObject* normalBldObj, int SKinNo);
    void TurnOffExtras(eng::SceneObject* planeObj);
    // The tint a skin texture gives the plane (white for an unknown one).
    eng::Color skinColor(const std::string& texture) const;
    void UnlockJetSkin(bool isEpic, int SelectNo);
    void UnlockJet(int planeNo);

    shopItems* AssignDailySkin();
    shopItems* SetEpicSkinReward(int CNo);
    shopItems* SetCommonSkinReward(int CNo);
    void RemoveFromPools(const shopItems& card);
    std::vector<shopItems*> cards(int family) const;

    void DayComplete();
    void openDailyReward();
    void closeDailyReward();
    void OpenDailyUnlockPanel(int val);
    void CloseDailyUnlockPanel();
    void GrantDailyReward();
    void GrantDoubleGunReward();
    void NoAdsMenu();
    void RvBaseSkinReward(bool isRv);
    void SetIndiPref(int no);
    void TurnOffIndicator();

    eng::Ref<ParticleControlScript> shopPS, EndPS;
    eng::Ref<eng::RectTransform> cashPos;
    eng::Ref<eng::RectTransform> brickPos;  // the brick counter; bricks fly to the coins without it

    void PlayCashPart(eng::Vec2 Pos, float val, bool isDaily);
    void PlayBrickPart(eng::Vec2 Pos, float val);
    void PlayEndPart(eng::Vec2 Pos);
    // How many coins the next burst shows (the reward flows set it before bursting).
    void SetBurstCoins(int coins);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    int levelNo() const;
    void showHud(bool on);
    bool skinInRange(bool isEpic, int skin) const;
    bool baseSkinVideoPending_ = false;
    eng::Rng rewardRng_;
    bool hudWasShown_ = false, commonWasShown_ = false;
};

#pragma once
// One skin card of the shop: locked (its level still ahead), buyable with coins or, when the coins
// fall short, with a rewarded video, or owned. Owning a skin equips it; pressing an owned card
// equips it again. The unowned cards are the shop's reward pools (daily rewards, the unlock bar).
//
// A purchase acts on its first press: coins are read again at the press and, with the skin file,
// written in one store transaction; a video purchase is granted only in the video's played
// callback, and no other press acts while it waits.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class ArmoryUI;
class IngameUI;
class RvImpressCaller;
class shopObj;
class shopmanager;

class shopItems : public eng::Component {
    ENG_COMPONENT(shopItems)
public:
    shopItems();

    // Prices at or above this show in the smaller font.
    static constexpr int kLongPrice = 99999;
    static constexpr float kLongPriceFontSize = 45;

    int UnlocklevelNo = 1;  // authored, 1-based
    int Money = 0;          // authored
    bool isEpic = false;
    int sI = 0;          // index within the family
    int selectedNo = 0;  // the family as the showcase numbers it (0 common, 1 epic)
    bool isUnlocked = false;
    bool isRv = false;
    bool isVideoPending = false;
    std::string skinName;  // what the name text shows
    std::string rvLoction;

    eng::Ref<eng::Text> reachLevelText, ItemNameText, ItemPriceText;
    eng::Ref<eng::Image> BorderImg, itemImg, SlecetedImg, cashButton;
    eng::Ref<eng::SceneObject> lockObj, CashButton, RvButton, rvGeted, UnLockedItemObj, LockedItemObj, Indicator;
    std::vector<eng::Ref<eng::SceneObject>> SelectedObj;  // 0 always, 1 only on an owned card
    std::string OwnedSprite = "card_selected", UnlockedSprite = "card_unlocked";
    eng::Color ownedTextColor{0.45f, 0.95f, 0.5f, 1}, UnlockedColor{1, 1, 1, 1}, lockedColor{0.7f, 0.72f, 0.8f, 1};

    eng::Ref<shopmanager> sM;
    eng::Ref<IngameUI> UI;
    eng::Ref<ArmoryUI> armoryUI;
    eng::Ref<shopObj> sO;
    eng::Ref<RvImpressCaller> rVI;

    // Owned look, or a place in the reward pools; then the price state.
    void SetShop();
    void SetPriceValue(bool isStart);
    void StarTFunction();
    void OnButtonPress();
    void OnBtnPress(bool showPlaque);
    void BuyItem();
    void RewardSkin(bool isSucess);
    void Unlock();
    // Shows this skin, locked, on the showcase with plane `planeNo` (the unlock bar's offer).
    void SetReward(int planeNo);
    void Selected();
    void DeSelected();
    void ActiveItem();
    void SetItem();

    // The card can be bought at this level (0-based main level index).
    bool buyableAt(int levelNo) const { return levelNo + 1 >= UnlocklevelNo; }
    bool isLocked() const;

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    int levelNo() const;
    int cash() const;
    void showBuyable();
    void showLocked();
};

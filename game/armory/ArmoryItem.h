#pragma once
// One card of the armory grid: an item of a category with its level, its cards towards the next
// level and the button that shows what a level-up takes (more cards, coins, or a video when the
// coins fall short). A tap opens the item panel; the level-up itself is paid and saved at once, the
// animation after it only shows what was stored.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class ArmoryDataSaver;
struct ArmoryDataStorage;
class ArmoryUI;
class IngameUI;

class ArmoryItem : public eng::Component {
    ENG_COMPONENT(ArmoryItem)
public:
    enum ItemList { Bomb = 0, Plane = 1, Gun = 2 };
    static constexpr int kCategoryCount = 3;

    // The category's enumeration name, as analytics texts use it; empty for any other number.
    static const char* categoryName(int category) {
        switch (category) {
            case Bomb: return "Bomb";
            case Plane: return "Plane";
            case Gun: return "Gun";
            default: return "";
        }
    }

    ArmoryItem();

    ItemList Variation = Bomb;
    int itemIndex = 0;
    int categoryNo = 0;
    bool isItemActive = false;  // unlocked
    std::string categoryName_;  // "Bomb", "Plane" or "Gun" once enabled
    eng::Ref<eng::Text> ItemName;
    eng::Ref<eng::Image> ItemImg, itemBorderImg;
    std::vector<eng::Ref<eng::SceneObject>> lockObj;
    eng::Ref<eng::Text> lockText;  // the base level the item needs
    int currentLevel = 0;
    eng::Ref<eng::SceneObject> LevelNoObj;
    eng::Ref<eng::Text> levelNoText;
    std::string unlockedSprite = "card_unlocked";
    std::string selectedSprite = "card_selected";
    bool canUpgrade = false;  // enough cards
    int currentPrice = 0;
    eng::Ref<eng::SceneObject> cashButton;
    eng::Ref<eng::Text> cashText;
    bool isRv = false;  // the coins fall short: the level-up takes a video
    eng::Ref<eng::SceneObject> RvObj;
    int currentCard = 0;
    int totalCard = 0;
    eng::Ref<eng::Image> cardFiller;
    eng::Ref<eng::SceneObject> cardsButton;
    eng::Ref<eng::Text> cardText;
    bool isSelectd = false;  // equipped
    eng::Ref<eng::SceneObject> SelectedObj;
    std::vector<float> abilities;          // the values now, one per ability row
    std::vector<float> UpgradedAbilities;  // the values a level on
    bool isAnimating = false;
    eng::Ref<eng::SceneObject> itemContainer;
    eng::Ref<eng::Image> borderFill;
    eng::Ref<ArmoryUI> armoryUI;
    eng::Ref<ArmoryDataSaver> armorySave;

    // The card's values from the save: level, cards, price and the next level's preview.
    void LoadValues();
    void EnableItem();
    void CheckCardVal();
    void SelectItem(bool save);
    void DeselectItem();
    void SetUpgradedAbilities();

    void OpenArmoryIventory();
    void ItemOpenedEvent();
    void UpgardeLevel();
    // The level-up's store writes: the level (category file), the cards (card file), the texts.
    void UpgradeItem();
    // The cards a loot box leaves the item with, `granted` of them new: the card file and the report.
    void SaveCardsData(int total, int granted);

    const std::string& title() const;
    const std::string& picture() const;
    int unlockNo() const;

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    const ArmoryDataStorage* catalogue() const;
};

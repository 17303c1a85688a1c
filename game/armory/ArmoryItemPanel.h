#pragma once
// The item panel: an item's picture, title, description, level and ability rows (the value now
// beside the value a level on), with its equip and level-up buttons; a locked item shows the base
// level it needs instead of the buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class ArmoryItem;
struct ArmoryDataStorage;

class ArmoryItemPanel : public eng::Component {
    ENG_COMPONENT(ArmoryItemPanel)
public:
    struct AbilityRow {
        std::string Name;
        eng::Ref<eng::SceneObject> AbilityObj;
        eng::Ref<eng::Image> AbilityImg;
        eng::Ref<eng::Text> TitleText, currentLeveltext, NextLeveltext;
    };

    eng::Ref<eng::SceneObject> skinButton, lockObj;
    eng::Ref<eng::Image> itemBorder, itemImg;
    eng::Ref<eng::Text> TitleText, descriptionText, LevelText;
    int AddedAbility = 0;
    std::vector<AbilityRow> abilities;
    eng::Ref<eng::SceneObject> Equipped, EquipButton;
    eng::Ref<eng::Text> BaseLockedObjText;
    eng::Ref<eng::Image> CardFiller;
    eng::Ref<eng::SceneObject> CardsButton;
    eng::Ref<eng::Text> ProgressCardsText;
    eng::Ref<eng::SceneObject> cashButton, LevelUpButton;
    eng::Ref<eng::Text> LevelUpCardsText, costText;
    bool isRV = false;
    eng::Ref<eng::SceneObject> rvObj;
    eng::Ref<eng::Image> levelUpFiller;

    // Fills the panel for a card: texts, ability rows, then the buttons its state allows.
    void Fill(const ArmoryItem& item, const ArmoryDataStorage& catalogue);
    // The equip area and the level-up or progress button, after a change of the card.
    void RefreshButtons(const ArmoryItem& item);

    bool writeState(nlohmann::ordered_json& out) const override;
};

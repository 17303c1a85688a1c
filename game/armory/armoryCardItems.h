#pragma once
// A card of the loot-box reveal. SetCards shows the item's cards before the box, adds what the box
// grants and returns the new total (the caller stores it); the rest only shows it: the card rises
// out of the crate, flies to its place, pops its count and its "+n", counts the cards in over
// about 1.5 s and fills its bar. A card that adds nothing skips the counting.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng
class ArmoryItem;
class LootManager;

class armoryCardItems : public eng::Component {
    ENG_COMPONENT(armoryCardItems)
public:
    float delay = 2;  // authored, never read
    eng::Ref<eng::Image> itemImg;
    eng::Ref<eng::Text> itemTitle;
    eng::Ref<ArmoryItem> item;
    std::string CompleteCardSprite = "bar_fill";
    eng::Ref<eng::Image> CardFiller;
    eng::Ref<eng::Text> AddCountText;   // "+n"
    eng::Ref<eng::Text> cardCountText;  // current/needed
    float currentCount = 0;
    float dummyCurrentCount = 0;
    float AddCount = 0;
    int dummyCount = 0;
    float maxCardCount = 0;
    bool StartAddingValues = false;
    float interval = 0;
    float timer = 0;
    eng::Ref<eng::SceneObject> levelObj, ButtonObj;
    eng::Ref<eng::RectTransform> currentPos;
    eng::Vec2 movePos{0, 0};
    eng::Vec2 startPos{0, 0};  // where the card leaves the crate
    eng::Ref<LootManager> lootM;

    // Fills the card from its item: the name, the picture, the cards now and the cards needed.
    void ShowItem(ArmoryItem& shown, float current, float added);
    float SetCards();

    // The count as the card shows it now, and whether its reveal has ended.
    int shownCount() const { return static_cast<int>(dummyCurrentCount); }
    bool revealed() const { return revealed_; }
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;

private:
    void flightEnded();
    std::string countText(float current) const;
    bool revealed_ = false;
    int reveal_ = 0;  // counts reveals, so a tween of an earlier one ends nothing
};

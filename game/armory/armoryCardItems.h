#pragma once
// A card of the loot-box reveal: the item's picture and name, the cards the box adds and the item's
// progress towards its next level. The reveal itself comes with the loot boxes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class armoryCardItems : public eng::Component {
    ENG_COMPONENT(armoryCardItems)
public:
    eng::Ref<eng::Image> itemImg, cardFiller;
    eng::Ref<eng::Text> itemName, addedCardsText, cardsText;

    // Shows an item's name and picture, the cards added and the cards now against the next need.
    void SetCard(const std::string& name, const std::string& picture, int added, int current, int total);
};

#include "game/armory/armoryCardItems.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void armoryCardItems::SetCard(const std::string& name, const std::string& picture, int added, int current, int total) {
    if (itemName) itemName->setText(name);
    if (itemImg) itemImg->setSprite(picture);
    if (addedCardsText) addedCardsText->setText("+" + std::to_string(added));
    if (cardsText) cardsText->setText(std::to_string(current) + "/" + std::to_string(total));
    if (cardFiller) cardFiller->setFillAmount(total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 1.0f);
}

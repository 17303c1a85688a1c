/*
 * Plays one card's reveal as a chain: ShowItem loads the numbers, SetCards fixes the new total and
 * starts the flight, flightEnded starts the bar and the count, and update steps the count.
 * ShowItem has to come before SetCards, which adds AddCount onto currentCount and would add it
 * again if called twice. The tweens carry the reveal number, so callbacks left from an earlier
 * reveal return without effect.
 */
#include "game/armory/armoryCardItems.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryUI.h"
#include "game/armory/LootManager.h"

namespace {
std::string cardNumber(float v) {
    // Whole values print without decimals, 12 rather than 12.000000.
    if (std::nearbyint(v) == v) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}
// Capped for the bar: 4 of 10 gives 0.4 and 15 of 10 gives 1. An item that needs no cards shows a
// full bar instead of dividing by zero.
float cardShare(float current, float needed) { return needed > 0 ? std::min(1.0f, current / needed) : 1.0f; }
}  // namespace

std::string armoryCardItems::countText(float current) const { return cardNumber(current) + "/" + cardNumber(maxCardCount); }

void armoryCardItems::ShowItem(ArmoryItem& shown, float current, float added) {
    item = &shown;
    if (itemTitle) itemTitle->setText(shown.title());
    if (itemImg) itemImg->setSprite(shown.picture());
    currentCount = current;
    maxCardCount = static_cast<float>(shown.totalCard);
    AddCount = added;
}

float armoryCardItems::SetCards() {
    ++reveal_;
    revealed_ = false;
    object().setActive(true);
    if (cardCountText) cardCountText->setText(countText(currentCount));
    if (CardFiller) {
        CardFiller->setFillAmount(cardShare(currentCount, maxCardCount));
        if (currentCount >= maxCardCount) CardFiller->setSprite(CompleteCardSprite);
    }
    // The total is final from here, before anything moves; dummyCurrentCount keeps the old amount
    // as the point the display counts up from.
    dummyCurrentCount = currentCount;
    currentCount += AddCount;
    dummyCount = 0;
    timer = 0;
    StartAddingValues = false;
    if (AddCountText) AddCountText->setText("+" + cardNumber(AddCount));
    // Judged on the new total: 8 cards plus 3 against 10 needed passes. The indicators also need
    // cash for the current price.
    if (maxCardCount <= currentCount && lootM) {
        lootM->SetButton();
        ArmoryItem* i = item.get();
        if (i && i->armoryUI && i->armoryUI->playerCash() >= i->currentPrice) lootM->SetIndicators();
    }
    // Three cards step every 0.5 s, so the count lasts as long as the 1.5 s bar fill.
    interval = AddCount > 0 ? 1.5f / AddCount : 0;
    if (levelObj) levelObj->setActive(false);
    if (ButtonObj) ButtonObj->setActive(false);

    // Without a rect there is no flight, and the reveal's second half starts before this call
    // returns.
    eng::RectTransform* rect = currentPos.get();
    if (!rect) {
        flightEnded();
        return currentCount;
    }
    // Out of the crate, a pause, then to its place, growing to full size as it lands.
    rect->anchoredPosition = startPos;
    transform().setLocalScale(eng::Vec3(0.4f));
    eng::Ref<armoryCardItems> self = this;
    const int reveal = reveal_;
    eng::tween::anchoredPositionAxis(*rect, eng::Axis::Y, startPos.y + 300, 0.2);
    // The landing comes 1.5 s after the start, and that is when the count begins; the bounce to
    // full size runs on until 1.8 s.
    eng::tween::anchoredPosition(*rect, movePos, 0.5, {.delay = 1.0, .onComplete = [self, reveal] {
                                                           if (self && self->reveal_ == reveal) self->flightEnded();
                                                       }});
    eng::tween::scale(transform(), 1.0f, 0.8, {.ease = eng::Ease::OutBounce, .delay = 1.0});
    return currentCount;
}

void armoryCardItems::flightEnded() {
    StartAddingValues = AddCount > 0;
    for (const eng::Ref<eng::SceneObject>& o : {levelObj, ButtonObj}) {
        if (!o) continue;
        o->setActive(true);
        o->transform().setLocalScale(eng::Vec3(0));
        eng::tween::scale(o->transform(), 1.0f, 0.3, {.ease = eng::Ease::OutBack});
    }
    eng::Ref<armoryCardItems> self = this;
    const int reveal = reveal_;
    const auto done = [self, reveal] {
        armoryCardItems* card = self.get();
        if (!card || card->reveal_ != reveal) return;
        // The count ends where the bar does, whatever the frames left of it.
        card->StartAddingValues = false;
        card->dummyCount = static_cast<int>(card->AddCount);
        if (card->AddCountText) card->AddCountText->setText("+" + cardNumber(card->AddCount));
        if (card->CardFiller && card->currentCount >= card->maxCardCount) card->CardFiller->setSprite(card->CompleteCardSprite);
        if (card->cardCountText) card->cardCountText->setText(card->countText(card->currentCount));
        card->dummyCurrentCount = card->currentCount;
        card->revealed_ = true;
    };
    // With no bar there is no tween to wait for, so the final numbers appear at once and the
    // stepping in update is switched off.
    if (CardFiller) eng::tween::fill(*CardFiller, cardShare(currentCount, maxCardCount), 1.5, {.onComplete = done});
    else done();
}

void armoryCardItems::update() {
    if (!StartAddingValues) return;
    timer += static_cast<float>(time().deltaTime);
    // A long frame catches up: at 0.5 s a card, 1.2 s adds two and keeps 0.2 s for the next frame.
    while (StartAddingValues && timer >= interval) {
        timer -= interval;
        if (static_cast<float>(dummyCount) >= AddCount) {
            StartAddingValues = false;
            break;
        }
        ++dummyCount;
        dummyCurrentCount += 1;
        if (AddCountText) AddCountText->setText("+" + std::to_string(dummyCount));
        if (cardCountText) cardCountText->setText(countText(dummyCurrentCount));
    }
}

bool armoryCardItems::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, currentCount);
    ENG_STATE(out, AddCount);
    ENG_STATE(out, maxCardCount);
    ENG_STATE(out, dummyCount);
    out["revealed"] = revealed_;
    out["item"] = item ? std::string(item->categoryName_) + " " + std::to_string(item->itemIndex) : std::string();
    return true;
}

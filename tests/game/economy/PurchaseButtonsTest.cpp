/*
 * Tests the purchase buttons of the run level's menu: they stay hidden, yet a press is still
 * reported and their text still updated. The component and the button it controls sit on separate
 * objects, so the tests can call the component while its button is hidden.
 */
#include <gtest/gtest.h>

#include "EconomyWorld.h"
#include "engine/present/Recorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/IapManager.h"

namespace {

using economy_test::EconomyLevel;
using Status = IapsButton::PurchaseStatus;

TEST(PurchaseButtons, EveryButtonOfTheMenuIsHidden) {
    EconomyLevel level;
    auto buttons = level.engine.findComponents<IapsButton>(true);
    ASSERT_EQ(buttons.size(), 2u);
    for (IapsButton* b : buttons) {
        ASSERT_TRUE(b->_button);
        EXPECT_FALSE(b->_button->object().activeSelf()) << b->itemId;
    }
    auto* iapM = level.engine.findComponents<IapManager>(true).front();
    EXPECT_FALSE(iapM->noAdsButton->object().activeSelf());
    EXPECT_FALSE(iapM->noAdsDisableButton->activeSelf());
    // Shown again, a button hides itself again.
    buttons[0]->object().setActive(false);
    // The inner button is switched on while its owner is off, so that only the owner's return can
    // hide it again.
    buttons[0]->_button->object().setActive(true);
    buttons[0]->object().setActive(true);
    EXPECT_FALSE(buttons[0]->_button->object().activeSelf());
}

TEST(PurchaseButtons, APressIsReportedWithItsLocation) {
    EconomyLevel level([](eng::Prefs& p) { p.setInt("levelNoPref", 4); });
    IapsButton* b = level.engine.findComponents<IapsButton>(true).front();
    b->OnClick();
    const auto events = level.engine.module<eng::Recorder>().ofKind("analytics");
    ASSERT_FALSE(events.empty());
    // The mission number comes from the stored level, 4.
    EXPECT_EQ(events.back().args["params"].dump(), R"({"type":"menu","ButtonID":2,"PopUpID":0,"lastMissionID":4})");
}

TEST(PurchaseButtons, UpdateItemKeepsWhatIsMissingAndWritesFourLines) {
    EconomyLevel level;
    IapsButton* b = level.engine.findComponents<IapsButton>(true).front();
    b->UpdateItem("Consumable", "6元", Status::NotPurchased);
    // Empty strings and the NA status mean "no news", so the text must stay as the call before
    // left it. The first line, the title, is never passed in and comes from the button.
    b->UpdateItem("", "", Status::NA);
    EXPECT_EQ(b->_text->text(), "一袋金币\nConsumable\n6元\nNotPurchased");
    b->UpdateItem("", "12元", Status::Purchased);
    EXPECT_EQ(b->_text->text(), "一袋金币\nConsumable\n12元\nPurchased");
    EXPECT_FALSE(b->_button->object().activeSelf());
}

}  // namespace

/*
 * Builds the loot-box screen and wires it to a LootManager, which receives pointers to the parts
 * it has to change. Small helpers create a placed widget, an outlined text and a labelled button;
 * the places are fixed numbers in this code, not read from the HUD layout. buildLootScreen makes
 * the panel, then the crate, the reveal cards and the buttons, and finally links the manager to
 * the armory. The panel, the cards, the tap hint and the button row start hidden.
 */
#include "scenes/run/LootBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryUI.h"
#include "game/armory/LootManager.h"
#include "game/armory/armoryCardItems.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

using eng::SceneObject;

// The base of the other helpers: the position is relative to the parent, and the object can be
// created hidden.
SceneObject* lootWidget(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                        bool active = true) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    o->setActive(active);
    return o;
}

eng::Text* lootWords(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size, float fontSize,
                     std::string text = {}) {
    auto* t = lootWidget(e, parent, name, at, size)->addComponent<eng::Text>(std::move(text));
    t->fontSize = fontSize;
    t->outline = true;
    return t;
}

// The operation names a LootManager function as a string, so the two must be kept in step by hand.
SceneObject* lootButton(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                        LootManager* loot, const char* operation, const char* word) {
    SceneObject* o = lootWidget(e, parent, name, at, size);
    o->addComponent<eng::Button>()->onClick.addOperation(loot, operation);
    labelButton(o, "button", word, 52);
    return o;
}

// One card of the reveal: the item, its name, the "+n" it gets and its cards against the next need.
armoryCardItems* revealCard(eng::Engine& e, SceneObject* grid, int i, LootManager* loot) {
    // Cards start hidden and all at the middle of the grid; none is given a place of its own here.
    SceneObject* o = lootWidget(e, grid, "lootCard" + std::to_string(i), {0, 0}, {260, 370}, false);
    o->addComponent<eng::Image>("card_unlocked");
    auto* card = o->addComponent<armoryCardItems>();
    card->lootM = loot;
    // The card's own rect, through which its position can be changed.
    card->currentPos = o->getComponent<eng::RectTransform>();
    card->itemImg = lootWidget(e, o, "itemImg", {0, 50}, {170, 170})->addComponent<eng::Image>("card_fill");
    card->itemTitle = lootWords(e, o, "itemTitle", {0, -60}, {250, 50}, 34);
    SceneObject* bar = lootWidget(e, o, "levelObj", {0, -130}, {220, 46});
    bar->addComponent<eng::Image>("bar_back");
    SceneObject* fill = e.createObject("fill", bar);
    fill->addComponent<eng::RectTransform>()->stretch();
    card->CardFiller = fill->addComponent<eng::Image>("bar_cards");
    // A filled image can show a fraction of itself, which lets the bar stand for the cards owned
    // against the cards needed.
    card->CardFiller->type = eng::ImageType::Filled;
    card->CompleteCardSprite = "bar_complete";
    SceneObject* count = e.createObject("cardCountText", bar);
    count->addComponent<eng::RectTransform>()->stretch();
    card->cardCountText = count->addComponent<eng::Text>();
    card->cardCountText->fontSize = 32;
    card->cardCountText->outline = true;
    card->levelObj = bar;
    eng::Text* added = lootWords(e, o, "AddCountText", {0, 160}, {240, 80}, 60);
    added->color = {1, 0.85f, 0.25f, 1};
    card->AddCountText = added;
    // ButtonObj refers to the object of the "+n" text, since a reveal card has no button.
    // Switching ButtonObj off therefore hides that text.
    card->ButtonObj = &added->object();
    return card;
}

}  // namespace

void buildLootScreen(eng::Engine& e, SceneObject* canvas, ArmoryUI* armorUI) {
    // The manager has an object of its own beside the panel, so hiding lootPanel does not
    // deactivate it.
    auto* loot = e.createObject("LootManager", canvas)->addComponent<LootManager>();
    SceneObject* panel = hudPanel(e, canvas, "lootPanel", false);
    panel->addComponent<eng::Image>("loot_back");  // the win panel behind is done with
    loot->lootPanel = panel;
    lootWords(e, panel, "title", {0, 820}, {900, 110}, 72, "宝箱已满")->color = {1, 0.85f, 0.25f, 1};
    loot->lootText = lootWords(e, panel, "lootText", {0, 720}, {900, 70}, 44, "星星装满了宝箱！");

    // The crate, tapped to open; its lid lifts.
    SceneObject* crate = lootWidget(e, panel, "crateButton", {0, 100}, {380, 320});
    crate->addComponent<eng::Image>("crate");
    loot->crateButton = crate->addComponent<eng::Button>();
    loot->crateButton->onClick.addOperation(loot, "OpenLoot");
    // The lid is a child of the crate: it follows the crate's movement but can still be lifted by
    // itself.
    loot->crateLid = lootWidget(e, crate, "crateLid", {0, 130}, {400, 60});
    loot->crateLid->addComponent<eng::Image>("crate_band");
    lootWidget(e, crate, "latch", {0, 30}, {70, 80})->addComponent<eng::Image>("bar_fill");
    loot->crate = crate;
    // The manager keeps the text's object rather than the text, because the hint is switched on
    // and off as a whole.
    loot->TaptoContinue = &lootWords(e, panel, "TaptoContinue", {0, -170}, {700, 80}, 50, "点击宝箱打开")->object();
    loot->TaptoContinue->setActive(false);

    SceneObject* grid = lootWidget(e, panel, "cardsGrid", {0, 60}, {900, 1200});
    // Slots for the largest box are made up front and kept in order, so a smaller box leaves the
    // later ones unused.
    for (int i = 0; i < LootBoxData::kMostCards; ++i) {
        armoryCardItems* card = revealCard(e, grid, i, loot);
        // The grid's centre lies at y 60 in the panel, so y 40 inside it comes to 100, the height
        // of crateButton. Moving the grid or the crate means adjusting this value.
        card->startPos = {0, 40};  // the crate's middle
        loot->Cards.emplace_back(card);
    }

    // The row is hidden as one, whatever the state of the buttons inside. Their places count from
    // its centre, so the continue button at y -160 stands at -780 in the panel.
    SceneObject* buttons = lootWidget(e, panel, "buttonContainer", {0, -620}, {1000, 360}, false);
    loot->buttonContainer = buttons;
    loot->getedRV_3 = lootButton(e, buttons, "getedRV_3", {0, 0}, {440, 110}, loot, "MiltGeted_3", "三倍领取");
    // At x -180 and 66 wide, the mark covers -213 to -147, just inside the left edge of the
    // 440-wide button at -220.
    lootWidget(e, loot->getedRV_3.get(), "rvMark", {-180, 0}, {66, 60})->addComponent<eng::Image>("icon_video");
    SceneObject* next = lootButton(e, buttons, "ContinueButton", {0, -160}, {360, 130}, loot, "ContinueButton", "继续");
    // Kept as a rect so that the button can be moved. Centred, it covers x -180 to 180, while the
    // armory button covers 12 to 372, so the two overlap unless this one moves aside; at x -192 it
    // would leave a gap of 24.
    loot->continueButton = next->getComponent<eng::RectTransform>();
    // The menu's own armory button holds the plain name.
    loot->armoryButton = lootButton(e, buttons, "lootArmoryButton", {192, -160}, {360, 130}, loot, "ArmoryButton", "去升级");
    loot->armoryButton->setActive(false);

    loot->armorUI = armorUI;
    // Without an armory the screen is still built, but the manager has no save and no predefined
    // loot. With one, armorySave must be set before this function runs, because it is read here
    // once.
    if (armorUI) {
        armorUI->lootM = loot;
        loot->armorySave = armorUI->armorySave;
        // The save may exist without loot-box data, so both are tested before the predefined loot
        // is taken.
        if (ArmoryDataSaver* save = armorUI->armorySave.get(); save && save->lootBoxData)
            loot->predefinedLoot = save->lootBoxData->predefinedLoot;
    }
}

}  // namespace scenes

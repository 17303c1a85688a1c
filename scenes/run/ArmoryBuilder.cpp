/*
 * Builds the armory's share of the run HUD as scene objects and stores pointers to them in the
 * components that drive it. buildArmoryScreen is the way in: it links the loadout's ArmoryUI to
 * the HUD and the game manager, then adds the menu pieces, the card pages, the item window, the
 * unlock pop-up and the coin flight. Small helpers at the top place a rect and put a text, image
 * or button on it. Clicks are bound by target component and operation name, so a misspelt
 * operation still compiles. The category number ties the tabs, pages, cards and menu slots
 * together and has to mean the same thing in each.
 */
#include "scenes/run/ArmoryBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryItemPanel.h"
#include "game/armory/ArmoryItemUnlock.h"
#include "game/armory/ArmoryLoadout.h"
#include "game/armory/ArmoryUI.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

using eng::SceneObject;

// The other helpers start here. Only position and size are set, so "at" counts from the default
// anchor of RectTransform.
SceneObject* widget(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return o;
}

// Returns the component, not the object, so callers can go on to set its colour or outline and
// keep it in a field.
eng::Text* text(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size, float fontSize,
                std::string words = {}) {
    auto* t = widget(e, parent, name, at, size)->addComponent<eng::Text>(std::move(words));
    t->fontSize = fontSize;
    return t;
}

eng::Image* image(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                  const std::string& sprite) {
    return widget(e, parent, name, at, size)->addComponent<eng::Image>(sprite);
}

// Returns the object rather than the Button, because callers still add the picture and label to
// it. The operation is bound without an argument; a caller that needs one has to clear onClick and
// bind again.
SceneObject* button(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                    eng::Component* target, const char* operation) {
    SceneObject* o = widget(e, parent, name, at, size);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation);
    return o;
}

// A bar of cards: its fill and the count over it.
eng::Image* cardBar(eng::Engine& e, SceneObject* bar, eng::Ref<eng::Text>* count, float fontSize) {
    // The back picture goes on the bar itself, while the fill and the count are children stretched
    // to it, so resizing the bar carries both along. The fill is returned and the count goes out
    // through the parameter.
    bar->addComponent<eng::Image>("bar_back");
    SceneObject* fillObj = e.createObject("fill", bar);
    fillObj->addComponent<eng::RectTransform>()->stretch();
    auto* fill = fillObj->addComponent<eng::Image>("bar_cards");
    fill->type = eng::ImageType::Filled;
    SceneObject* label = e.createObject("count", bar);
    label->addComponent<eng::RectTransform>()->stretch();
    auto* t = label->addComponent<eng::Text>();
    t->fontSize = fontSize;
    t->outline = true;
    *count = t;
    return fill;
}

// Indexed by category: 0 rocket, 1 plane, 2 gun. ArmoryItem::ItemList has to keep this order, and
// a kCategoryCount above 3 would need another entry here.
const char* const kPrefix[] = {"rocket", "plane", "gun"};

ArmoryItem* buildCard(eng::Engine& e, SceneObject* page, ArmoryUI* screen, ArmoryItem::ItemList category, int index) {
    // Three columns 330 apart and rows 500 apart. Index 4 is column 1, row 1, so it lands at {0,
    // -250}. Six cards of 300 by 470 take up the 1000 by 1000 page; index 6 would start a third
    // row at -750.
    const eng::Vec2 at{-330.0f + 330.0f * static_cast<float>(index % 3), 250.0f - 500.0f * static_cast<float>(index / 3)};
    const std::string name = std::string(kPrefix[category]) + "Item" + std::to_string(index);
    SceneObject* o = widget(e, page, name, at, {300, 470});
    auto* card = o->addComponent<ArmoryItem>();
    // Category and index together pick the item. The index is the one the page loop counts from
    // the saved data, so cards must be built in that order.
    card->Variation = category;
    card->categoryNo = category;
    card->itemIndex = index;
    card->armoryUI = screen;
    // The border picture sits on the card's own object, next to its Button, so the whole card
    // opens the item.
    card->itemBorderImg = o->addComponent<eng::Image>("card_unlocked");
    o->addComponent<eng::Button>()->onClick.addOperation(card, "OpenArmoryIventory");
    card->itemContainer = o;
    auto* border = image(e, o, "borderFill", {0, 0}, {300, 470}, "card_fill");
    border->type = eng::ImageType::Filled;
    border->fillMethod = eng::FillMethod::Vertical;
    border->object().setActive(false);
    card->borderFill = border;
    card->ItemImg = image(e, o, "ItemImg", {0, 120}, {170, 170}, "");
    card->ItemName = text(e, o, "ItemName", {0, 0}, {290, 64}, 42);
    SceneObject* level = widget(e, o, "LevelNoObj", {0, -62}, {290, 56});
    text(e, level, "levelLabel", {-40, 0}, {120, 56}, 34, "等级")->color = {0.75f, 0.8f, 0.9f, 1};
    card->levelNoText = text(e, level, "levelNoText", {45, 0}, {80, 56}, 40);
    card->LevelNoObj = level;

    // The card count and the price button below share the spot {0, -160} and both are created
    // active. Choosing between them is left to the code that uses cardsButton and cashButton. The
    // item name goes into the object names to tell the cards apart, as in "planeItem2Cards".
    SceneObject* cards = widget(e, o, name + "Cards", {0, -160}, {260, 70});
    card->cardFiller = cardBar(e, cards, &card->cardText, 36);
    card->cardsButton = cards;

    // The operation string has to match the name the card answers to, so its spelling cannot be
    // changed here alone.
    SceneObject* cash = button(e, o, name + "Cash", {0, -160}, {270, 90}, card, "UpgardeLevel");
    cash->addComponent<eng::Image>("button");
    image(e, cash, "coin", {-85, 0}, {56, 56}, "coin");
    card->RvObj = &image(e, cash, "RvObj", {-85, 0}, {66, 60}, "icon_video")->object();
    // Not "cashText": that name is the HUD's coins, which the soak reads off the screen.
    card->cashText = text(e, cash, name + "Price", {30, 0}, {170, 80}, 44);
    card->cashText->outline = true;
    card->cashButton = cash;

    SceneObject* selected = widget(e, o, "SelectedObj", {0, 205}, {200, 52});
    selected->addComponent<eng::Image>("badge_equipped");
    text(e, selected, "label", {0, 0}, {200, 52}, 32, "已装备");
    selected->setActive(false);
    card->SelectedObj = selected;

    // Locked: the card is dimmed and says which base level opens it.
    auto* lock = image(e, o, "lockObj", {0, 0}, {300, 470}, "card_lock");
    // The text is a child of the lock picture, so it is switched on and off with it.
    card->lockText = text(e, &lock->object(), "lockText", {0, -160}, {290, 110}, 38);
    card->lockText->outline = true;
    card->lockObj.emplace_back(&lock->object());
    return card;
}

// Makes a tab and a page for each category and fills the page with one card per saved item. The
// cards are made once, here; an item added to the data later gets none from this code.
void buildArmoryPanel(eng::Engine& e, SceneObject* canvas, ArmoryUI* screen) {
    SceneObject* panel = hudPanel(e, canvas, "armoryPanel", false);
    screen->armoryPanel = panel;
    SceneObject* card = dialogCard(e, panel, {0, 0}, {1040, 1780}, "军械库");
    for (int c = 0; c < ArmoryItem::kCategoryCount; ++c) {
        SceneObject* tab = button(e, card, std::string(kPrefix[c]) + "Tab", {-330.0f + 330.0f * static_cast<float>(c), 650},
                                  {310, 110}, screen, "ShowCategory");
        // button() has already bound ShowCategory without an argument. Clearing it first leaves a
        // single call per tap, the one that carries the category number.
        tab->getComponent<eng::Button>()->onClick.clear();
        tab->getComponent<eng::Button>()->onClick.addOperation(screen, "ShowCategory", eng::OpArg{c});
        tab->addComponent<eng::Image>("button_plain");
        eng::Text* label = text(e, tab, "label", {0, 0}, {310, 110}, 46);
        // The tab labels get no words here; the ArmoryUI fields are the handles for filling them.
        if (c == 0) screen->rocketUnlockedtext = label;
        if (c == 1) screen->planeUnlockedtext = label;
        if (c == 2) screen->gunUnlockedtext = label;
        SceneObject* page = widget(e, card, std::string(kPrefix[c]) + "Page", {0, -60}, {1000, 1000});
        // Only the rocket page starts active, but the cards of all three are built now.
        page->setActive(c == 0);
        screen->categoryPages[static_cast<size_t>(c)] = page;
        auto& list = c == 0 ? screen->rocketItems : c == 1 ? screen->planeItems : screen->gunItems;
        // Without a save the count is 0 and the pages stay empty. With one, its armoryData must be
        // set too, as it is read straight away.
        const size_t count = screen->armorySave ? screen->armorySave->armoryData->itemCount(c) : 0;
        for (size_t i = 0; i < count; ++i)
            list.emplace_back(buildCard(e, page, screen, static_cast<ArmoryItem::ItemList>(c), static_cast<int>(i)));
    }
    labelButton(button(e, card, "CloseArmoryButton", {0, -790}, {420, 120}, screen, "CloseArmory"), "button_plain", "关闭");
}

// One window serves all items: it holds empty pictures and texts, and ArmoryItemPanel keeps the
// pointers to them.
void buildItemPanel(eng::Engine& e, SceneObject* canvas, ArmoryUI* screen) {
    SceneObject* panel = hudPanel(e, canvas, "armoryInfoPanel", false);
    screen->armoryInfoPanel = panel;
    auto* p = panel->addComponent<ArmoryItemPanel>();
    screen->armoryItem = p;
    // The loop below finds the title by its object name, so dialogCard has to call that text
    // "title". Without a match TitleText is not assigned.
    SceneObject* card = dialogCard(e, panel, {0, 0}, {1000, 1640}, "");
    // The card's own title carries the item's name.
    for (eng::Text* t : card->getComponentsInChildren<eng::Text>(true))
        if (t->object().name() == "title") p->TitleText = t;
    p->itemBorder = image(e, card, "itemBorder", {0, 500}, {300, 300}, "card_unlocked");
    p->itemImg = image(e, card, "itemImg", {0, 500}, {240, 240}, "");
    p->lockObj = &image(e, card, "lockObj", {0, 500}, {300, 300}, "card_lock")->object();
    p->LevelText = text(e, card, "LevelText", {0, 305}, {600, 80}, 52);
    p->descriptionText = text(e, card, "descriptionText", {0, 220}, {920, 80}, 38);
    p->descriptionText->color = {0.8f, 0.85f, 0.95f, 1};
    // Three rows 100 high with a 15 gap, at y 100, -15 and -130. Each starts hidden.
    for (int i = 0; i < 3; ++i) {
        ArmoryItemPanel::AbilityRow row;
        SceneObject* o = widget(e, card, "ability" + std::to_string(i), {0, 100.0f - 115.0f * static_cast<float>(i)}, {900, 100});
        o->addComponent<eng::Image>("bar_back");
        row.AbilityObj = o;
        row.AbilityImg = image(e, o, "AbilityImg", {-380, 0}, {70, 70}, "");
        row.TitleText = text(e, o, "TitleText", {-220, 0}, {220, 90}, 44);
        row.currentLeveltext = text(e, o, "currentLeveltext", {40, 0}, {260, 90}, 46);
        row.NextLeveltext = text(e, o, "NextLeveltext", {290, 0}, {260, 90}, 46);
        row.NextLeveltext->color = {0.45f, 0.95f, 0.5f, 1};
        o->setActive(false);
        // The row is copied into the list, so its pointers must all be set before this line.
        p->abilities.push_back(row);
    }
    p->EquipButton = labelButton(button(e, card, "EquipButton", {0, -260}, {460, 130}, screen, "EquipItem"), "button", "装备");
    // The badge takes the same place as the equip button, so the two are meant as alternatives.
    SceneObject* equipped = widget(e, card, "Equipped", {0, -260}, {460, 130});
    equipped->addComponent<eng::Image>("badge_equipped");
    text(e, equipped, "label", {0, 0}, {460, 130}, 52, "已装备");
    p->Equipped = equipped;
    p->BaseLockedObjText = text(e, card, "BaseLockedObjText", {0, -330}, {900, 120}, 60);
    p->BaseLockedObjText->color = {1, 0.6f, 0.4f, 1};
    p->BaseLockedObjText->object().setActive(false);

    SceneObject* cards = widget(e, card, "CardsButton", {0, -440}, {640, 80});
    p->CardFiller = cardBar(e, cards, &p->ProgressCardsText, 44);
    p->CardsButton = cards;

    // Overlaps the card bar above, which is centred only 10 higher. Inside it, the coin and the
    // video icon also share one spot.
    SceneObject* up = button(e, card, "LevelUpButton", {0, -450}, {680, 150}, screen, "UpgradeCurrentArmoryItem");
    up->addComponent<eng::Image>("button");
    text(e, up, "label", {-220, 0}, {200, 120}, 56, "升级");
    p->LevelUpCardsText = text(e, up, "LevelUpCardsText", {-30, 0}, {180, 100}, 44);
    image(e, up, "coin", {120, 0}, {64, 64}, "coin");
    p->rvObj = &image(e, up, "rvObj", {120, 0}, {76, 68}, "icon_video")->object();
    p->costText = text(e, up, "costText", {245, 0}, {180, 100}, 52);
    p->costText->outline = true;
    auto* filler = image(e, up, "levelUpFiller", {0, 0}, {680, 150}, "card_fill");
    filler->type = eng::ImageType::Filled;
    filler->object().setActive(false);
    p->levelUpFiller = filler;
    p->LevelUpButton = up;
    // Both fields point to the same object, so hiding it through one hides it for the other, and
    // the last setActive wins.
    p->cashButton = up;

    labelButton(button(e, card, "CloseItemPanelButton", {0, -700}, {420, 120}, screen, "CloseArmoryItemPanel"), "button_plain",
                "返回");
}

void buildUnlockPopUp(eng::Engine& e, SceneObject* canvas, ArmoryDataSaver* saver) {
    SceneObject* panel = hudPanel(e, canvas, "itemUnlockPanel", false);
    auto* pop = panel->addComponent<ArmoryItemUnlock>();
    pop->itemUnlockPanel = panel;
    // Taken from the saver once, so the saver's armoryData has to be in place before this runs.
    pop->armoryData = saver->armoryData;
    SceneObject* card = dialogCard(e, panel, {0, 0}, {860, 1000}, "解锁新装备");
    pop->itemImgitemImg = image(e, card, "itemImg", {0, 170}, {260, 260}, "");
    pop->itemTitle = text(e, card, "itemTitle", {0, -40}, {800, 100}, 60);
    pop->itemDescription = text(e, card, "itemDescription", {0, -150}, {800, 100}, 38);
    labelButton(button(e, card, "CloseUnlockButton", {0, -360}, {420, 120}, pop, "CloseItemUnlockPanel"), "button", "好的");
    // Links the saver back to the pop-up, giving it a way to reach the window. The close button is
    // bound to the pop-up itself, not to ArmoryUI.
    saver->armoryUnlockItem = pop;
}

void buildMenuPieces(eng::Engine& e, SceneObject* menu, ArmoryUI* screen) {
    SceneObject* open = button(e, menu, "armoryButton", {-390, 130}, {230, 140}, screen, "OpenArmory");
    // As with the tabs, the plain binding is replaced, here by one that passes true.
    open->getComponent<eng::Button>()->onClick.clear();
    open->getComponent<eng::Button>()->onClick.addOperation(screen, "OpenArmory", eng::OpArg{true});
    labelButton(open, "button", "军械库", 48);
    screen->armoryButton = open;
    auto* dotNew = image(e, open, "newItemIndicator", {100, 62}, {56, 56}, "dot_new");
    text(e, &dotNew->object(), "label", {0, 0}, {56, 56}, 34, "新");
    screen->newItemIndicator = &dotNew->object();
    auto* dotUp = image(e, open, "upgradeIndicator", {100, 62}, {56, 56}, "badge_upgrade");
    text(e, &dotUp->object(), "label", {0, 0}, {56, 56}, 34, "升");
    screen->upgradeIndicator = &dotUp->object();
    // Both badges sit on the same corner of the button and start hidden.
    dotNew->object().setActive(false);
    dotUp->object().setActive(false);

    eng::Slider* bar = hudSlider(e, "lootBoxSlider", menu, {-370, 20}, {190, 40});
    screen->lootBoxSlider = bar;
    screen->lootBoxText = text(e, &bar->object(), "lootBoxText", {0, 0}, {230, 40}, 30);
    screen->lootBoxText->outline = true;
    image(e, &bar->object(), "crate", {-120, 0}, {56, 50}, "crate");

    // The equipped missile, plane and gun; a tap opens the armory.
    SceneObject* strip = button(e, menu, "menuItemPanel", {0, -230}, {960, 150}, screen, "LoadOutButton");
    strip->addComponent<eng::Image>("bar_back");
    // Slots at x -320, 0 and 320, stored in menuItems under the category number.
    for (int c = 0; c < ArmoryItem::kCategoryCount; ++c) {
        SceneObject* slot =
            widget(e, strip, std::string(kPrefix[c]) + "Slot", {-320.0f + 320.0f * static_cast<float>(c), 0}, {300, 140});
        auto& item = screen->menuItems[static_cast<size_t>(c)];
        item.itemImg = image(e, slot, "itemImg", {-95, 0}, {100, 100}, "");
        item.itemtext = text(e, slot, "itemtext", {55, 0}, {190, 100}, 40);
    }
    strip->setActive(false);
    screen->menuItemPanel = strip;
}

// The coins of a level-up flying to the price for 0.4 s; their finish counts the price down. The
// window draws particles in the world only, so these keep the flight's time and draw nothing.
void buildMoneyFlight(eng::Engine& e, SceneObject* canvas, ArmoryUI* screen) {
    auto* coins = widget(e, canvas, "MoneyFillParticle", {0, 0}, {0, 0})->addComponent<eng::ParticleSystem>();
    coins->looping = false;
    coins->duration = 0.1f;
    // No steady stream: the burst at time 0 releases all 12 particles together, so they also end
    // together and startLifetime sets the wait.
    coins->rateOverTime = 0;
    coins->bursts = {{0, 12}};
    coins->startLifetime = 0.4f;
    coins->startSpeed = 0;
    coins->startSize = 0;
    // The target is the object that carries ArmoryUI, and the operation is given by name, so
    // ReduceCash must stay callable under that name.
    coins->finishTarget = &screen->object();
    coins->finishOperation = "ReduceCash";
    screen->MoneyFillParticle = coins;
}

}  // namespace

// Builds nothing without both the screen and the saver. The caller must have set the screen's
// armorySave before this, since the card pages are counted from it and it is not filled in here.
void buildArmoryScreen(eng::Engine& e, SceneObject* hudCanvas, IngameUI* UI, const ArmoryLoadout& loadout, gamemanager* gM) {
    ArmoryUI* screen = loadout.ui;
    if (!screen || !loadout.saver) return;
    screen->UI = UI;
    screen->gM = gM;
    // Without a menu panel the armory windows are still built, but the open button, its badges,
    // the loot box bar and the item strip are not, and their fields in ArmoryUI are left as they
    // were.
    if (UI && UI->menuPanel) {
        screen->menuPanel = UI->menuPanel;
        buildMenuPieces(e, UI->menuPanel.get(), screen);
    }
    buildArmoryPanel(e, hudCanvas, screen);
    buildItemPanel(e, hudCanvas, screen);
    buildUnlockPopUp(e, hudCanvas, loadout.saver);
    buildMoneyFlight(e, hudCanvas, screen);
}

}  // namespace scenes

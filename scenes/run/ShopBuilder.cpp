/*
 * Builds a level scene's skin shop in two steps: ShopContent::load reads and checks the JSON, then
 * buildShop turns the result into scene objects. The builders create objects, attach components
 * and store pointers to them in shopmanager, shopObj, DailyTimer and RewardLoader, which run the
 * shop afterwards. A skin is known throughout by its index in the common or epic list, and that
 * index picks its texture, colour, card, picture and extra parts. The showcase is built before the
 * cards, since they hold a pointer to it, and the daily timer before the daily panel and menu
 * buttons, which fill in its fields.
 */
#include "scenes/run/ShopBuilder.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryUI.h"
#include "game/combat/planeCntrlr.h"
#include "game/economy/DailyReward.h"
#include "game/economy/DailyTimer.h"
#include "game/economy/EasedFillBar.h"
#include "game/economy/RewardLoader.h"
#include "game/economy/RewardShower.h"
#include "game/economy/RvImpressCaller.h"
#include "game/economy/shopItems.h"
#include "game/economy/shopObj.h"
#include "game/economy/shopmanager.h"
#include "game/run/IngameUI.h"
#include "scenes/BuilderParts.h"
#include "scenes/run/PlaneBuilder.h"

namespace scenes {

namespace {

using eng::ContentNode;
using eng::SceneObject;

// The shop's cards in a tab: three a row.
constexpr int kColumns = 3;
// Cards sit 340 apart across and 370 down, so this size leaves a gap of 20 both ways. Change the
// steps in buildCard along with it.
constexpr eng::Vec2 kCardSize{320, 350};

// Makes an outlined text widget. With no words given the text starts empty, which suits prices,
// levels and day names that the owning component writes later.
eng::Text* label(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size, float fontSize,
                 std::string words = {}) {
    auto* t = uiWidget(e, parent, name, at, size)->addComponent<eng::Text>(std::move(words));
    t->fontSize = fontSize;
    t->outline = true;
    return t;
}

// Returns the image component, not its object. Callers that must hide the picture or hang a label
// on it go through object().
eng::Image* picture(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, eng::Vec2 size,
                    const std::string& sprite) {
    return uiWidget(e, parent, name, at, size)->addComponent<eng::Image>(sprite);
}

// Copies the listed parts into a new model on each call, so no two renderers share one and the
// list may be a temporary.
std::shared_ptr<eng::Model> shapesModel(std::string name, std::initializer_list<eng::ModelPart> parts) {
    auto m = std::make_shared<eng::Model>();
    m->name = std::move(name);
    m->parts = parts;
    return m;
}

// An unrotated box in one colour; `at` and `size` are in the model's own space.
eng::ModelPart boxPart(eng::Vec3 at, eng::Vec3 size, eng::Color color) { return {eng::Shape::Box, at, {0, 0, 0}, size, color}; }

// An epic skin's extras on one plane: fins on the wing tips and a stripe down the back.
std::shared_ptr<eng::Model> epicExtras(const SkinEntry& skin, const PlaneModel& plane, size_t s) {
    // The fins follow the plane's size: a wing span of 4 puts them at x -2 and 2. The stripe takes
    // 80% of the length, so a plane 3 long gets one of 2.4.
    const float tip = plane.wingSpan * 0.5f;
    return shapesModel("epic extra " + std::to_string(s) + " " + plane.name,
                       {boxPart({-tip, 0.18f, 0.1f}, {0.12f, 0.42f, 0.6f}, skin.extra),
                        boxPart({tip, 0.18f, 0.1f}, {0.12f, 0.42f, 0.6f}, skin.extra),
                        boxPart({0, 0.27f, 0}, {0.22f, 0.05f, plane.length * 0.8f}, skin.extra)});
}

// Two thin boxes crossed at right angles make four blades, and a red hub sits 0.05 behind them on
// z.
std::shared_ptr<eng::Model> bladeModel() {
    const eng::Color grey{0.25f, 0.27f, 0.3f, 1};
    return shapesModel("normal blade",
                       {boxPart({0, 0, 0}, {0.9f, 0.08f, 0.04f}, grey), boxPart({0, 0, 0}, {0.08f, 0.9f, 0.04f}, grey),
                        boxPart({0, 0, -0.05f}, {0.22f, 0.22f, 0.15f}, {0.85f, 0.2f, 0.2f, 1})});
}

// Extras for every epic skin on every plane, under `root`: child s = skin s, its child p = plane p.
void addEpicExtras(eng::Engine& e, SceneObject* root, const ShopContent& shop, const PlaneContent& planes) {
    // Each skin and plane pair gets its own model: 6 skins on 5 planes make 30. The nesting order
    // is what lets other code reach a part by skin index and then plane index, so nothing else may
    // be created under `root` ahead of these.
    for (size_t s = 0; s < shop.epic.size(); ++s) {
        SceneObject* skin = e.createObject("epicSkin" + std::to_string(s), root);
        for (size_t p = 0; p < planes.planes.size(); ++p) {
            SceneObject* part = e.createObject("plane" + std::to_string(p), skin);
            part->addComponent<eng::Renderer>()->setModel(epicExtras(shop.epic[s], planes.planes[p], s));
            // Only the plane parts are hidden; the skin objects above them stay active. Turning on
            // one part is therefore enough to show it, as long as its parents are active.
            part->setActive(false);
        }
    }
}

// Used for both the showcase turntable and the plane in the level, so the two propellers look
// alike. The offset of 1.3 along z is the same for every plane, unlike the epic extras, which
// scale with the plane.
SceneObject* addBlade(eng::Engine& e, SceneObject* parent) {
    SceneObject* o = e.createObject("normalBlade", parent);
    o->addComponent<eng::Renderer>()->setModel(bladeModel());
    o->transform().setLocalPosition({0, 0, 1.3f});
    return o;
}

// The stage in front of the main camera: a floor, the lit ring of an owned item, the turntable
// with a plane per plane, their extras and blade, the guns, the missiles and the crate.
shopObj* buildShowcase(eng::Engine& e, const ShopParts& parts, const ShopContent& shop) {
    // The holder is a child of the camera, so the whole stage keeps its place in view as the
    // camera moves.
    SceneObject* holder = e.createObject("shopObj", parts.mainCamera);
    auto* sO = holder->addComponent<shopObj>();
    SceneObject* stage = e.createObject("container", holder);
    // NormalCamPos is read from the component just added, so the stage starts at that component's
    // own default pose. The stage then leans 12 degrees about x.
    stage->transform().setLocalPosition(sO->NormalCamPos);
    stage->transform().setLocalEulerAngles({-12, 0, 0});
    sO->container = stage;
    SceneObject* floor = e.createObject("shopImg", stage);
    floor->transform().setLocalPosition({0, -0.55f, 0});
    auto* floorModel = floor->addComponent<eng::Renderer>();
    floorModel->setModel(
        shapesModel("stage floor", {{eng::Shape::Cylinder, {0, 0, 0}, {0, 0, 0}, {4.2f, 0.16f, 4.2f}, {0.2f, 0.26f, 0.42f, 1}}}));
    sO->shopImg = floorModel;
    // The ring is 0.4 wider than the floor and sits 0.05 lower, so it shows as a rim around the
    // floor's edge. It is a separate object from the floor so that it can be switched by itself.
    SceneObject* ring = e.createObject("UnlockObj", stage);
    ring->transform().setLocalPosition({0, -0.6f, 0});
    ring->addComponent<eng::Renderer>()->setModel(
        shapesModel("stage ring", {{eng::Shape::Cylinder, {0, 0, 0}, {0, 0, 0}, {4.6f, 0.1f, 4.6f}, {1, 0.78f, 0.25f, 1}}}));
    sO->UnlockObj = ring;

    // Everything on display hangs under the turntable and turns with it. The floor, ring and smoke
    // are its siblings and stay still.
    SceneObject* turntable = e.createObject("rotParent", stage);
    sO->rotParent = turntable;
    SceneObject* planeParent = e.createObject("planeParent", turntable);
    sO->planeParent = planeParent;
    for (size_t p = 0; p < parts.planes->planes.size(); ++p) {
        SceneObject* model = e.createObject("plane" + std::to_string(p), planeParent);
        auto* body = model->addComponent<eng::Renderer>();
        body->setModel(planeModel(parts.planes->planes[p]));
        // The renderers are stored in plane order, so jetSkin[p] belongs to plane p, the same
        // index that picks its epic part. All the planes start hidden.
        sO->jetSkin.emplace_back(body);
        model->setActive(false);
    }
    SceneObject* extras = e.createObject("epicJetObj", turntable);
    addEpicExtras(e, extras, shop, *parts.planes);
    sO->epicJetObj = extras;
    sO->normalBlade = addBlade(e, turntable);

    // One model per gun colour, each hidden on its own while their parent stays active. The
    // missiles below work the other way round: their shared parent is hidden and the single meshes
    // are not.
    SceneObject* guns = e.createObject("gunParent", turntable);
    for (size_t g = 0; g < parts.planes->gunColors.size(); ++g) {
        SceneObject* gun = e.createObject("gun" + std::to_string(g), guns);
        gun->addComponent<eng::Renderer>()->setModel(shapesModel(
            "showcase gun " + std::to_string(g), {boxPart({0, 0, 0}, {0.5f, 0.5f, 2.4f}, parts.planes->gunColors[g]),
                                                  boxPart({0, -0.5f, -0.6f}, {0.35f, 0.7f, 0.4f}, {0.3f, 0.3f, 0.35f, 1})}));
        gun->setActive(false);
    }
    // Both fields point at the same parent object, so hiding one hides the other.
    sO->gunParent = guns;
    sO->gunObj = guns;
    SceneObject* rockets = e.createObject("RocketParent", turntable);
    const eng::Color rocketColors[] = {{0.92f, 0.32f, 0.25f, 1}, {0.3f, 0.55f, 0.95f, 1}, {0.35f, 0.8f, 0.4f, 1},
                                       {1, 0.6f, 0.15f, 1},      {0.7f, 0.4f, 0.9f, 1},   {0.95f, 0.85f, 0.3f, 1}};
    // Six missiles that differ only in the colour of the body. The cylinder and the cone are
    // turned 90 degrees about x to lie along z, with the cone's centre 1.4 ahead as the nose.
    for (size_t r = 0; r < std::size(rocketColors); ++r) {
        SceneObject* mesh = e.createObject("Rockets" + std::to_string(r), rockets);
        auto* rocket = mesh->addComponent<eng::Renderer>();
        rocket->setModel(shapesModel("showcase missile " + std::to_string(r),
                                     {{eng::Shape::Cylinder, {0, 0, 0}, {90, 0, 0}, {0.5f, 2.2f, 0.5f}, rocketColors[r]},
                                      {eng::Shape::Cone, {0, 0, 1.4f}, {90, 0, 0}, {0.5f, 0.6f, 0.5f}, {0.9f, 0.9f, 0.92f, 1}}}));
        sO->Rockets.emplace_back(rocket);
    }
    sO->RocketParent = rockets;
    rockets->setActive(false);
    SceneObject* crate = e.createObject("crateObj", turntable);
    crate->addComponent<eng::Renderer>()->setModel(
        shapesModel("showcase crate", {boxPart({0, 0, 0}, {1.8f, 1.3f, 1.3f}, {0.6f, 0.4f, 0.2f, 1}),
                                       boxPart({0, 0.7f, 0}, {1.9f, 0.2f, 1.4f}, {0.95f, 0.75f, 0.2f, 1})}));
    crate->addComponent<eng::Animator>();
    crate->setActive(false);
    sO->crateObj = crate;
    // A single puff of 24 particles at time 0. With no steady rate, no loop and no play on awake,
    // it stays quiet until it is told to play. It hangs on the stage, not the turntable, so it
    // does not turn.
    auto* smoke = e.createObject("smokePart", stage)->addComponent<eng::ParticleSystem>();
    smoke->looping = false;
    smoke->playOnAwake = false;
    smoke->duration = 0.6f;
    smoke->rateOverTime = 0;
    smoke->bursts = {{0, 24}};
    smoke->startLifetime = {0.4f, 0.9f};
    smoke->startSpeed = {1.5f, 3.5f};
    smoke->startSize = {0.3f, 0.7f};
    smoke->startColor = {1, 0.95f, 0.8f, 0.8f};
    smoke->shape = eng::ParticleShape::Sphere;
    smoke->shapeRadius = 1;
    sO->smokePart = smoke;
    sO->sM = parts.shop;
    // The stage is hidden last, once all its parts are wired up. Parts that were left active, such
    // as the floor and ring, appear as soon as it is switched on.
    stage->setActive(false);
    return sO;
}

// Builds one card and wires it to its skin. `index` is the skin's place in its own list, so a
// common and an epic card can share a number; the `epic` flag tells them apart. `sO` is null in a
// scene without a main camera, and the card then stores that null.
shopItems* buildCard(eng::Engine& e, SceneObject* page, const ShopParts& parts, shopObj* sO, const SkinEntry& skin, bool epic,
                     int index) {
    // Cards fill rows from the left. Index 4 has remainder 1 and quotient 1, so it lands in the
    // middle column of the second row, at (0, -40).
    const eng::Vec2 at{-340.0f + 340.0f * static_cast<float>(index % kColumns),
                       330.0f - 370.0f * static_cast<float>(index / kColumns)};
    const std::string family = epic ? "epic" : "common";
    const std::string name = family + "Skin" + std::to_string(index);
    SceneObject* o = uiWidget(e, page, name, at, kCardSize);
    auto* card = o->addComponent<shopItems>();
    card->isEpic = epic;
    card->sI = index;
    // The same numbering as the tabs in buildShopPanel: 0 for common and 1 for epic. The two must
    // stay in step.
    card->selectedNo = epic ? 1 : 0;
    card->UnlocklevelNo = skin.UnlocklevelNo;
    card->Money = skin.Money;
    card->skinName = skin.name;
    card->rvLoction = "shop";
    card->sM = parts.shop;
    card->UI = parts.UI;
    card->armoryUI = parts.armory;
    card->sO = sO;
    card->BorderImg = o->addComponent<eng::Image>("card_unlocked");
    o->addComponent<eng::Button>()->onClick.addOperation(card, "OnButtonPress");
    card->rVI = o->addComponent<RvImpressCaller>();
    card->rVI->EventName = "rv_impress_";

    // First entry of the SelectedObj list, a bar along the top of the card. The equipped badge is
    // added further down as the second entry, and both start hidden.
    SceneObject* selected = uiWidget(e, o, "SelectedObj", {0, 160}, {300, 16});
    card->SlecetedImg = selected->addComponent<eng::Image>("bar_fill");
    selected->setActive(false);
    card->SelectedObj.emplace_back(selected);
    // The sprite is found by position: the epic skin at index 4 uses "skin_epic_4". Reordering
    // skins in the shop file therefore gives them other pictures, as well as other textures
    // through epicTexture and commonTexture.
    card->itemImg = picture(e, o, "itemImg", {0, 60}, {170, 120}, std::string("skin_") + family + "_" + std::to_string(index));
    card->ItemNameText = label(e, o, "ItemNameText", {0, 138}, {300, 50}, 40, skin.name);
    // The name is created third and moved up to second, so the children begin SelectedObj,
    // ItemNameText, itemImg. Adding a child above this line shifts that order.
    card->ItemNameText->object().transform().setSiblingIndex(1);

    // The cash and video buttons fill the same spot and both call BuyItem on the card. Only one is
    // meant to show at a time, so the video button starts hidden.
    SceneObject* buyable = uiWidget(e, o, "UnLockedItemObj", {0, -105}, {300, 110});
    SceneObject* cash = opButton(e, buyable, name + "Cash", {0, 0}, {280, 96}, card, "BuyItem");
    card->cashButton = cash->addComponent<eng::Image>("button");
    picture(e, cash, "coin", {-95, 0}, {54, 54}, "coin");
    // Not "...Price" alone: the armory's cards end so, and the autopilot tells them apart by it.
    card->ItemPriceText = label(e, cash, name + "Money", {30, 0}, {200, 90}, 52);
    card->CashButton = cash;
    SceneObject* rv = opButton(e, buyable, name + "Rv", {0, 0}, {280, 96}, card, "BuyItem");
    rv->addComponent<eng::Image>("button_video");
    card->rvGeted = &picture(e, rv, "rvGeted", {-95, 0}, {64, 58}, "icon_video")->object();
    label(e, rv, "label", {30, 0}, {200, 90}, 44, "看视频");
    card->RvButton = rv;
    rv->setActive(false);
    card->UnLockedItemObj = buyable;

    // Takes the same place as the buyable group above. Both are left active here, so it is for the
    // card to choose between them when it refreshes.
    SceneObject* locked = uiWidget(e, o, "LockedItemObj", {0, -105}, {300, 110});
    card->lockObj = &picture(e, locked, "lockObj", {-110, 0}, {56, 64}, "icon_lock")->object();
    card->reachLevelText = label(e, locked, "reachLevelText", {20, 0}, {260, 90}, 42);
    card->LockedItemObj = locked;

    SceneObject* equipped = uiWidget(e, o, "EquippedObj", {0, 60}, {200, 50});
    equipped->addComponent<eng::Image>("badge_equipped");
    label(e, equipped, "label", {0, 0}, {200, 50}, 32, "已装备");
    equipped->setActive(false);
    card->SelectedObj.emplace_back(equipped);
    // Only epic cards get the mark for a new skin. Indicator is left unassigned on common cards,
    // so code that handles both kinds has to allow for that.
    if (epic) {
        auto* dot = picture(e, o, "Indicator", {140, 160}, {54, 54}, "dot_new");
        label(e, &dot->object(), "label", {0, 0}, {54, 54}, 32, "新");
        dot->object().setActive(false);
        card->Indicator = &dot->object();
    }
    return card;
}

void buildShopPanel(eng::Engine& e, const ShopParts& parts, shopObj* sO, const ShopContent& content) {
    shopmanager* shop = parts.shop;
    SceneObject* panel = hudPanel(e, parts.canvas, "shopPanel", false);
    shop->shopPanel = panel;
    // The top of the screen stays clear: the showcase stands there.
    label(e, panel, "shopTitle", {-150, 880}, {600, 110}, 72, "皮肤商店")->color = {1, 0.85f, 0.25f, 1};
    labelButton(opButton(e, panel, "CloseShopButton", {390, 880}, {230, 110}, shop, "CloseShop"), "button_plain", "关闭");
    SceneObject* back = uiWidget(e, panel, "containerImg", {0, -300}, {1070, 1300});
    shop->containerImg = back->addComponent<eng::Image>("panel");
    // One colour per tab, in tab order, for the panel behind the cards.
    shop->containerColor = {{0.85f, 0.9f, 1, 1}, {1, 0.85f, 0.95f, 1}};
    const char* tabs[] = {"普通皮肤", "史诗皮肤"};
    // Tab 0 is common and tab 1 is epic, and each passes its number to ShopClick. HeaderImgs,
    // HeaderText, headerAnim and containerObj each gain one entry a pass, so index t means the
    // same tab in all four. A new tab needs an entry in each, plus a colour in containerColor.
    for (int t = 0; t < 2; ++t) {
        SceneObject* tab = opButton(e, back, t == 0 ? "commonTab" : "epicTab", {-265.0f + 530.0f * static_cast<float>(t), 570},
                                    {500, 120}, shop, "ShopClick", eng::OpArg{t});
        shop->HeaderImgs.emplace_back(tab->addComponent<eng::Image>("button_plain"));
        shop->HeaderText.emplace_back(label(e, tab, "label", {0, 0}, {500, 120}, 54, tabs[t]));
        shop->headerAnim.emplace_back(tab->addComponent<eng::Animator>());
        SceneObject* page = uiWidget(e, back, t == 0 ? "commonContainer" : "epicContainer", {0, -90}, {1040, 1100});
        // Only the common page starts visible. Both pages occupy the same area, so two active
        // pages would lie on top of each other.
        page->setActive(t == 0);
        shop->containerObj.emplace_back(page);
        const auto& skins = t == 0 ? content.common : content.epic;
        // The loop counter becomes the card's index, which keeps cards in the order of the content
        // file.
        for (size_t i = 0; i < skins.size(); ++i) buildCard(e, page, parts, sO, skins[i], t == 1, static_cast<int>(i));
    }
}

void buildMenuButtons(eng::Engine& e, const ShopParts& parts, DailyTimer* timer) {
    shopmanager* shop = parts.shop;
    SceneObject* menu = parts.UI ? parts.UI->menuPanel.get() : nullptr;
    // Without a menu there are no shop or daily buttons, and the fields set below, including the
    // timer's dailyIndi, are left as they were. The rest of the shop is still built.
    if (!menu) return;
    shop->menuPanel = menu;
    SceneObject* open = opButton(e, menu, "shopButton", {390, 130}, {230, 140}, shop, "OpenShop", eng::OpArg{false});
    labelButton(open, "button", "商店", 48);
    shop->shopButton = open;
    // Two separate marks on the shop button, on the right for a new skin and on the left, with a
    // coin, for something to buy. Both start hidden and are stored on the shop, which switches
    // them.
    auto* dot = picture(e, open, "SkinIndi", {100, 62}, {56, 56}, "dot_new");
    label(e, &dot->object(), "label", {0, 0}, {56, 56}, 34, "新");
    dot->object().setActive(false);
    shop->SkinIndi = &dot->object();
    auto* buy = picture(e, open, "buyIndi", {-100, 62}, {56, 56}, "coin");
    buy->object().setActive(false);
    shop->buyIndi = &buy->object();

    SceneObject* daily = opButton(e, menu, "dailyButton", {390, -30}, {230, 140}, shop, "openDailyReward");
    labelButton(daily, "button", "每日奖励", 40);
    shop->dailyButton = daily;
    auto* ready = picture(e, daily, "dailyIndi", {100, 62}, {56, 56}, "dot_new");
    label(e, &ready->object(), "label", {0, 0}, {56, 56}, 34, "!");
    ready->object().setActive(false);
    timer->dailyIndi = &ready->object();
}

DailyReward* buildSlot(eng::Engine& e, SceneObject* days, const ShopParts& parts, DailyTimer* timer, const ShopContent& content,
                       size_t day) {
    // Four slots on the first row, the rest on the second.
    const bool top = day < 4;
    // Slots are 230 apart and each row is centred: days 0 to 3 run from -345 to 345, days 4 to 6
    // from -230 to 230. The object names and the claim buttons count from 1, so index 0 is "day1".
    const float x = top ? -345.0f + 230.0f * static_cast<float>(day) : -230.0f + 230.0f * static_cast<float>(day - 4);
    SceneObject* o = uiWidget(e, days, "day" + std::to_string(day + 1), {x, top ? 190.0f : -150.0f}, {210, 320});
    auto* slot = o->addComponent<DailyReward>();
    slot->money = content.slots[day].money;
    slot->isSpecial = content.slots[day].isSpecial;
    slot->sM = parts.shop;
    slot->dT = timer;
    // Lists the sprites of all the epic skins in index order, so an entry's position is the skin's
    // number.
    for (size_t s = 0; s < content.epic.size(); ++s) slot->skins.push_back("skin_epic_" + std::to_string(s));
    slot->Borderimg = o->addComponent<eng::Image>("card_unlocked");
    slot->dayAnim = o->addComponent<eng::Animator>();
    slot->_dayText = label(e, o, "_dayText", {0, 120}, {200, 60}, 40);
    SceneObject* money = uiWidget(e, o, "moneyObj", {0, 20}, {200, 110});
    picture(e, money, "coin", {0, 0}, {90, 90}, "coin");
    slot->moneyObj = money;
    // The coin and the skin picture share one spot, and the coin is the one shown at first, even
    // for a special slot. The slot itself swaps them according to isSpecial.
    SceneObject* special = uiWidget(e, o, "specialObj", {0, 20}, {200, 110});
    slot->specialImage = picture(e, special, "specialImage", {0, 0}, {170, 110}, "skin_epic_0");
    slot->specialObj = special;
    special->setActive(false);
    slot->ItemText = label(e, o, "ItemText", {0, -60}, {200, 60}, 40);
    // The dimming picture covers the whole slot and is left visible, so a slot looks unavailable
    // until its component says otherwise.
    auto* dim = picture(e, o, "unavailable", {0, 0}, {210, 320}, "card_lock");
    slot->_activeOnUnavailable.emplace_back(&dim->object());
    auto* tick = picture(e, o, "tickObj", {0, -118}, {180, 56}, "badge_equipped");
    label(e, &tick->object(), "label", {0, 0}, {180, 56}, 32, "已领取");
    tick->object().setActive(false);
    slot->tickObj = &tick->object();
    // The early claim button stands where the collected badge does. Both start hidden, and the
    // slot should show at most one of them.
    SceneObject* early = opButton(e, o, "RvClaim" + std::to_string(day + 1), {0, -118}, {200, 70}, slot, "RvGrandReward");
    early->addComponent<eng::Image>("button_video");
    picture(e, early, "mark", {-66, 0}, {50, 46}, "icon_video");
    label(e, early, "label", {22, 0}, {140, 64}, 30, "提前领");
    early->setActive(false);
    slot->AdsIcon = early;
    return slot;
}

void buildDailyPanel(eng::Engine& e, const ShopParts& parts, const ShopContent& content, DailyTimer* timer) {
    shopmanager* shop = parts.shop;
    SceneObject* panel = hudPanel(e, parts.canvas, "dailyRewardPanel", false);
    shop->dailyRewardPanel = panel;
    SceneObject* card = dialogCard(e, panel, {0, 0}, {1020, 1300}, "每日奖励");
    SceneObject* days = uiWidget(e, card, "days", {0, 40}, {1000, 700});
    DailyReward* previous = nullptr;
    // Slots join the timer's list in day order and each is linked to the one after it. With three
    // slots, 0 points to 1 and 1 to 2, while the last one's NextDr is not assigned.
    for (size_t d = 0; d < content.slots.size(); ++d) {
        DailyReward* slot = buildSlot(e, days, parts, timer, content, d);
        timer->dR.emplace_back(slot);
        if (previous) previous->NextDr = slot;
        previous = slot;
    }
    SceneObject* barBack = uiWidget(e, card, "dailyFillBack", {0, -370}, {800, 34});
    barBack->addComponent<eng::Image>("bar_back");
    SceneObject* barFill = uiWidget(e, barBack, "dailyFill", {0, 0}, {0, 0});
    auto* fillRect = barFill->getComponent<eng::RectTransform>();
    // The fill first takes the full size of its background. The pivot on the left edge keeps that
    // end fixed, so a change of width moves only the right end.
    fillRect->stretch();
    fillRect->pivot = {0, 0.5f};
    barFill->addComponent<eng::Image>("bar_fill");
    // The easing component sits on the background and is given both rectangles, as it needs the
    // full width to work out the filled one.
    auto* eased = barBack->addComponent<EasedFillBar>();
    eased->barFill = fillRect;
    eased->barBackground = barBack->getComponent<eng::RectTransform>();
    timer->dayFill = eased;
    timer->Time = label(e, card, "Time", {0, -440}, {900, 70}, 40);
    timer->CliamButton =
        labelButton(opButton(e, card, "CliamButton", {0, -545}, {460, 130}, shop, "GrantDailyReward"), "button", "领取");
    timer->BackButton =
        labelButton(opButton(e, card, "BackButton", {0, -545}, {460, 130}, shop, "closeDailyReward"), "button_plain", "关闭");
    // The claim and close buttons have the same position, so one must be hidden whenever the other
    // shows. The panel starts with only the close button.
    timer->CliamButton->setActive(false);

    // The skin a skin slot paid, on the showcase above a short card.
    SceneObject* reveal = hudPanel(e, parts.canvas, "dailyRewardSkinUnlockPanel", false);
    shop->dailyRewardSkinUnlockPanel = reveal;
    // The card is placed low and the panel gets no shade of its own, which leaves the space above
    // it clear for the showcase.
    SceneObject* revealCard = uiWidget(e, reveal, "card", {0, -420}, {900, 560});
    revealCard->addComponent<eng::Image>("panel");
    label(e, revealCard, "title", {0, 170}, {860, 110}, 68, "获得新皮肤！")->color = {1, 0.85f, 0.25f, 1};
    label(e, revealCard, "hint", {0, 50}, {860, 80}, 40, "已为你装备");
    labelButton(opButton(e, revealCard, "CloseDailyUnlockButton", {0, -150}, {420, 130}, shop, "CloseDailyUnlockPanel"), "button",
                "好的");
}

void buildUnlockOffer(eng::Engine& e, const ShopParts& parts, const ShopContent& content) {
    RewardLoader* rL = parts.UI ? parts.UI->rL.get() : nullptr;
    // The offer depends on a RewardLoader already set on the UI. Without one nothing is built, and
    // the shop's rS is not assigned either.
    if (!rL) return;
    rL->loadVal = content.loadVal;
    rL->sM = parts.shop;
    // The loader's own object serves as the bar: the background, fill and percentage are added to
    // it instead of to a new object.
    SceneObject* bar = &rL->object();
    rL->bar = bar;
    auto* back = bar->addComponent<eng::Image>("bar_back");
    (void)back;
    SceneObject* fillObj = uiWidget(e, bar, "Filler", {0, 0}, {0, 0});
    fillObj->getComponent<eng::RectTransform>()->stretch();
    auto* fill = fillObj->addComponent<eng::Image>("bar_cards");
    // The fill amount counts only for a Filled image, so the type is set first and the bar then
    // starts empty.
    fill->type = eng::ImageType::Filled;
    fill->setFillAmount(0);
    rL->Filler = fill;
    rL->percentText = label(e, bar, "percentText", {0, 0}, {420, 120}, 40);

    SceneObject* panel = hudPanel(e, parts.canvas, "UnlockPanel", false);
    // Lightly shaded: it takes the taps meant for the win panel, and the showcase shows through.
    panel->addComponent<eng::Image>("shade_light");
    rL->UnlockPanel = panel;
    SceneObject* card = uiWidget(e, panel, "card", {0, -420}, {940, 640});
    // Nearly opaque: the win panel under it must not read through the offer.
    auto* border = card->addComponent<eng::Image>("loot_back");
    label(e, card, "title", {0, 235}, {900, 100}, 66, "解锁新皮肤")->color = {1, 0.85f, 0.25f, 1};
    rL->newItemText = label(e, card, "newItemText", {0, 140}, {900, 70}, 42);
    rL->UnlockRewardText = label(e, card, "UnlockRewardText", {0, 60}, {900, 90}, 60);
    auto* shower = card->addComponent<RewardShower>();
    shower->BordImg = border;
    shower->rewardsWords = content.rewardsWords;
    shower->collectedtext = label(e, card, "collectedtext", {0, -40}, {900, 90}, 58);
    shower->collectedtext->color = {0.45f, 0.95f, 0.5f, 1};
    shower->itemUnlockObj = picture(e, card, "itemUnlockObj", {0, -150}, {300, 70}, "badge_equipped");
    label(e, &shower->itemUnlockObj->object(), "label", {0, 0}, {300, 70}, 40, "已解锁");
    // The unlocked badge overlaps the button area below, so it stays hidden while the buttons are
    // offered.
    shower->itemUnlockObj->object().setActive(false);
    shower->rewardAnim = card->addComponent<eng::Animator>();
    // The shower is given the whole panel, not just the card it sits on, so hiding shownObj also
    // removes the shade that takes the taps.
    shower->shownObj = panel;
    SceneObject* buttons = uiWidget(e, card, "ButtonObj", {0, -170}, {900, 240});
    SceneObject* claim = opButton(e, buttons, "RewardClaimButton", {0, 40}, {520, 130}, rL, "RVBuyItems");
    claim->addComponent<eng::Image>("button_video");
    picture(e, claim, "mark", {-180, 0}, {76, 68}, "icon_video");
    label(e, claim, "label", {40, 0}, {380, 120}, 52, "免费领取");
    labelButton(opButton(e, buttons, "NoThanksButton", {0, -90}, {300, 80}, rL, "NoThanks"), "button_plain", "不用了", 40);
    shower->ButtonObj = buttons;
    // The loader and the shop share this one shower, so a reward from either side plays on the
    // same card.
    rL->rS = shower;
    parts.shop->rS = shower;
}

}  // namespace

// Reads the shop file from top to bottom and stops at the first bad value, since fail throws. The
// builders can then rely on the ranges checked here, such as at least one epic skin and no more
// than seven day slots.
ShopContent ShopContent::load(eng::Content& content) {
    const ContentNode n = content.load(kShopFile);
    ShopContent s;
    // Reads one list of skins into `out`. The "extra" colour is read only for epic skins; a common
    // skin gets white there and need not name one.
    const auto skins = [&](const char* key, std::vector<SkinEntry>& out, bool epic) {
        const ContentNode list = n[key];
        for (const ContentNode& k : list.elements()) {
            SkinEntry skin{k["name"].asString(), k["color"].asColor(), epic ? k["extra"].asColor() : eng::Color{1, 1, 1, 1},
                           k["UnlocklevelNo"].asInt(), k["Money"].asInt()};
            if (skin.UnlocklevelNo < 1 || skin.UnlocklevelNo > 1'000'000) k["UnlocklevelNo"].fail("a level from 1 to 1,000,000");
            if (skin.Money < 0 || skin.Money > 100'000'000) k["Money"].fail("a price from 0 to 100,000,000 coins");
            out.push_back(skin);
        }
        if (out.empty()) list.fail("needs at least one skin");
    };
    skins("common", s.common, false);
    skins("epic", s.epic, true);
    // The size has to be greater than the index: if the bladeless skin were number 2, at least
    // three epic skins would be needed.
    if (s.epic.size() <= static_cast<size_t>(shopmanager::kBladelessEpicSkin))
        n["epic"].fail("needs epic skin " + std::to_string(shopmanager::kBladelessEpicSkin) + ", the one without the blade");
    const ContentNode daily = n["daily"];
    const double wait = daily["msToWait"].asDouble();
    // Written as a negated range so that a value which is not a number fails too. The upper limit
    // is 2,592,000,000 ms, more than a 32-bit int holds, hence the 30.0 in the product and the
    // long long below.
    if (!(wait >= 1000 && wait <= 30.0 * 86'400'000)) daily["msToWait"].fail("a wait from 1 s to 30 days in ms");
    s.msToWait = static_cast<long long>(wait);
    for (const ContentNode& slot : daily["slots"].elements()) {
        // A slot that does not mention isSpecial is a plain money slot, but every slot has to give
        // its money.
        DailySlot d{slot["money"].asInt(), slot.getBool("isSpecial", false)};
        if (d.money < 0 || d.money > 100'000'000) slot["money"].fail("coins from 0 to 100,000,000");
        s.slots.push_back(d);
    }
    // Seven is what the two rows of buildSlot hold. An eighth would be centred at 460 with its
    // right edge at 565, beyond the 1000 wide area for the days.
    if (s.slots.empty() || s.slots.size() > 7) daily["slots"].fail("one to seven day slots");
    s.loadVal = n["unlockBar"]["loadVal"].asFloat();
    // Zero would never move the bar. At the default of 0.34, three steps add up to 1.02, enough to
    // fill it.
    if (s.loadVal <= 0 || s.loadVal > 1) n["unlockBar"]["loadVal"].fail("a step above 0 and at most 1");
    for (const ContentNode& w : n["rewardsWords"].elements()) s.rewardsWords.push_back(w.asString());
    if (s.rewardsWords.empty()) n["rewardsWords"].fail("needs at least one cheering word");
    return s;
}

void buildShop(eng::Engine& e, const ShopParts& parts, const ShopContent& content) {
    shopmanager* shop = parts.shop;
    // The shop, the canvas and the plane content are required, and without any one of them nothing
    // is built. The camera, plane, UI and armory may be null, and the parts that need them are
    // then skipped or left unset.
    if (!shop || !parts.canvas || !parts.planes) return;
    shop->armoryUI = parts.armory;
    // Textures and colours are added in pairs, so entry i of both lists is skin i. They are
    // appended without clearing, so this should run once for each shopmanager.
    for (size_t i = 0; i < content.common.size(); ++i) {
        shop->jetCommonMat.push_back(ShopContent::commonTexture(i));
        shop->commonColors.push_back(content.common[i].color);
    }
    for (size_t i = 0; i < content.epic.size(); ++i) {
        shop->jetEpicMat.push_back(ShopContent::epicTexture(i));
        shop->epicColors.push_back(content.epic[i].color);
    }
    if (planeCntrlr* pC = parts.plane) {
        // The level's plane gets the same tree of extras as the showcase, so one pair of skin and
        // plane indices works on both. If the plane has no holder for them, epicExtraObj stays
        // empty but the blade is still added.
        if (SceneObject* extras = pC->epicExtras.get()) addEpicExtras(e, extras, content, *parts.planes);
        shop->epicExtraObj = pC->epicExtras;
        shop->normalBlade = addBlade(e, &pC->object());
    }
    // Built before the shop panel because each card stores this pointer. It is null without a main
    // camera.
    shopObj* sO = parts.mainCamera ? buildShowcase(e, parts, content) : nullptr;
    shop->sO = sO;
    buildShopPanel(e, parts, sO, content);
    // The daily timer starts after the shop, whose pools its skin slots draw from.
    auto* timer = e.createObject("DailyTimer", &shop->object())->addComponent<DailyTimer>();
    timer->msToWait = content.msToWait;
    timer->sM = shop;
    buildDailyPanel(e, parts, content, timer);
    buildMenuButtons(e, parts, timer);
    buildUnlockOffer(e, parts, content);
}

}  // namespace scenes

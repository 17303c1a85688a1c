/*
 * Reads the level's economy settings, checks them and builds the objects that use them.
 * EconomyContent::load turns the content file into plain values, and buildEconomy spends those on
 * effect pools, reward labels, HUD counters, win-panel texts, two multiplier meters and the
 * purchase buttons. The EconomyManager and the metamanager are created first, because the later
 * steps fill in their fields and hand the manager to the meters. Objects whose display depends on
 * later events are left inactive.
 */
#include "scenes/run/EconomyBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/MetaConfig.h"
#include "game/base/MetaDataSaver.h"
#include "game/base/metamanager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/IapManager.h"
#include "game/run/moneymeter.h"
#include "scenes/BuilderParts.h"
#include "scenes/run/HudLayout.h"

namespace scenes {

namespace {

using eng::SceneObject;

constexpr const char* kMeterSwingFile = "anim/moneymeter.json";

// A pool size: at least one entry, and few enough to build.
int economyPoolSize(const eng::ContentNode& pools, const std::string& key, int fallback) {
    // The range check covers the fallback as well as a configured value: 1 and 256 pass, 0 and 257
    // fail.
    const int n = pools.getInt(key, fallback);
    if (n < 1 || n > 256) pools[key].fail("needs 1 to 256 entries, has " + std::to_string(n));
    return n;
}

// A one-shot effect: all count particles leave at time 0 and nothing loops. It is returned
// inactive, so a pool entry stays out of sight until something switches its object on.
SceneObject* effectBurst(eng::Engine& e, SceneObject* parent, const std::string& name, int count) {
    SceneObject* o = e.createObject(name, parent);
    auto* ps = o->addComponent<eng::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->playOnAwake = true;
    ps->bursts.push_back({0, count});
    o->setActive(false);
    return o;
}

// Gives every object the same 400 by 100 size; callers that need another one overwrite sizeDelta
// or stretch the rectangle afterwards.
SceneObject* hudObject(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {400, 100};
    return o;
}

// Returns the text component rather than its object, so a caller that wants to change the
// rectangle goes back through object().
eng::Text* hudText(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at) {
    return hudObject(e, parent, name, at)->addComponent<eng::Text>();
}

// The g format drops trailing zeros, so 2.0 reads "x2" and 1.5 reads "x1.5".
std::string zoneLabel(float multiplier) { return fmt::format("x{:g}", multiplier); }

// The meter as a player sees it: a strip of zones with their multipliers, the needle the swing
// moves over them, the amount to win above and the claim button below.
void buildMeter(eng::Engine& e, SceneObject* winPanel, const char* name, bool isBrick, const EconomyContent& c,
                EconomyManager* eM, const HudPlace& at) {
    SceneObject* o = hudObject(e, winPanel, name, at.at);
    auto* meter = o->addComponent<moneymeter>();
    meter->eM = eM;
    meter->isBrick = isBrick;
    meter->multiplier = c.multiplier;
    meter->multiplayRewardtext = amountText(e, o, "multiplayRewardtext", {0, 90}, isBrick, 46);
    // The strip is 400 units wide however many zones it has: five zones get 80 each.
    // EconomyContent::load refuses an empty list, which keeps this division from being by zero.
    const float zoneWidth = 400.0f / static_cast<float>(c.multiplier.size());
    meter->zoneWidth = zoneWidth;
    for (size_t i = 0; i < c.multiplier.size(); ++i) {
        // Centres the strip on the meter. With five zones of 80, zone 0 lies at (0 - 2) * 80 =
        // -160, zone 2 at 0 and zone 4 at 160.
        const float x = (static_cast<float>(i) - static_cast<float>(c.multiplier.size() - 1) * 0.5f) * zoneWidth;
        SceneObject* zone = hudObject(e, o, "zone" + std::to_string(i), {x, 0});
        // Four units narrower than its slot, which leaves a visible gap between neighbours without
        // moving their centres.
        zone->getComponent<eng::RectTransform>()->sizeDelta = {zoneWidth - 4, 60};
        // The image name comes from the multiplier, not from the index, so zones of equal value
        // share a picture: 3 gives "meter_zone_3". A new multiplier in the content therefore needs
        // an image of that name.
        zone->addComponent<eng::Image>(fmt::format("meter_zone_{:g}", c.multiplier[i]));
        zone->addComponent<eng::Text>(zoneLabel(c.multiplier[i]))->fontSize = 34;
    }
    // The needle marks its zone from above and below, so the zone's own "x3" stays readable.
    SceneObject* needle = hudObject(e, o, "needle", {0, 0});
    needle->getComponent<eng::RectTransform>()->sizeDelta = {14, 120};
    // A zone reaches 30 units above and below the centre. A mark 26 high at 44 covers 31 to 57, so
    // it clears the zone by one unit. Both marks are children of the needle and move with it.
    for (const auto& [part, y] : {std::pair{"needleTop", 44.0f}, std::pair{"needleBottom", -44.0f}}) {
        SceneObject* mark = hudObject(e, needle, part, {0, y});
        mark->getComponent<eng::RectTransform>()->sizeDelta = {14, 26};
        mark->addComponent<eng::Image>("needle");
    }
    meter->needle = needle->getComponent<eng::RectTransform>();
    auto* swing = o->addComponent<eng::Animator>();
    swing->setController(eng::AnimatorController::load(*e.content(), kMeterSwingFile));
    meter->Anim = swing;

    SceneObject* claim = hudObject(e, o, isBrick ? "RVExtraBricks" : "RVExtraMoney", {0, -110});
    claim->getComponent<eng::RectTransform>()->sizeDelta = {340, 100};
    claim->addComponent<eng::Image>("button");
    // Both meters bind this same operation name; the target differs, and its isBrick tells the two
    // currencies apart.
    claim->addComponent<eng::Button>()->onClick.addOperation(meter, "RVExtraMoney");
    auto* word = hudText(e, claim, "label", {0, 0});
    // Replaces the default size with the button's own, so the word follows the button if that is
    // resized.
    word->object().getComponent<eng::RectTransform>()->stretch();
    word->setText("多倍领取");
    word->fontSize = 44;
}

// Puts the no-ads pair and one holder for each configured item under a single IapManager object,
// placed by the HUD layout. An empty purchaseButtons list leaves just the no-ads pair.
void buildPurchaseButtons(eng::Engine& e, SceneObject* menuPanel, const EconomyContent& c) {
    SceneObject* root = hudObject(e, menuPanel, "IapManager", HudLayout::load(*e.content())[HudPiece::IapManager].at);
    auto* iapM = root->addComponent<IapManager>();
    SceneObject* noAds = labelButton(hudObject(e, root, "noAdsButton", {-300, 0}), "button_plain", "去广告", 40);
    noAds->getComponent<eng::RectTransform>()->sizeDelta = {200, 100};
    iapM->noAdsButton = noAds->addComponent<eng::Button>();
    // Shares its position with noAdsButton, so the two occupy the same spot in the row.
    iapM->noAdsDisableButton = hudObject(e, root, "noAdsDisableButton", {-300, 0});
    float x = 0;
    for (const auto& item : c.purchaseButtons) {
        SceneObject* holder = hudObject(e, root, "IapsButton_" + item.itemId, {x, 0});
        SceneObject* button = hudObject(e, holder, "button", {0, 0});
        button->addComponent<eng::Image>("button_plain");
        button->addComponent<eng::Button>();
        hudText(e, button, "label", {0, 0});
        // The IapsButton sits on the holder, while the image, the button and the label belong to
        // its child. storeItems keeps the order of the content list.
        auto* b = holder->addComponent<IapsButton>();
        b->itemId = item.itemId;
        b->itemName = item.itemName;
        b->Location = item.Location;
        b->iapM = iapM;
        iapM->storeItems.push_back(b);
        x += 220;
    }
}

}  // namespace

// Only ListCountPrice is required; pools, missileLabels, multiplier and purchaseButtons fall back
// to the defaults of the struct when left out. Range checks happen here so that buildEconomy can
// use the values without testing them again.
EconomyContent EconomyContent::load(eng::Content& content) {
    const eng::ContentNode n = content.load(kEconomyFile);
    EconomyContent c;
    c.ListCountPrice = n.intList("ListCountPrice");
    // The reward table is indexed by level; without an entry there is no reward to give.
    if (c.ListCountPrice.empty()) n["ListCountPrice"].fail("needs at least one reward");
    // Zero is allowed, for a level that pays nothing.
    for (size_t i = 0; i < c.ListCountPrice.size(); ++i)
        if (c.ListCountPrice[i] < 0) n["ListCountPrice"][i].fail("a reward cannot be negative");
    if (n.has("pools")) {
        const eng::ContentNode pools = n["pools"];
        c.moneyPool = economyPoolSize(pools, "moneyObj", c.moneyPool);
        c.obsMoneyPool = economyPoolSize(pools, "moneyObsObj", c.obsMoneyPool);
        c.brickPool = economyPoolSize(pools, "brickPc", c.brickPool);
    }
    c.missileLabels = n.getInt("missileLabels", c.missileLabels);
    if (c.missileLabels < 1 || c.missileLabels > 512) n["missileLabels"].fail("needs 1 to 512 labels");
    if (n.has("multiplier")) {
        // The list replaces the default five zones instead of adding to them.
        c.multiplier = n.floatList("multiplier");
        if (c.multiplier.empty()) n["multiplier"].fail("needs at least one zone");
        // The finite test is needed besides the range: NaN compares false with both bounds and
        // would pass them.
        for (size_t i = 0; i < c.multiplier.size(); ++i)
            if (!std::isfinite(c.multiplier[i]) || c.multiplier[i] < 0 || c.multiplier[i] > 100)
                n["multiplier"][i].fail("a multiplier is 0 to 100");
    }
    if (n.has("purchaseButtons")) {
        // An item without a Location is given "menu".
        for (const auto& b : n["purchaseButtons"].elements())
            c.purchaseButtons.push_back({b["itemId"].asString(), b["itemName"].asString(), b.getString("Location", "menu")});
    }
    return c;
}

LevelEconomy buildEconomy(eng::Engine& e, SceneObject* parent, SceneObject* hudCanvas, SceneObject* winPanel,
                          SceneObject* menuPanel) {
    // The economy file is read and checked before the first object is created.
    const EconomyContent c = EconomyContent::load(*e.content());
    LevelEconomy out;

    auto* metaM = e.createObject("metamanager", parent)->addComponent<metamanager>();
    metaM->metaData = MetaConfig::load(*e.content());
    metaM->revengeData = e.createObject("MetaDataSaver", parent)->addComponent<MetaDataSaver>();
    out.metaM = metaM;

    SceneObject* root = e.createObject("EconomyManager", parent);
    auto* eM = root->addComponent<EconomyManager>();
    out.eM = eM;
    eM->metaM = metaM;
    eM->ListCountPrice = c.ListCountPrice;
    for (int i = 0; i < c.moneyPool; ++i) eM->moneyObj.push_back(effectBurst(e, root, "moneyObj" + std::to_string(i), 12));
    // Effect and label are appended in the same pass, so moneyrewardObsText[i] belongs to
    // moneyObsObj[i]; keep the two lists in step. The label is a child of the effect and is
    // therefore hidden and shown with it.
    for (int i = 0; i < c.obsMoneyPool; ++i) {
        SceneObject* fx = effectBurst(e, root, "moneyObsObj" + std::to_string(i), 6);
        SceneObject* labelObj = e.createObject("moneyrewardObsText", fx);
        labelObj->transform().setLocalPosition({0, 1.5f, 0});
        eM->moneyrewardObsText.push_back(labelObj->addComponent<eng::TextLabel>());
        eM->moneyObsObj.push_back(fx);
    }
    for (int i = 0; i < c.brickPool; ++i) eM->brickPc.push_back(effectBurst(e, root, "brickPc" + std::to_string(i), 10));
    SceneObject* coinLabels = e.createObject("moneyrewardText", root);
    SceneObject* brickLabels = e.createObject("brickvalText", root);
    // One coin label and one brick label per pass, so both lists have missileLabels entries and an
    // index means the same position in each.
    for (int i = 0; i < c.missileLabels; ++i) {
        eM->moneyrewardText.push_back(e.createObject("coin" + std::to_string(i), coinLabels)->addComponent<eng::TextLabel>());
        eM->brickvalText.push_back(e.createObject("brick" + std::to_string(i), brickLabels)->addComponent<eng::TextLabel>());
    }

    // HUD: the brick counter and the boost, shown once the home base is unlocked.
    const HudLayout hud = HudLayout::load(*e.content());
    const HudPlace& bricksAt = hud[HudPiece::brickUINoText];
    eM->brickUINoText = amountText(e, hudCanvas, "brickUINoText", bricksAt.at, true, bricksAt.fontSize);
    // The metamanager holds the very object whose text the EconomyManager writes, so switching it
    // off hides the number itself.
    metaM->brickUIObj = &eM->brickUINoText->object();
    SceneObject* boost = hudObject(e, hudCanvas, "BaseBoostObj", hud[HudPiece::BaseBoostObj].at);
    eM->BoostNoText = hudText(e, boost, "BoostNoText", {0, 0});
    metaM->boostText = hudText(e, boost, "boostText", {-120, 0});
    metaM->DamagedBoostText = hudObject(e, boost, "DamagedBoostText", {0, 0});
    metaM->BaseBoostObj = boost;
    metaM->baseIndicator = hudObject(e, hudCanvas, "baseIndicator", hud[HudPiece::baseIndicator].at);
    // DamagedBoostText is a child of the boost and is also switched off by itself, so showing the
    // boost alone does not reveal it. The two other boost texts have no switch of their own here
    // and appear with their parent.
    for (SceneObject* o : {metaM->brickUIObj.get(), boost, metaM->DamagedBoostText.get(), metaM->baseIndicator.get()})
        o->setActive(false);

    // Win panel: the run's coins and bricks, each after its currency, and the two meters.
    const HudPlace& coinsAt = hud[HudPiece::rewardWinUIText];
    eM->rewardWinUIText = amountText(e, winPanel, "rewardWinUIText", coinsAt.at, false, coinsAt.fontSize);
    SceneObject* brickTextObj = hudObject(e, winPanel, "brickTextObj", hud[HudPiece::brickTextObj].at);
    // The number hangs under brickTextObj, so hiding that object hides it too, while the coin text
    // stays active.
    eM->brickNoText = amountText(e, brickTextObj, "brickNoText", {0, 0}, true, hud[HudPiece::brickTextObj].fontSize);
    metaM->brickTextObj = brickTextObj;
    brickTextObj->setActive(false);
    buildMeter(e, winPanel, "moneymeter", false, c, eM, hud[HudPiece::moneymeter]);
    buildMeter(e, winPanel, "brickmeter", true, c, eM, hud[HudPiece::brickmeter]);

    buildPurchaseButtons(e, menuPanel, c);
    return out;
}

}  // namespace scenes

#include "scenes/run/EconomyBuilder.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"

namespace scenes {

namespace {

// A pool size: at least one entry, and few enough to build.
int poolSize(const eng::ContentNode& pools, const std::string& key, int fallback) {
    const int n = pools.getInt(key, fallback);
    if (n < 1 || n > 256) pools[key].fail("needs 1 to 256 entries, has " + std::to_string(n));
    return n;
}

eng::SceneObject* burst(eng::Engine& e, eng::SceneObject* parent, const std::string& name, int count) {
    eng::SceneObject* o = e.createObject(name, parent);
    auto* ps = o->addComponent<eng::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->playOnAwake = true;
    ps->bursts.push_back({0, count});
    o->setActive(false);
    return o;
}

}  // namespace

EconomyContent EconomyContent::load(eng::Content& content) {
    const eng::ContentNode n = content.load(kEconomyFile);
    EconomyContent c;
    c.ListCountPrice = n.intList("ListCountPrice");
    // The reward table is indexed by level; without an entry there is no reward to give.
    if (c.ListCountPrice.empty()) n["ListCountPrice"].fail("needs at least one reward");
    for (size_t i = 0; i < c.ListCountPrice.size(); ++i)
        if (c.ListCountPrice[i] < 0) n["ListCountPrice"][i].fail("a reward cannot be negative");
    if (n.has("pools")) {
        const eng::ContentNode pools = n["pools"];
        c.moneyPool = poolSize(pools, "moneyObj", c.moneyPool);
        c.obsMoneyPool = poolSize(pools, "moneyObsObj", c.obsMoneyPool);
        c.brickPool = poolSize(pools, "brickPc", c.brickPool);
    }
    c.missileLabels = n.getInt("missileLabels", c.missileLabels);
    if (c.missileLabels < 1 || c.missileLabels > 512) n["missileLabels"].fail("needs 1 to 512 labels");
    return c;
}

EconomyManager* buildEconomy(eng::Engine& e, eng::SceneObject* parent, eng::SceneObject* hudCanvas) {
    const EconomyContent c = EconomyContent::load(*e.content());
    eng::SceneObject* root = e.createObject("EconomyManager", parent);
    auto* eM = root->addComponent<EconomyManager>();
    eM->ListCountPrice = c.ListCountPrice;
    for (int i = 0; i < c.moneyPool; ++i)
        eM->moneyObj.push_back(burst(e, root, "moneyObj" + std::to_string(i), 12));
    for (int i = 0; i < c.obsMoneyPool; ++i) {
        eng::SceneObject* fx = burst(e, root, "moneyObsObj" + std::to_string(i), 6);
        eng::SceneObject* labelObj = e.createObject("moneyrewardObsText", fx);
        labelObj->transform().setLocalPosition({0, 1.5f, 0});
        eM->moneyrewardObsText.push_back(labelObj->addComponent<eng::TextLabel>());
        eM->moneyObsObj.push_back(fx);
    }
    for (int i = 0; i < c.brickPool; ++i)
        eM->brickPc.push_back(burst(e, root, "brickPc" + std::to_string(i), 10));
    eng::SceneObject* coinLabels = e.createObject("moneyrewardText", root);
    eng::SceneObject* brickLabels = e.createObject("brickvalText", root);
    for (int i = 0; i < c.missileLabels; ++i) {
        eM->moneyrewardText.push_back(e.createObject("coin" + std::to_string(i), coinLabels)->addComponent<eng::TextLabel>());
        eM->brickvalText.push_back(e.createObject("brick" + std::to_string(i), brickLabels)->addComponent<eng::TextLabel>());
    }

    // HUD: the brick counter, shown once the home base is unlocked.
    eng::SceneObject* counter = e.createObject("brickUINoText", hudCanvas);
    auto* rect = counter->addComponent<eng::RectTransform>();
    rect->anchoredPosition = {380, 800};
    rect->sizeDelta = {300, 100};
    eM->brickUINoText = counter->addComponent<eng::Text>();
    counter->setActive(false);
    return eM;
}

}  // namespace scenes

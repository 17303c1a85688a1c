#include "scenes/run/ResultsBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryUI.h"
#include "game/armory/LootManager.h"
#include "game/economy/RewardLoader.h"
#include "game/run/IngameUI.h"
#include "scenes/BuilderParts.h"

namespace scenes {

namespace {

using eng::SceneObject;

SceneObject* resultWidget(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, bool active = true) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {420, 120};
    o->setActive(active);
    return o;
}

SceneObject* resultButton(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at, eng::Component* target,
                          const char* operation) {
    SceneObject* o = resultWidget(e, parent, name, at);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation);
    return o;
}

eng::Text* resultText(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at) {
    return resultWidget(e, parent, name, at)->addComponent<eng::Text>();
}

SceneObject* fullPanel(eng::Engine& e, SceneObject* parent, const char* name) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    o->setActive(false);
    return o;
}

void buildWinPanel(eng::Engine& e, IngameUI* UI, ArmoryUI* armorUI) {
    SceneObject* win = UI->winPanel.get();
    // The win shows over a dimmed level: a title, and where to tap (the whole panel goes on).
    if (!win->getComponent<eng::Image>()) win->addComponent<eng::Image>("shade");
    eng::Text* title = resultText(e, win, "winTitle", {0, 380});
    title->setText("胜利！");
    title->fontSize = 110;
    title->color = {1, 0.85f, 0.25f, 1};
    // The whole panel is the continue button: its prompt is its word.
    SceneObject* nextLevel = win;
    for (eng::Transform* child : win->transform().children())
        if (child->object().name() == "NextLevel") nextLevel = &child->object();
    eng::Text* next = resultText(e, nextLevel, "nextPrompt", {0, -560});
    next->setText("点击继续");
    next->fontSize = 60;
    // Each star has its place, empty until earned; the earned star itself flies to the crate.
    for (int i = 0; i < 3; ++i) {
        const eng::Vec2 at{-200.0f + 200.0f * i, 560};
        SceneObject* place = resultWidget(e, win, "starPlace" + std::to_string(i), at);
        place->getComponent<eng::RectTransform>()->sizeDelta = {170, 170};
        place->addComponent<eng::Image>("star_empty");
        SceneObject* filled = e.createObject("starFill", place);
        filled->addComponent<eng::RectTransform>()->stretch();
        auto* fill = filled->addComponent<eng::Image>("star");
        fill->type = eng::ImageType::Filled;
        fill->fillMethod = eng::FillMethod::Vertical;
        fill->setFillAmount(0);
        UI->starImage.push_back(fill);

        SceneObject* s = resultWidget(e, win, "star" + std::to_string(i), at);
        s->getComponent<eng::RectTransform>()->sizeDelta = {170, 170};
        s->addComponent<eng::Image>("star")->setEnabled(false);
        auto* ps = s->addComponent<eng::ParticleSystem>();
        ps->looping = false;
        ps->duration = 2;
        ps->bursts.push_back({0, 8});
        UI->star.push_back(ps);
    }
    auto* rL = resultWidget(e, win, "RewardLoader", {0, -650})->addComponent<RewardLoader>();
    rL->UI = UI;
    UI->rL = rL;
    UI->popEffect = resultWidget(e, win, "popEffect", {0, 560}, false);
    // The crate's progress: a bar the stars fill, the crate at its end.
    eng::Slider* bar = hudSlider(e, "winLootSlider", win, {-40, 0}, {520, 44});
    SceneObject* crate = &bar->object();
    SceneObject* crateIcon = resultWidget(e, crate, "cratePos", {320, 0});
    crateIcon->getComponent<eng::RectTransform>()->sizeDelta = {110, 110};
    crateIcon->addComponent<eng::Image>("crate");
    UI->cratePos = crateIcon;
    if (armorUI) {
        armorUI->winLootSlider = bar;
        armorUI->winLootText = resultText(e, crate, "winLootText", {0, 0});
        armorUI->winLootText->fontSize = 36;
    }
}

void buildFailPanels(eng::Engine& e, IngameUI* UI) {
    for (SceneObject* panel : {UI->failPanel.get(), UI->PlanefailPanel.get()}) {
        if (!panel->getComponent<eng::Image>()) panel->addComponent<eng::Image>("shade");
        labelButton(resultButton(e, panel, "RvSkipButton", {0, -200}, UI, "RvSkipButton"), "button_plain", "跳过本关");
        labelButton(resultButton(e, panel, "ReplayLevel", {0, -400}, UI, "ReplayLevel"), "button_plain", "重玩");
    }
    labelButton(resultButton(e, UI->PlanefailPanel.get(), "ReviveRV", {0, 0}, UI, "ReviveRV"), "button", "复活");
}

SceneObject* sized(SceneObject* o, eng::Vec2 size) {
    o->getComponent<eng::RectTransform>()->sizeDelta = size;
    return o;
}

eng::Text* cardText(eng::Engine& e, SceneObject* card, const char* name, eng::Vec2 at, const char* words, float size) {
    eng::Text* t = resultText(e, card, name, at);
    t->setText(words);
    t->fontSize = size;
    sized(&t->object(), {820, 200});
    return t;
}

// Once, on the third level: the plane can be upgraded. The plane stays in sight below the card.
void buildPlaneUpgrade(eng::Engine& e, SceneObject* canvas, IngameUI* UI) {
    SceneObject* panel = fullPanel(e, canvas, "PlaneUpgradePanel");
    UI->PlaneUpgradePanel = panel;
    SceneObject* card = dialogCard(e, panel, {0, 200}, {900, 720}, "飞机升级");
    SceneObject* badge = sized(resultWidget(e, card, "upgradeBadge", {0, 400}), {140, 140});
    badge->addComponent<eng::Image>("badge_upgrade");
    badge->addComponent<eng::Text>("▲")->fontSize = 80;
    cardText(e, card, "upgradeText", {0, 50}, "在军械库用卡片和金币升级飞机：\n生命更多，火力更强！", 46);
    labelButton(sized(resultButton(e, card, "DisablePlaneUpgrade", {0, -240}, UI, "DisablePlaneUpgrade"), {460, 140}),
                "button", "知道了", 56);
}

// The super-missile trial: what it gives, the two numbers it doubles, try it or leave it.
void buildTrialOffer(eng::Engine& e, SceneObject* canvas, IngameUI* UI) {
    SceneObject* trial = fullPanel(e, canvas, "ChaoJiDaoDan");
    UI->ChaoJiDaoDan = trial;
    SceneObject* card = dialogCard(e, trial, {0, 0}, {900, 1000}, "超级导弹");
    cardText(e, card, "trialText", {0, 260}, "本关试用：导弹数量和伤害翻倍", 46);
    cardText(e, card, "shanghaiLabel", {-200, 120}, "伤害", 44);
    cardText(e, card, "daodanLabel", {200, 120}, "导弹", 44);
    UI->ChaoJiDaoDan_shanghaiTxt = resultText(e, card, "ChaoJiDaoDan_shanghaiTxt", {-200, 20});
    UI->ChaoJiDaoDan_daodanTxt = resultText(e, card, "ChaoJiDaoDan_daodanTxt", {200, 20});
    for (eng::Text* number : {UI->ChaoJiDaoDan_shanghaiTxt.get(), UI->ChaoJiDaoDan_daodanTxt.get()}) {
        number->fontSize = 84;
        number->color = {1, 0.85f, 0.25f, 1};
        sized(&number->object(), {360, 120});
    }
    SceneObject* sure = resultButton(e, card, "ChaoJiDaoDan_rvBtn", {0, -190}, UI, "OnSureChaoJiDaoDan");
    UI->ChaoJiDaoDan_rvBtn = labelButton(sized(sure, {520, 150}), "button", "试用", 60);
    UI->ChaoJiDaoDan_rvIcon = sized(resultWidget(e, sure, "ChaoJiDaoDan_rvIcon", {-180, 0}), {90, 90});
    UI->ChaoJiDaoDan_rvIcon->addComponent<eng::Image>("icon_video");
    SceneObject* close = resultButton(e, card, "ChaoJiDaoDan_closeBtn", {0, -370}, UI, "OnCancleChaoJiDaoDan");
    UI->ChaoJiDaoDan_closeBtn = labelButton(sized(close, {360, 110}), "button_plain", "不用了", 44);
}

void buildHud(eng::Engine& e, SceneObject* canvas, IngameUI* UI) {
    UI->continuePanel = fullPanel(e, canvas, "continuePanel");
    UI->countdownText = resultText(e, UI->continuePanel.get(), "countdownText", {0, 0});
    if (!UI->bosspanel) UI->bosspanel = fullPanel(e, canvas, "bosspanel");
    UI->TutorialObj = resultWidget(e, canvas, "TutorialObj", {0, -300}, false);
    sized(UI->TutorialObj.get(), {800, 120});
    UI->TutorialObj->addComponent<eng::Text>("左右滑动，飞向好的门")->fontSize = 52;

    buildPlaneUpgrade(e, canvas, UI);

    UI->DoubleGunButton = resultWidget(e, UI->gameplayPanel ? UI->gameplayPanel.get() : canvas, "DoubleGunButton", {-380, 600}, false);
    UI->doubleGunTimerText = resultText(e, UI->DoubleGunButton.get(), "doubleGunTimerText", {0, 0});

    buildTrialOffer(e, canvas, UI);
}

// The full crate's box. Its cards come with the loot screen; until then it shows the box and goes on.
void buildLootPanel(eng::Engine& e, SceneObject* canvas, LootManager* loot) {
    SceneObject* panel = fullPanel(e, canvas, "lootPanel");
    panel->addComponent<eng::Image>("loot_back");  // the win panel behind is done with
    loot->lootPanel = panel;
    SceneObject* card = dialogCard(e, panel, {0, 0}, {900, 1100}, "宝箱已满");
    sized(resultWidget(e, card, "crate", {0, 110}), {380, 320})->addComponent<eng::Image>("crate");
    cardText(e, card, "lootText", {0, -160}, "星星装满了宝箱！", 46);
    labelButton(sized(resultButton(e, card, "ContinueButton", {0, -380}, loot, "ContinueButton"), {460, 140}), "button",
                "继续", 56);
}

}  // namespace

void buildResultPanels(eng::Engine& e, SceneObject* hudCanvas, IngameUI* UI, ArmoryUI* armorUI) {
    buildWinPanel(e, UI, armorUI);
    buildFailPanels(e, UI);
    buildHud(e, hudCanvas, UI);
    buildLootPanel(e, hudCanvas, e.createObject("LootManager", hudCanvas)->addComponent<LootManager>());
    // The scene's own bare panels get their words.
    if (SceneObject* loading = UI->loadingPanel.get()) {
        loading->addComponent<eng::Image>("loot_back");
        cardText(e, loading, "loadingText", {0, 0}, "加载中…", 60);
    }
    if (SceneObject* warning = UI->RocketPanel.get()) {
        eng::Text* t = cardText(e, warning, "RocketWarning", {0, 520}, "导弹来袭！", 64);
        t->color = {1, 0.3f, 0.25f, 1};
    }
    UI->armorUI = armorUI;
}

}  // namespace scenes

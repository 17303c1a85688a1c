/*
 * Creates the win, failure, HUD and loot-box widgets of a run level and stores pointers to the
 * ones game code needs later in IngameUI, ArmoryUI and LootManager. buildResultPanels is the way
 * in and runs the three panel builders in turn. They stack small helpers: one makes a placed
 * widget, others put a text or a button on it. A click reaches game code as an operation name
 * bound to a component.
 */
#include "scenes/run/ResultsBuilder.h"

#include <string>

#include "engine/core/Engine.h"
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

// The widget starts at 420 by 120 units; callers that need another size, such as the 170 by 170
// stars, overwrite sizeDelta afterwards.
SceneObject* resultWidget(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, bool active = true) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {420, 120};
    o->setActive(active);
    return o;
}

// The operation is passed as plain text, so a misspelt name still compiles.
SceneObject* resultButton(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at, eng::Component* target,
                          const char* operation) {
    SceneObject* o = resultWidget(e, parent, name, at);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation);
    return o;
}

eng::Text* resultText(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at) {
    return resultWidget(e, parent, name, at)->addComponent<eng::Text>();
}

// Anchors at 0 and 1 with a zero sizeDelta make the panel exactly as large as its parent. It comes
// back inactive.
SceneObject* fullPanel(eng::Engine& e, SceneObject* parent, const char* name) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    o->setActive(false);
    return o;
}

// Stars are appended to the lists in UI, so a second call on the same UI would leave six entries
// instead of three.
void buildWinPanel(eng::Engine& e, IngameUI* UI, ArmoryUI* armorUI) {
    SceneObject* win = UI->winPanel.get();
    // The win shows over a dimmed level: a title, and where to tap (the whole panel goes on).
    if (!win->getComponent<eng::Image>()) win->addComponent<eng::Image>("shade");
    eng::Text* title = resultText(e, win, "winTitle", {0, 380});
    title->setText("胜利！");
    title->fontSize = 110;
    title->color = {1, 0.85f, 0.25f, 1};
    eng::Text* next = resultText(e, win, "nextPrompt", {0, -560});
    next->setText("点击继续");
    next->fontSize = 60;
    // Each star has its place, empty until earned; the earned star itself flies to the crate.
    for (int i = 0; i < 3; ++i) {
        // The x positions come out as -200, 0 and 200, so the 170-wide places leave gaps of 30
        // between them.
        const eng::Vec2 at{-200.0f + 200.0f * i, 560};
        SceneObject* place = resultWidget(e, win, "starPlace" + std::to_string(i), at);
        place->getComponent<eng::RectTransform>()->sizeDelta = {170, 170};
        place->addComponent<eng::Image>("star_empty");
        SceneObject* filled = e.createObject("starFill", place);
        filled->addComponent<eng::RectTransform>()->stretch();
        auto* fill = filled->addComponent<eng::Image>("star");
        fill->type = eng::ImageType::Filled;
        fill->fillMethod = eng::FillMethod::Vertical;
        // The filled copy lies over the empty star; at 0 none of it is drawn and star_empty shows
        // through.
        fill->setFillAmount(0);
        UI->starImage.push_back(fill);

        // This star is a sibling of its place, not a child, so it can move away without dragging
        // the place along.
        SceneObject* s = resultWidget(e, win, "star" + std::to_string(i), at);
        s->getComponent<eng::RectTransform>()->sizeDelta = {170, 170};
        // Only the Image is switched off. The object stays active, so its particle system is not
        // disabled with it.
        s->addComponent<eng::Image>("star")->setEnabled(false);
        auto* ps = s->addComponent<eng::ParticleSystem>();
        ps->looping = false;
        ps->duration = 2;
        ps->bursts.push_back({0, 8});
        // starImage and star grow in the same pass, so index i means the same star in both.
        UI->star.push_back(ps);
    }
    auto* rL = resultWidget(e, win, "RewardLoader", {0, -650})->addComponent<RewardLoader>();
    rL->UI = UI;
    UI->rL = rL;
    UI->popEffect = resultWidget(e, win, "popEffect", {0, 560}, false);
    // The crate's progress: a bar the stars fill, the crate at its end.
    eng::Slider* bar = hudSlider(e, "winLootSlider", win, {-40, 0}, {520, 44});
    // Icon and text are children of the bar's own object and follow it. Measured from the bar's
    // centre, its right end is at 260 (half of 520), so the 110-wide icon at 320 spans 265 to 375,
    // just past the end.
    SceneObject* crate = &bar->object();
    SceneObject* crateIcon = resultWidget(e, crate, "cratePos", {320, 0});
    crateIcon->getComponent<eng::RectTransform>()->sizeDelta = {110, 110};
    crateIcon->addComponent<eng::Image>("crate");
    UI->cratePos = crateIcon;
    // armorUI may be null: the bar and crate icon still exist, but no loot text is made.
    if (armorUI) {
        armorUI->winLootSlider = bar;
        armorUI->winLootText = resultText(e, crate, "winLootText", {0, 0});
        armorUI->winLootText->fontSize = 36;
    }
}

// A button the player can see: its picture and its word.
SceneObject* labelled(SceneObject* button, const char* sprite, const char* word) {
    // The same button is returned so that calls can be nested.
    button->addComponent<eng::Image>(sprite);
    eng::SceneObject* label = button->engine().createObject("label", button);
    label->addComponent<eng::RectTransform>()->stretch();
    auto* text = label->addComponent<eng::Text>(word);
    text->fontSize = 52;
    return button;
}

void buildFailPanels(eng::Engine& e, IngameUI* UI) {
    // Both panels get buttons with the same names, so a search by name must start from the right
    // panel.
    for (SceneObject* panel : {UI->failPanel.get(), UI->PlanefailPanel.get()}) {
        if (!panel->getComponent<eng::Image>()) panel->addComponent<eng::Image>("shade");
        labelled(resultButton(e, panel, "RvSkipButton", {0, -200}, UI, "RvSkipButton"), "button_plain", "跳过本关");
        labelled(resultButton(e, panel, "ReplayLevel", {0, -400}, UI, "ReplayLevel"), "button_plain", "重玩");
    }
    // Only PlanefailPanel offers a revive, placed above skip at -200 and replay at -400.
    labelled(resultButton(e, UI->PlanefailPanel.get(), "ReviveRV", {0, 0}, UI, "ReviveRV"), "button", "复活");
}

void buildHud(eng::Engine& e, SceneObject* canvas, IngameUI* UI) {
    UI->continuePanel = fullPanel(e, canvas, "continuePanel");
    UI->countdownText = resultText(e, UI->continuePanel.get(), "countdownText", {0, 0});
    // A bosspanel that is already set is kept, not replaced by an empty one.
    if (!UI->bosspanel) UI->bosspanel = fullPanel(e, canvas, "bosspanel");
    UI->TutorialObj = resultWidget(e, canvas, "TutorialObj", {0, -300}, false);

    UI->PlaneUpgradePanel = fullPanel(e, canvas, "PlaneUpgradePanel");
    resultButton(e, UI->PlaneUpgradePanel.get(), "DisablePlaneUpgrade", {0, -500}, UI, "DisablePlaneUpgrade");

    // Without a gameplayPanel the widget hangs on the canvas. Its timer text is a child, so both
    // show and hide together.
    UI->DoubleGunButton = resultWidget(e, UI->gameplayPanel ? UI->gameplayPanel.get() : canvas, "DoubleGunButton", {-380, 600}, false);
    UI->doubleGunTimerText = resultText(e, UI->DoubleGunButton.get(), "doubleGunTimerText", {0, 0});

    SceneObject* trial = fullPanel(e, canvas, "ChaoJiDaoDan");
    UI->ChaoJiDaoDan = trial;
    UI->ChaoJiDaoDan_rvBtn = resultButton(e, trial, "ChaoJiDaoDan_rvBtn", {0, -200}, UI, "OnSureChaoJiDaoDan");
    UI->ChaoJiDaoDan_rvIcon = resultWidget(e, UI->ChaoJiDaoDan_rvBtn.get(), "ChaoJiDaoDan_rvIcon", {-150, 0});
    UI->ChaoJiDaoDan_closeBtn = resultButton(e, trial, "ChaoJiDaoDan_closeBtn", {0, -400}, UI, "OnCancleChaoJiDaoDan");
    UI->ChaoJiDaoDan_shanghaiTxt = resultText(e, trial, "ChaoJiDaoDan_shanghaiTxt", {-150, 200});
    UI->ChaoJiDaoDan_daodanTxt = resultText(e, trial, "ChaoJiDaoDan_daodanTxt", {150, 200});
}

}  // namespace

// UI must already hold winPanel, failPanel and PlanefailPanel, because the builders add children
// to them.
void buildResultPanels(eng::Engine& e, SceneObject* hudCanvas, IngameUI* UI, ArmoryUI* armorUI) {
    buildWinPanel(e, UI, armorUI);
    buildFailPanels(e, UI);
    buildHud(e, hudCanvas, UI);
    // The manager has its own object beside the panel, so hiding lootPanel does not deactivate the
    // manager too.
    auto* loot = e.createObject("LootManager", hudCanvas)->addComponent<LootManager>();
    loot->lootPanel = fullPanel(e, hudCanvas, "lootPanel");
    resultButton(e, loot->lootPanel.get(), "ContinueButton", {0, -600}, loot, "ContinueButton");
    UI->armorUI = armorUI;
}

}  // namespace scenes

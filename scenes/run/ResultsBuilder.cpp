/*
 * Fills in the run level's win, failure, trial, upgrade and countdown widgets on top of panels the
 * scene already made. Control enters through buildResultPanels, which loads the HUD layout once
 * and passes it to the panel builders that position widgets from it. Small helpers create an
 * object, give it a rectangle and optionally a button or text; the builders chain them and store
 * the results in IngameUI and ArmoryUI fields, which is how game code reaches the widgets later.
 * Most pop-ups are created inactive, so nothing here shows them. The win and failure panels must
 * already be set on the IngameUI.
 */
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
#include "game/economy/RewardLoader.h"
#include "game/run/IngameUI.h"
#include "scenes/BuilderParts.h"
#include "scenes/run/HudBuilder.h"
#include "scenes/run/HudLayout.h"
#include "scenes/run/LootBuilder.h"

namespace scenes {

namespace {

using eng::SceneObject;

// Starts with a default size of 420 by 120, which callers replace through sized() or by writing
// sizeDelta when they need another. The active flag is applied last, once the rectangle is in
// place.
SceneObject* resultWidget(eng::Engine& e, SceneObject* parent, const std::string& name, eng::Vec2 at, bool active = true) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {420, 120};
    o->setActive(active);
    return o;
}

// The click handler is bound by its name as text, so the compiler cannot catch a mismatch:
// renaming a handler means changing the string passed here too.
SceneObject* resultButton(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at, eng::Component* target,
                          const char* operation) {
    SceneObject* o = resultWidget(e, parent, name, at);
    o->addComponent<eng::Button>()->onClick.addOperation(target, operation);
    return o;
}

eng::Text* resultText(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at) {
    return resultWidget(e, parent, name, at)->addComponent<eng::Text>();
}

// Anchors at opposite corners with a zero sizeDelta make the panel follow its parent's size. It is
// returned inactive, so children can be added unseen and whoever holds the pointer has to activate
// it.
SceneObject* fullPanel(eng::Engine& e, SceneObject* parent, const char* name) {
    SceneObject* o = e.createObject(name, parent);
    auto* rect = o->addComponent<eng::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    o->setActive(false);
    return o;
}

// A widget at its place in the HUD layout.
SceneObject* placedWidget(eng::Engine& e, SceneObject* parent, const std::string& name, const HudPlace& at, int i = 0,
                          bool active = true) {
    SceneObject* o = placedObject(e, parent, name, at, i);
    o->setActive(active);
    return o;
}

// Needs UI->winPanel to be set, since it is used without a check. armorUI may be null: the crate
// bar is then still built, but no ArmoryUI field points at it.
void buildWinPanel(eng::Engine& e, IngameUI* UI, ArmoryUI* armorUI, const HudLayout& hud) {
    SceneObject* win = UI->winPanel.get();
    // The win shows over a dimmed level: a title, and where to tap (the whole panel goes on).
    if (!win->getComponent<eng::Image>()) win->addComponent<eng::Image>("shade");
    eng::Text* title = placedText(e, win, "winTitle", hud[HudPiece::winTitle]);
    title->setText("胜利！");
    title->color = {1, 0.85f, 0.25f, 1};
    // The whole panel is the continue button: its prompt is its word, and it says what it pays
    // (the win panel writes the amount).
    SceneObject* nextLevel = win;
    // The loop has no break, so with several children named NextLevel the last one is taken. With
    // none, nextLevel stays the win panel itself and the prompt and amount are attached there.
    for (eng::Transform* child : win->transform().children())
        if (child->object().name() == "NextLevel") nextLevel = &child->object();
    UI->continueText = placedText(e, nextLevel, "nextPrompt", hud[HudPiece::nextPrompt]);
    UI->continueText->setText("点击继续");
    // The amount goes under it, after its coin, the pair centred (the icon hangs left of the text).
    const HudPlace& prompt = hud[HudPiece::nextPrompt];
    // Placed relative to the prompt, so moving the prompt in the layout moves both: a prompt at
    // {0, -600} puts the amount at {107, -690}. The shift of 107 to the right makes up for the
    // coin on the left.
    UI->continueAmount = amountText(e, nextLevel, "continueAmount", {prompt.at.x + 107, prompt.at.y - 90}, false, 52);
    UI->continueAmount->object().setActive(false);
    // Each star has its place, empty until earned; the earned star itself flies to the crate.
    const HudPlace& starAt = hud[HudPiece::starPlace];
    // Both vectors are filled in the same pass, so starImage[i] and star[i] belong to the same
    // star. They are appended to, not replaced, so this must run once per IngameUI or the indices
    // no longer stop at 2.
    for (int i = 0; i < 3; ++i) {
        SceneObject* place = placedWidget(e, win, "starPlace" + std::to_string(i), starAt, i);
        place->addComponent<eng::Image>("star_empty");
        SceneObject* filled = e.createObject("starFill", place);
        filled->addComponent<eng::RectTransform>()->stretch();
        auto* fill = filled->addComponent<eng::Image>("star");
        // A vertical fill of 0 draws nothing of the star, leaving the empty outline visible;
        // raising the amount to 0.5 shows half of it and 1 shows it whole.
        fill->type = eng::ImageType::Filled;
        fill->fillMethod = eng::FillMethod::Vertical;
        fill->setFillAmount(0);
        UI->starImage.push_back(fill);

        // Uses the same layout place and index as the empty star above, so the flying star starts
        // exactly over its slot. It is a child of the win panel rather than of the slot, so moving
        // it leaves the slot where it is.
        SceneObject* s = placedWidget(e, win, "star" + std::to_string(i), starAt, i);
        // Only the image is disabled, not the object, so the particle system on the same object
        // stays active while the star is still hidden.
        s->addComponent<eng::Image>("star")->setEnabled(false);
        auto* ps = s->addComponent<eng::ParticleSystem>();
        ps->looping = false;
        ps->duration = 2;
        ps->bursts.push_back({0, 8});
        UI->star.push_back(ps);
    }
    // The loader and the IngameUI point at each other, and both links are set here; neither side
    // can reach the other if one is dropped.
    auto* rL = placedWidget(e, win, "RewardLoader", hud[HudPiece::RewardLoader])->addComponent<RewardLoader>();
    rL->UI = UI;
    UI->rL = rL;
    // Index 1 is the second of the three star places, so the effect sits at the middle star. It
    // starts inactive.
    UI->popEffect = placedWidget(e, win, "popEffect", starAt, 1, false);
    // The crate's progress: a bar the stars fill, the crate at its end.
    const HudPlace& crateAt = hud[HudPiece::winLootSlider];
    eng::Slider* bar = hudSlider(e, "winLootSlider", win, crateAt.at, crateAt.size);
    // Here crate is the slider's own object and crateIcon the picture at its end. Both the icon
    // and the text below are children of the bar and move with it.
    SceneObject* crate = &bar->object();
    // The offset of 320 is fixed while the bar's size comes from the layout, so a change to the
    // bar's width there needs a matching change here to keep the crate at its end.
    SceneObject* crateIcon = resultWidget(e, crate, "cratePos", {320, 0});
    crateIcon->getComponent<eng::RectTransform>()->sizeDelta = {110, 110};
    crateIcon->addComponent<eng::Image>("crate");
    UI->cratePos = crateIcon;
    if (armorUI) {
        armorUI->winLootSlider = bar;
        armorUI->winlootBoxImg = crateIcon->getComponent<eng::Image>();
        armorUI->winChestObj = crateIcon;
        armorUI->winLootText = resultText(e, crate, "winLootText", {0, 0});
        armorUI->winLootText->fontSize = 36;
        armorUI->winLootText->outline = true;
    }
}

// Returns the object it was given so calls can be nested inside labelButton. The object must
// already have a RectTransform, because the lookup is not checked.
SceneObject* sized(SceneObject* o, eng::Vec2 size) {
    o->getComponent<eng::RectTransform>()->sizeDelta = size;
    return o;
}

// The box is widened from the default 420 by 120 to 820 by 200 so that sentences fit on a 900-wide
// card. The text is returned for callers that want to change more, such as the colour of the
// rocket warning.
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
    // Measured from the card's centre, the top edge of a 720-high card is at 360, so a 140-high
    // badge centred at 400 spans 330 to 470 and straddles that edge.
    SceneObject* badge = sized(resultWidget(e, card, "upgradeBadge", {0, 400}), {140, 140});
    badge->addComponent<eng::Image>("badge_upgrade");
    badge->addComponent<eng::Text>("▲")->fontSize = 80;
    cardText(e, card, "upgradeText", {0, 50}, "在军械库用卡片和金币升级飞机：\n生命更多，火力更强！", 46);
    // Read from the inside out: resultButton creates the object and binds the click, sized sets
    // its rectangle, and labelButton adds the picture and word. The first string names the object,
    // the second the operation on UI.
    labelButton(sized(resultButton(e, card, "DisablePlaneUpgrade", {0, -240}, UI, "DisablePlaneUpgrade"), {460, 140}), "button",
                "知道了", 56);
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
    // Only the look of the two numbers is set here; their text is left for the code that opens the
    // offer through the UI fields.
    for (eng::Text* number : {UI->ChaoJiDaoDan_shanghaiTxt.get(), UI->ChaoJiDaoDan_daodanTxt.get()}) {
        number->fontSize = 84;
        number->color = {1, 0.85f, 0.25f, 1};
        sized(&number->object(), {360, 120});
    }
    SceneObject* sure = resultButton(e, card, "ChaoJiDaoDan_rvBtn", {0, -190}, UI, "OnSureChaoJiDaoDan");
    UI->ChaoJiDaoDan_rvBtn = labelButton(sized(sure, {520, 150}), "button", "试用", 60);
    // The video mark is a separate child of the button with its own UI field, so it can be shown
    // or hidden without touching the button.
    UI->ChaoJiDaoDan_rvIcon = sized(resultWidget(e, sure, "ChaoJiDaoDan_rvIcon", {-180, 0}), {90, 90});
    UI->ChaoJiDaoDan_rvIcon->addComponent<eng::Image>("icon_video");
    SceneObject* close = resultButton(e, card, "ChaoJiDaoDan_closeBtn", {0, -370}, UI, "OnCancleChaoJiDaoDan");
    UI->ChaoJiDaoDan_closeBtn = labelButton(sized(close, {360, 110}), "button_plain", "不用了", 44);
}

// The name serves twice, as the object's name and as the operation called on UI. Changing the
// string therefore also changes which handler a click reaches.
SceneObject* placedButton(eng::Engine& e, SceneObject* parent, const char* name, const HudPlace& at, IngameUI* UI) {
    SceneObject* o = resultButton(e, parent, name, at.at, UI, name);
    o->getComponent<eng::RectTransform>()->sizeDelta = at.size;
    return o;
}

// Skip and revive play a rewarded video: their buttons carry the video mark.
void buildFailPanels(eng::Engine& e, IngameUI* UI, const HudLayout& hud) {
    // Both failure panels must exist, as neither pointer is checked. Skip and replay go on both,
    // using the same layout places; revive is added after the loop to PlanefailPanel alone.
    for (SceneObject* panel : {UI->failPanel.get(), UI->PlanefailPanel.get()}) {
        // A backdrop the scene has already put on the panel is kept, and the shade is added only
        // when there is no image.
        if (!panel->getComponent<eng::Image>()) panel->addComponent<eng::Image>("shade");
        SceneObject* skip =
            labelButton(placedButton(e, panel, "RvSkipButton", hud[HudPiece::RvSkipButton], UI), "button_plain", "跳过本关");
        buttonIcon(e, skip, hud, "icon_video");
        labelButton(placedButton(e, panel, "ReplayLevel", hud[HudPiece::ReplayLevel], UI), "button_plain", "重玩");
    }
    SceneObject* revive =
        labelButton(placedButton(e, UI->PlanefailPanel.get(), "ReviveRV", hud[HudPiece::ReviveRV], UI), "button", "复活");
    buttonIcon(e, revive, hud, "icon_video");
}

// At the end zone, under the top line: the power the stars count against the level's target, on a
// bar with a star mark where each star begins (30, 70 and 95 % of the target).
void buildPowerTarget(eng::Engine& e, SceneObject* canvas, IngameUI* UI, const HudLayout& hud) {
    const HudPlace& at = hud[HudPiece::powerTarget];
    SceneObject* panel = placedWidget(e, canvas, "powerTarget", at, 0, false);
    panel->addComponent<eng::Image>("panel");
    UI->powerTarget = panel;
    SceneObject* line = e.createObject("powerTargetText", panel);
    auto* lineRect = line->addComponent<eng::RectTransform>();
    // The text takes the upper half of the panel, from half height to the top, which leaves the
    // lower half for the bar.
    lineRect->anchorMin = {0, 0.5f};
    lineRect->anchorMax = {1, 1};
    lineRect->sizeDelta = {0, 0};
    UI->powerTargetText = line->addComponent<eng::Text>();
    if (at.fontSize > 0) UI->powerTargetText->fontSize = at.fontSize;
    UI->powerTargetText->outline = true;
    // Sizes are shares of the panel, so the bar scales with the layout. A panel of 800 by 200
    // gives a bar of 640 by 32 centred 44 below the middle, reaching from 28 to 60 below it and so
    // staying in the lower half.
    const eng::Vec2 barSize{at.size.x * 0.8f, at.size.y * 0.16f};
    eng::Slider* bar = hudSlider(e, "powerTargetSlider", panel, {0, -at.size.y * 0.22f}, barSize);
    UI->powerTargetSlider = bar;
    // Anchoring at the share itself keeps a mark in place at whatever width the bar has: on a
    // 640-wide bar, 0.30 lies 192 from the left edge. The marks are squares three times the bar's
    // height. The shares must stay in ascending order, since powerTargetStars is filled in that
    // order and its first entry is the first star.
    for (float share : {0.30f, 0.70f, 0.95f}) {
        SceneObject* mark = e.createObject("starMark", &bar->object());
        auto* rect = mark->addComponent<eng::RectTransform>();
        rect->anchorMin = rect->anchorMax = {share, 0.5f};
        rect->sizeDelta = eng::Vec2(barSize.y * 3);
        UI->powerTargetStars.emplace_back(mark->addComponent<eng::Image>("star_empty"));
    }
}

void buildHud(eng::Engine& e, SceneObject* canvas, IngameUI* UI, const HudLayout& hud) {
    UI->continuePanel = fullPanel(e, canvas, "continuePanel");
    // The revive's countdown, large in the middle of the screen.
    UI->countdownText = placedText(e, UI->continuePanel.get(), "countdownText", hud[HudPiece::countdownText]);
    UI->countdownText->color = {1, 0.85f, 0.25f, 1};
    // Unlike continuePanel, which is replaced without asking, a bosspanel that is already set is
    // kept.
    if (!UI->bosspanel) UI->bosspanel = fullPanel(e, canvas, "bosspanel");
    // Under the plane, on a backing of its own, so the white plane and sky never swallow it.
    UI->TutorialObj = placedWidget(e, canvas, "TutorialObj", hud[HudPiece::TutorialObj], 0, false);
    UI->TutorialObj->addComponent<eng::Image>("count");
    UI->TutorialObj->addComponent<eng::Text>("左右滑动，飞向好的门")->fontSize = 52;

    buildPlaneUpgrade(e, canvas, UI);

    // Goes under the gameplay panel when there is one, so it is hidden together with it, and
    // otherwise directly on the canvas. The timer text is its child and needs no switching of its
    // own.
    UI->DoubleGunButton = placedWidget(e, UI->gameplayPanel ? UI->gameplayPanel.get() : canvas, "DoubleGunButton",
                                       hud[HudPiece::DoubleGunButton], 0, false);
    UI->doubleGunTimerText = resultText(e, UI->DoubleGunButton.get(), "doubleGunTimerText", {0, 0});

    buildTrialOffer(e, canvas, UI);
}

}  // namespace

// Expects e.content() and UI to be non-null, with winPanel, failPanel and PlanefailPanel already
// assigned; loadingPanel and RocketPanel may be empty and are then skipped. The layout is local to
// this call, so builders may hold references to its places only while they run.
void buildResultPanels(eng::Engine& e, SceneObject* hudCanvas, IngameUI* UI, ArmoryUI* armorUI) {
    const HudLayout hud = HudLayout::load(*e.content());
    buildPowerTarget(e, hudCanvas, UI, hud);
    buildWinPanel(e, UI, armorUI, hud);
    buildFailPanels(e, UI, hud);
    buildHud(e, hudCanvas, UI, hud);
    buildLootScreen(e, hudCanvas, armorUI);
    // The scene's own bare panels get their words.
    if (SceneObject* loading = UI->loadingPanel.get()) {
        loading->addComponent<eng::Image>("loot_back");
        cardText(e, loading, "loadingText", {0, 0}, "加载中…", 60);
    }
    if (SceneObject* warning = UI->RocketPanel.get()) {
        eng::Text* t = cardText(e, warning, "RocketWarning", {0, 520}, "导弹来袭！", 64);
        t->color = {1, 0.3f, 0.25f, 1};
    }
    // Set last, so the builders above cannot read UI->armorUI and take the pointer as a parameter
    // instead.
    UI->armorUI = armorUI;
}

}  // namespace scenes

/*
 * Creates the objects of the HUD under a canvas and hands IngameUI pointers to the panels and
 * texts that change during play. Positions and font sizes come from the HudLayout passed in, while
 * panels come from hudPanel. Taps reach IngameUI through operations bound by name. buildTopHud
 * makes the menu, gameplay and common panels and returns the level strip's component, and
 * buildResultShells makes the three end-of-run panels hidden. Both write through the IngameUI
 * pointer, which must not be null.
 */
#include "scenes/run/HudBuilder.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/IngameUI.h"
#include "game/run/levelprogress.h"
#include "scenes/BuilderParts.h"
#include "scenes/run/HudLayout.h"

namespace scenes {

namespace {

using eng::SceneObject;

// The boss dot is the last index, kStripSteps - 1, so with 5 steps it is step4. Changing the count
// moves the boss dot along with it.
constexpr int kStripSteps = 5;  // a cycle of five levels, the fifth the boss stage

// The tap to play: a full-screen control that starts the run wherever the finger lands, with its
// prompt low on the screen, outlined so it reads over the white plane.
void buildStartButton(eng::Engine& e, SceneObject* menu, IngameUI* UI, const HudLayout& hud) {
    SceneObject* start = hudPanel(e, menu, "StartButton", true);
    // The operation is bound by its name as a string, so renaming StartGame on IngameUI means
    // changing it here too; the compiler does not link the two.
    start->addComponent<eng::Button>()->onClick.addOperation(UI, "StartGame");
    eng::Text* prompt = placedText(e, start, "StartPrompt", hud[HudPiece::StartPrompt], "点击开始");
    // The prompt breathes while the menu waits; the tween dies with the prompt.
    eng::tween::scale(prompt->transform(), 1.12f, 0.6,
                      {.ease = eng::Ease::OutSine, .loops = -1, .loopMode = eng::LoopMode::Yoyo});
}

// Five dots, each with its level's number: "current" rings the level about to be played, "done"
// fills the ones behind it (levelprogress turns them on).
levelprogress* buildStrip(eng::Engine& e, SceneObject* menu, const HudLayout& hud) {
    SceneObject* strip = e.createObject("levelParent", menu);
    strip->addComponent<eng::RectTransform>()->stretch();
    // The component sits on the menu panel, not on the strip, and reaches the dots through
    // levelParent.
    auto* progress = menu->addComponent<levelprogress>();
    progress->levelParent = strip;
    const HudPlace& dot = hud[HudPiece::levelParent];
    // The layout holds one place for the strip, and dot i stands at that place plus i steps. With
    // a position of x -300 and a step of x 150, the dots land at -300, -150, 0, 150 and 300.
    for (int i = 0; i < kStripSteps; ++i) {
        const bool boss = i == kStripSteps - 1;
        SceneObject* step = placedObject(e, strip, "step" + std::to_string(i), dot, i);
        step->addComponent<eng::Image>(boss ? "level_dot_boss" : "level_dot");
        SceneObject* current = e.createObject("current", step);
        auto* ring = current->addComponent<eng::RectTransform>();
        ring->stretch();
        // Taken from the dot's own size, so the ring follows a change in the layout: a dot of 100
        // by 100 gives a sizeDelta of 30 by 30.
        ring->sizeDelta = dot.size * 0.3f;
        current->addComponent<eng::Image>("level_dot_current");
        current->setActive(false);
        SceneObject* done = e.createObject("done", step);
        done->addComponent<eng::RectTransform>()->stretch();
        done->addComponent<eng::Image>("level_dot_done");
        done->setActive(false);
        SceneObject* number = e.createObject("number", step);
        number->addComponent<eng::RectTransform>()->stretch();
        auto* text = number->addComponent<eng::Text>();
        // A font size of 0 means the layout names none, in which case the text keeps the size it
        // was created with.
        text->fontSize = dot.fontSize > 0 ? dot.fontSize : text->fontSize;
        text->outline = true;
        // Appended in step order, so stepNumbers[i] belongs to the dot named "step" + i. The texts
        // are left empty here.
        progress->stepNumbers.emplace_back(text);
    }
    return progress;
}

}  // namespace

// Every icon made here shares the one buttonIcon place, measured from its own holder, so a change
// to that place in the layout moves them all.
SceneObject* buttonIcon(eng::Engine& e, SceneObject* holder, const HudLayout& hud, const char* sprite) {
    SceneObject* icon = placedObject(e, holder, "icon", hud[HudPiece::buttonIcon]);
    icon->addComponent<eng::Image>(sprite);
    return icon;
}

levelprogress* buildTopHud(eng::Engine& e, SceneObject* canvas, IngameUI* UI, const HudLayout& hud, bool gameplayShown) {
    SceneObject* menu = hudPanel(e, canvas, "menuPanel", true);
    buildStartButton(e, menu, UI, hud);
    levelprogress* progress = buildStrip(e, menu, hud);
    UI->menuPanel = menu;
    UI->gameplayPanel = hudPanel(e, canvas, "gameplayPanel", gameplayShown);
    SceneObject* common = hudPanel(e, canvas, "commonPanel", true);
    UI->commonPanel = common;
    UI->LevelText = placedText(e, common, "LevelText", hud[HudPiece::LevelText]);
    placedObject(e, common, "cashIcon", hud[HudPiece::cashIcon])->addComponent<eng::Image>("coin");
    UI->cashText = placedText(e, common, "cashText", hud[HudPiece::cashText]);
    // Aligned left so that the first digit keeps its place when the amount gains or loses digits.
    UI->cashText->alignment = eng::Alignment::MiddleLeft;
    return progress;
}

void buildResultShells(eng::Engine& e, SceneObject* canvas, IngameUI* UI, const HudLayout& hud) {
    UI->winPanel = hudPanel(e, canvas, "winPanel", false);
    // The continue control is a panel of its own inside winPanel, created active; it appears
    // together with winPanel, which starts hidden.
    hudPanel(e, UI->winPanel.get(), "NextLevel", true)->addComponent<eng::Button>()->onClick.addOperation(UI, "NextLevel");
    UI->failPanel = hudPanel(e, canvas, "failPanel", false);
    eng::Text* title = placedText(e, UI->failPanel.get(), "failTitle", hud[HudPiece::failTitle], "闯关失败");
    title->color = {1, 0.45f, 0.35f, 1};
    // Created without words, unlike the title above, because the reason depends on how the run
    // ended.
    UI->failReasonText = placedText(e, UI->failPanel.get(), "failReason", hud[HudPiece::failReason]);
    UI->PlanefailPanel = hudPanel(e, canvas, "PlanefailPanel", false);
    UI->failpaneltext = placedText(e, UI->PlanefailPanel.get(), "failpaneltext", hud[HudPiece::failpaneltext]);
    UI->failpaneltext->color = {1, 0.45f, 0.35f, 1};
}

}  // namespace scenes

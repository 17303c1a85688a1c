/*
 * Puts a Button on a HUD panel and binds its click to IngameUI's StartGame by name, then hangs a
 * text label from the same object. The endless yoyo tween scales the label's own transform, so the
 * prompt pulses while the panel keeps its size.
 */
#include "scenes/run/MenuBuilder.h"

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/IngameUI.h"
#include "scenes/BuilderParts.h"

namespace scenes {

eng::SceneObject* buildStartButton(eng::Engine& e, eng::SceneObject* menuPanel, IngameUI* UI) {
    eng::SceneObject* start = hudPanel(e, menuPanel, "StartButton", true);
    start->addComponent<eng::Button>()->onClick.addOperation(UI, "StartGame");
    eng::Text* prompt = hudLabel(e, start, "StartPrompt", {0, -420}, "点击开始");
    prompt->fontSize = 64;
    // The prompt breathes while the menu waits; the tween dies with the prompt.
    eng::tween::scale(prompt->transform(), 1.12f, 0.6,
                      {.ease = eng::Ease::OutSine, .loops = -1, .loopMode = eng::LoopMode::Yoyo});
    return start;
}

}  // namespace scenes

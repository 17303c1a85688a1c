/*
 * Starts tweens on UI, audio and render components, runs the engine past their end and compares
 * the final values exactly, with no tolerance. The frame count given to run has to cover delay
 * plus duration of the slowest tween, or the end values are not reached. Recorded events and a
 * slider's listener show what happened on the way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

TEST(TweenWidgets, EachWidgetTweenLandsOnItsEndAndIsRecordedByKind) {
    Engine engine;
    Recorder& recorder = engine.module<Recorder>();
    SceneObject* bar = engine.createObject("HealthBar");
    auto* image = bar->addComponent<Image>();
    auto* rect = bar->addComponent<RectTransform>();
    auto* label = engine.createObject("CountText")->addComponent<Text>();
    auto* jet = engine.createObject("Jet")->addComponent<AudioSource>();
    auto* hull = engine.createObject("Hull")->addComponent<Renderer>();
    image->setFillAmount(1);

    tween::fill(*image, 0.25f, 0.25);
    tween::color(*image, Color{1, 0, 0, 1}, 0.2);
    tween::color(*label, Color{0, 1, 0, 1}, 0.25);
    // Both tweens write one position: the first reaches (0, -200) at 0.3 s, then the delayed one
    // moves y alone to 30 by 0.4 s, which leaves (0, 30).
    tween::anchoredPosition(*rect, {0, -200}, 0.3);
    tween::anchoredPositionAxis(*rect, Axis::Y, 30, 0.1, {.delay = 0.3});
    tween::volume(*jet, 0.1f, 1);
    tween::color(*hull, Color{0.5f, 0.5f, 1, 1}, 0.5);
    engine.run(60);

    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(label->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(rect->anchoredPosition, Vec2(0, 30));
    EXPECT_EQ(jet->volume(), 0.1f);
    EXPECT_EQ(hull->material().color(), (Color{0.5f, 0.5f, 1, 1}));
    std::vector<std::string> kinds;
    for (const auto& e : recorder.ofKind("tween.start")) kinds.push_back(e.object + " " + e.args["kind"].get<std::string>());
    // Starts are listed in call order. The delayed tween is fifth, so its start is not held back
    // until the delay runs out, which would put it last.
    const std::vector<std::string> expected{
        "HealthBar fill", "HealthBar color",   "CountText color", "HealthBar anchoredPosition", "HealthBar anchoredPositionY",
        "Jet volume",     "Hull materialColor"};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(recorder.count("tween.complete"), 7u);
}

TEST(TweenWidgets, ASliderTweenTellsItsListenersEveryStep) {
    Engine engine;
    auto* slider = engine.createObject("RocketIndiSlider")->addComponent<Slider>();
    auto* text = engine.createObject("CountText")->addComponent<Text>();
    slider->setMaxValue(100);
    slider->setWholeNumbers(true);
    std::vector<std::string> shown;
    slider->onValueChanged.add([&](float v) {
        text->setText(std::to_string(static_cast<int>(v)));
        shown.push_back(text->text());
    });
    // Linear easing spreads 7 over about 18 frames, some 0.39 a frame. Below one unit a frame no
    // whole number is skipped, so the listener sees all seven.
    tween::sliderValue(*slider, 7, 0.3, {.ease = Ease::Linear});
    engine.run(18);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(text->text(), "7");
    // A whole-number slider speaks once for each new value.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST(TweenWidgets, AWidgetTweenDiesWithItsWidget) {
    Engine engine;
    SceneObject* o = engine.createObject("Panel");
    auto* image = o->addComponent<Image>();
    tween::fill(*image, 0, 1);
    engine.run(5);
    // Only the component goes, about 5 frames into a one-second tween; the object stays alive so
    // that it can still be asked about tweens afterwards.
    o->removeComponent(image);
    engine.run(60);
    EXPECT_FALSE(tween::isTweening(*o));
}

}  // namespace

/*
 * Builds small UI scenes and drives them as a player would: pointer input is fed or scripted, the
 * engine steps, and the controls call listeners whose effects are counted. Clicks by object name
 * go through the click driver to the same listeners. The shared world owns the engine, a canvas
 * and a component that logs the operations called on it, while the recorder gives a second view of
 * clicks, toggles and text. Tests that use the pointer step the engine once after building the
 * scene and before the first input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/present/Recorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ClickDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/LinearLayout.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"

using namespace eng;

namespace {

// The game side of the controls: operations by name, as authored controls call them.
class Menu : public Component {
    ENG_COMPONENT(Menu)
public:
    // Listeners find these methods by the registered string, so a name here must match the one
    // passed to addOperation. The three cover no argument, an int and a bool.
    Menu() {
        operations().add("StartGame", this, &Menu::StartGame);
        operations().add("setObj", this, &Menu::setObj);
        operations().add("SoundClick", this, &Menu::SoundClick);
    }
    void StartGame() { ++started; }
    void setObj(int v) { picked.push_back(v); }
    void SoundClick(bool on) { sounds.push_back(on); }
    int started = 0;
    std::vector<int> picked;
    std::vector<bool> sounds;
};

// A headless scene with one screen canvas of 1080 x 1920 canvas units (one unit a pixel).
struct UiWorld {
    // Must stay the first member: the members below are initialised from it, and it is destroyed
    // after them.
    Engine engine;
    Recorder& recorder = engine.module<Recorder>();
    Input& input = engine.module<Input>();
    SceneObject* canvas = engine.createObject("Canvas");
    Menu* menu = engine.createObject("Menu")->addComponent<Menu>();

    UiWorld() { canvas->addComponent<Canvas>(); }

    // The centre is measured from the parent's lower left corner. Directly on the canvas it
    // therefore equals the screen pixel to tap.
    SceneObject* widget(const std::string& name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject* o = engine.createObject(name, parent ? parent : canvas);
        o->addComponent<RectTransform>()->place({0, 0}, centre, size);
        return o;
    }
    // The button comes wired to StartGame; listeners that a test adds run besides it, so started
    // also counts those clicks.
    Button* button(const std::string& name, Vec2 centre, Vec2 size = {300, 120}, SceneObject* parent = nullptr) {
        Button* b = widget(name, centre, size, parent)->addComponent<Button>();
        b->onClick.addOperation(menu, "StartGame");
        return b;
    }
    // Steps frames until the scripted gesture has played out, so tap and drag return with the
    // release already handled.
    void finish() {
        while (!input.script().idle()) engine.step();
    }
    void tap(Vec2 pixel) {
        // The script takes a tap as a fraction of the screen: pixel (540, 960) becomes (0.5, 0.5).
        input.script().tap(pixel / Vec2(1080, 1920));
        finish();
    }
    void drag(Vec2 from, Vec2 by, double seconds) {
        // The script's drag has no starting point of its own, so the pointer is moved there first.
        // The distance is in pixels, unlike the tap's position.
        input.feedPointer(PointerAction::Move, from);
        input.script().drag(by, seconds);
        finish();
    }
};

TEST(UiButton, ATapOnItsCentreOrTheClickDriverCallsItsOperationOnce) {
    UiWorld w;
    w.button("PlayButton", {540, 560});
    w.engine.step();
    w.tap({540, 560});
    EXPECT_EQ(w.menu->started, 1);
    EXPECT_EQ(w.recorder.count("ui.click", "PlayButton"), 1u);

    EXPECT_EQ(click(w.engine, "PlayButton"), ClickResult::Clicked);
    EXPECT_EQ(w.menu->started, 2);
    EXPECT_EQ(w.recorder.count("ui.click", "PlayButton"), 2u);

    // The button covers x 390 to 690 and y 500 to 620, so these taps miss it by 80 above and 10 to
    // the left.
    w.tap({540, 700});
    w.tap({380, 560});
    EXPECT_EQ(w.menu->started, 2) << "taps beside it";
}

// One reason for a click to be refused. The arrange step runs on a scene that has already been
// stepped once, and clicked is the name handed to the click driver.
struct RefusedCase {
    const char* what;
    std::function<void(UiWorld&, Button&)> arrange;
    ClickResult expected;
    const char* clicked = "PlayButton";
};

TEST(UiButton, DoesNotClickWhenHiddenSwitchedOffOrUnreachable) {
    const RefusedCase cases[] = {
        {"its panel is hidden", [](UiWorld&, Button& b) { b.object().parentObject()->setActive(false); }, ClickResult::Inactive},
        {"it is hidden", [](UiWorld&, Button& b) { b.object().setActive(false); }, ClickResult::Inactive},
        {"not interactable", [](UiWorld&, Button& b) { b.interactable = false; }, ClickResult::NotInteractable},
        {"component disabled", [](UiWorld&, Button& b) { b.setEnabled(false); }, ClickResult::NotInteractable},
        {"event system hidden",
         [](UiWorld& w, Button&) {
             // Scenes without an event system take clicks, as the other tests show; one that
             // exists but is inactive switches input off.
             SceneObject* es = w.engine.createObject("EventSystem");
             es->addComponent<EventSystem>();
             es->setActive(false);
         },
         ClickResult::InputOff},
        {"no such object", [](UiWorld&, Button&) {}, ClickResult::NotFound, "PlayButon"},
        {"not a control", [](UiWorld&, Button&) {}, ClickResult::NotClickable, "Title"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld w;
        // The panel covers the whole canvas, so a position inside it is also a canvas position and
        // the tap at (540, 560) still aims at the button.
        SceneObject* panel = w.widget("Panel", {540, 960}, {1080, 1920});
        panel->getComponent<RectTransform>()->stretch();
        Button* b = w.button("PlayButton", {540, 560}, {300, 120}, panel);
        w.widget("Title", {540, 1500}, {600, 100}, panel)->addComponent<Text>("导弹");
        w.engine.step();
        c.arrange(w, *b);
        w.engine.step();

        // Cases about the button itself must refuse a real tap as well as the driver. In the last
        // two the button is untouched, so a tap would click it and spoil the zero counts.
        if (std::string(c.clicked) == "PlayButton") w.tap({540, 560});
        // The second click call belongs to the failure message and runs only when the comparison
        // fails.
        EXPECT_EQ(click(w.engine, c.clicked), c.expected) << describe(click(w.engine, c.clicked));
        EXPECT_EQ(w.menu->started, 0);
        EXPECT_EQ(w.recorder.count("ui.click"), 0u);
    }
}

TEST(UiButton, TheTopmostTargetTakesThePressAndBlockersStopIt) {
    UiWorld w;
    Button* under = w.button("Under", {540, 960});
    // Under covers x 390 to 690 and Over 450 to 750, so x = 560 hits both and x = 420 only Under.
    Button* over = w.button("Over", {600, 960});
    int overClicks = 0;
    over->onClick.add([&] { ++overClicks; });
    w.engine.step();

    w.tap({560, 960});  // where both are
    EXPECT_EQ(overClicks, 1) << "the later sibling draws on top";
    EXPECT_EQ(w.menu->started, 1) << "only its own listener ran";
    w.tap({420, 960});  // only the one below
    EXPECT_EQ(w.recorder.count("ui.click", "Under"), 1u);

    // Sibling order decides who is on top, so the same tap now reaches Under instead of Over.
    under->object().transform().setAsLastSibling();
    w.tap({560, 960});
    EXPECT_EQ(w.recorder.count("ui.click", "Under"), 2u);

    // A blocker on a canvas drawn above eats every press; hidden, it lets them through again.
    SceneObject* modal = w.engine.createObject("Modal");
    modal->addComponent<Canvas>()->sortingOrder = 5;
    w.engine.createObject("Backdrop", modal)->addComponent<InputBlocker>();
    w.engine.step();
    w.tap({420, 960});
    // One click on Over and two on Under make three; the blocked tap adds none.
    EXPECT_EQ(w.recorder.count("ui.click"), 3u);
    modal->setActive(false);
    w.engine.step();
    w.tap({420, 960});
    EXPECT_EQ(w.recorder.count("ui.click"), 4u);

    // A control that is not interactable still covers what lies below it.
    under->interactable = false;
    // Under is still the upper one here. If it let the press through, Over would click and the
    // count would become 5.
    w.tap({560, 960});
    EXPECT_EQ(w.recorder.count("ui.click"), 4u);
}

TEST(UiButton, ClicksOnlyWhenReleasedOnIt) {
    UiWorld w;
    w.button("PlayButton", {540, 560});
    w.engine.step();
    // A click needs both press and release on the button: this drag ends at y = 860, above its top
    // edge at 620, and the next one starts there.
    w.drag({540, 560}, {0, 300}, 0.1);
    EXPECT_EQ(w.menu->started, 0) << "dragged off before the release";
    w.drag({540, 860}, {0, -300}, 0.1);
    EXPECT_EQ(w.menu->started, 0) << "pressed elsewhere";
    w.drag({500, 560}, {80, 20}, 0.1);
    EXPECT_EQ(w.menu->started, 1) << "moved but still on it";
    // Fed directly instead of scripted, so the press can be held over a step and then canceled
    // without a release.
    w.input.feedPointer(PointerAction::Down, {540, 560});
    w.engine.step();
    EXPECT_TRUE(w.engine.find("PlayButton")->getComponent<Button>()->isPressed());
    w.input.feedPointer(PointerAction::Cancel, {540, 560});
    w.engine.step();
    EXPECT_EQ(w.menu->started, 1) << "a canceled touch";
}

TEST(UiButton, ListenersGetTheirFixedArgumentOrTheEventsValue) {
    UiWorld w;
    Button* b = w.button("Plane3", {540, 560});
    // The 3 is stored with the listener and passed on each click, whereas SoundClick below has no
    // fixed argument and receives the toggle's new state.
    b->onClick.addOperation(w.menu, "setObj", 3);
    // The toggle starts on, so the tap turns it off and the driver's click turns it on again:
    // false, then true.
    Toggle* t = w.widget("SoundToggle", {540, 1200}, {100, 100})->addComponent<Toggle>(true);
    SceneObject* mark = w.engine.createObject("Tick", &t->object());
    t->checkmark = mark;
    t->onValueChanged.addOperation(w.menu, "SoundClick");
    w.engine.step();

    EXPECT_EQ(click(w.engine, "Plane3"), ClickResult::Clicked);
    EXPECT_EQ(w.menu->picked, std::vector<int>{3});
    EXPECT_EQ(w.menu->started, 1);

    w.tap({540, 1200});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(click(w.engine, "SoundToggle"), ClickResult::Clicked);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(w.menu->sounds, (std::vector<bool>{false, true}));
    const auto toggles = w.recorder.ofKind("ui.toggle");
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].args["isOn"], false);
    // Changes the state without calling listeners, so the count of sounds stays at 2.
    t->setIsOnWithoutNotify(false);
    EXPECT_EQ(w.menu->sounds.size(), 2u);
}

TEST(UiSlider, WholeNumbersSnapHalvesToEvenAndStayInRange) {
    UiWorld w;
    Slider* s = w.widget("Bar", {540, 960}, {1000, 40})->addComponent<Slider>();
    std::vector<float> told;
    s->onValueChanged.add([&](float v) { told.push_back(v); });
    s->setMaxValue(10);
    s->setWholeNumbers(true);
    // The rows run in order on one slider. 2.5 goes to 2 but 3.5 to 4, -3 and 12 are held to 0 and
    // 10, and NaN leaves the previous 10. The last two rows change nothing, hence five notices for
    // seven calls.
    const struct { float set, expected; } cases[] = {{2.5f, 2}, {3.5f, 4}, {7.2f, 7}, {-3, 0}, {12, 10}, {9.5f, 10}, {NAN, 10}};
    for (const auto& c : cases) {
        s->setValue(c.set);
        EXPECT_EQ(s->value(), c.expected) << "set " << c.set;
    }
    EXPECT_EQ(told, (std::vector<float>{2, 4, 7, 0, 10})) << "only changes are told";

    // Shrinking the range pulls the value from 10 to 5, and listeners hear of it as of any change.
    s->setMaxValue(5);
    EXPECT_EQ(s->value(), 5);
    EXPECT_EQ(told.back(), 5);
    // Minimum and maximum are now both 5, so the normalized value has no span to divide by and is
    // defined as 0.
    s->setMinValue(5);
    EXPECT_EQ(s->normalizedValue(), 0) << "an empty range";
}

// Moves a slider a step each frame, as a value tween does.
class SliderRun : public Component {
    ENG_COMPONENT(SliderRun)
public:
    Slider* slider = nullptr;
    float to = 0;
    double seconds = 1;

protected:
    void update() override {
        elapsed_ += time().deltaTime;
        // The share of time is capped at 1, so a late frame still ends exactly on the target. The
        // slider pointer must be set before the first update.
        slider->setValue(to * static_cast<float>(std::min(1.0, elapsed_ / seconds)));
    }

private:
    double elapsed_ = 0;
};

TEST(UiSlider, TheTextItWritesFollowsEveryStep) {
    UiWorld w;
    Slider* s = w.widget("RocketIndiSlider", {540, 960}, {600, 40})->addComponent<Slider>();
    s->setMaxValue(10);
    s->setWholeNumbers(true);
    Text* count = w.widget("RocketNoText", {540, 1020}, {200, 60})->addComponent<Text>("0");
    s->onValueChanged.add([&](float v) { count->setText(std::to_string(static_cast<int>(v))); });
    SliderRun* run = w.engine.createObject("Tween")->addComponent<SliderRun>();
    run->slider = s;
    run->to = 10;
    run->seconds = 0.3;

    // Events from the setup lie before the mark and stay out of the list read below.
    const size_t mark = w.recorder.mark();
    for (int frame = 0; frame < 20; ++frame) {
        w.engine.step();
        // Checked after each step, so text that lagged a frame behind the slider would fail here.
        EXPECT_EQ(count->text(), std::to_string(static_cast<int>(s->value()))) << "frame " << frame;
    }
    std::vector<std::string> written;
    for (const auto& e : w.recorder.since(mark))
        if (e.kind == "ui.text" && e.object == "RocketNoText") written.push_back(e.args["text"]);
    EXPECT_EQ(written, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST(UiSlider, FollowsThePointerAlongItsBarAndMovesItsFill) {
    UiWorld w;
    Slider* s = w.widget("Volume", {540, 960}, {800, 60})->addComponent<Slider>();
    SceneObject* fill = w.widget("Fill", {0, 0}, {0, 0}, &s->object());
    s->fillRect = fill->getComponent<RectTransform>();
    s->setMaxValue(10);
    s->setWholeNumbers(true);
    w.engine.step();
    // The bar spans x 140 to 940: 340 is (340 - 140) / 800 = 0.25 and 740 is 0.75. The rise of 300
    // has no effect on the value.
    w.drag({340, 960}, {400, 300}, 0.1);  // from a quarter to three quarters, wandering off the bar
    EXPECT_EQ(s->value(), 8);             // 7.5, halves to even
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->anchorMax.x, 0.8f);
    s->interactable = false;
    // On an interactable slider this would end at 0.375 of the bar, a value of 4, so staying at 8
    // shows the drag was ignored.
    w.drag({340, 960}, {100, 0}, 0.1);
    EXPECT_EQ(s->value(), 8);
}

TEST(UiScrollView, ADragOnACardScrollsInsteadOfClickingAndResetToTopGoesBack) {
    UiWorld w;
    SceneObject* view = w.widget("armoryScroll", {540, 960}, {600, 400});
    ScrollView* scroll = view->addComponent<ScrollView>();
    SceneObject* content = w.engine.createObject("Content", view);
    RectTransform* c = content->addComponent<RectTransform>();
    // Pins the content to the view's top edge at full width with its pivot on top, so its 1000
    // units hang downwards. With a view 400 high, 600 remain to scroll.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, 1000};
    content->addComponent<VerticalLayout>();
    scroll->content = c;
    for (int i = 0; i < 10; ++i) {
        // The position given is a placeholder, as the vertical layout stacks the cards from the
        // top.
        Button* card = w.button("Card" + std::to_string(i), {0, 0}, {600, 100}, content);
        card->onClick.addOperation(w.menu, "setObj", i);
    }
    w.engine.step();
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);

    w.tap({540, 1110});  // the first card, at the top of the view
    EXPECT_EQ(w.menu->picked, std::vector<int>{0});
    // The view covers y 760 to 1160, so this point is 50 below its lower edge, where content
    // exists but must not take presses.
    w.tap({540, 710});  // card 5 lies below the view: clipped
    EXPECT_EQ(w.menu->picked.size(), 1u);

    // Moves the content up 100 of its 600 units of travel, from 1 to about 0.833.
    w.drag({540, 1110}, {0, 100}, 0.2);
    EXPECT_EQ(w.menu->picked.size(), 1u) << "the drag took the press";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1 - 100.0f / 600);
    w.tap({540, 1110});
    EXPECT_EQ(w.menu->picked.back(), 1) << "card 1 has moved up under the finger";

    w.drag({540, 900}, {0, 5000}, 0.2);
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0) << "no farther than the end";
    scroll->resetToTop();
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Compares real edges too: after the reset the content's top lies exactly on the view's top.
    EXPECT_EQ(content->getComponent<RectTransform>()->rect().max().y, scroll->viewRect().max().y);
}

TEST(UiPointerEvents, PressAndReleaseOnAnAreaReachTheirListeners) {
    UiWorld w;
    PointerEvents* stage = w.widget("Stage", {540, 960}, {800, 800})->addComponent<PointerEvents>();
    std::vector<std::string> seen;
    stage->onPointerDown.add([&] { seen.push_back("StartRot"); });
    stage->onPointerUp.add([&] { seen.push_back("StopRot"); });
    w.engine.step();
    // The release comes at x = -360, far outside the stage's 140 to 940, and still goes to the
    // area that took the press.
    w.drag({540, 960}, {-900, 0}, 0.2);  // turns the showcase, released off the stage
    EXPECT_EQ(seen, (std::vector<std::string>{"StartRot", "StopRot"}));
}

TEST(UiText, KeepsUtf8AndRecordsOnlyChanges) {
    UiWorld w;
    Text* t = w.widget("failpaneltext", {540, 960}, {800, 100})->addComponent<Text>();
    t->setText("导弹出界 !");
    t->setText("导弹出界 !");
    // Length counts code points, not bytes: four Chinese characters, a space and an exclamation
    // mark.
    EXPECT_EQ(t->length(), 6u);
    const auto texts = w.recorder.ofKind("ui.text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].object, "failpaneltext");
    EXPECT_EQ(texts[0].args["text"], "导弹出界 !");

    EXPECT_TRUE(utf8::valid("联系方式:"));
    // The literal is split because a hex escape takes as many hex digits as follow, and the letter
    // b would be read as part of \xAF.
    const std::string broken =
        "a\xE5\xAF"
        "b\xC0\xAF\xED\xA0\x80";  // cut short, overlong, a surrogate
    EXPECT_FALSE(utf8::valid(broken));
    // Each undecodable byte becomes its own replacement character: two before the b and five after
    // it.
    EXPECT_EQ(utf8::decode(broken), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST(UiImage, FillStaysBetweenZeroAndOneAndSpriteSwapsAreRecorded) {
    UiWorld w;
    Image* img = w.widget("RocketCountImg", {540, 960}, {100, 100})->addComponent<Image>("NoMaxSprite");
    img->type = ImageType::Filled;
    for (const auto& [set, expected] : std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}}) {
        img->setFillAmount(set);
        EXPECT_EQ(img->fillAmount(), expected) << set;
    }
    img->setSprite("Maxsprite");
    img->setSprite("Maxsprite");
    // Only the first swap counts: setting the same sprite again is no change, and the sprite given
    // at construction is not recorded as a swap.
    EXPECT_EQ(w.recorder.count("ui.sprite", "RocketCountImg"), 1u);
}

}  // namespace

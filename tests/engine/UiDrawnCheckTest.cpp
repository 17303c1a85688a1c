// The drawn-button check: a shown, pressable button whose rectangle draws nothing is an error,
// logged once per object; a button with a picture or a word of its own or a child's passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawnCheck.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

using namespace eng;

namespace {

// The engine is declared before the canvas because members are initialised in declaration order
// and the canvas is created from the engine.
struct ButtonWorld {
    Engine engine;
    SceneObject* canvas = engine.createObject("Canvas");
    ButtonWorld() { canvas->addComponent<Canvas>(); }

    // Makes a bare button: a 300 x 120 rectangle in the middle of the canvas with nothing to draw.
    // Callers add the picture or text themselves.
    SceneObject* button(const std::string& name) {
        SceneObject* o = engine.createObject(name, canvas);
        o->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {300, 120});
        o->addComponent<Button>();
        return o;
    }
    // The offset is measured from the parent's centre, so the default puts the 100 x 60 child well
    // inside the button.
    SceneObject* child(SceneObject* parent, Vec2 at = {0, 0}) {
        SceneObject* o = engine.createObject("child", parent);
        o->addComponent<RectTransform>()->place({0.5f, 0.5f}, at, {100, 60});
        return o;
    }
};

}  // namespace

// Asks the same question twice for each case: directly through drawsSomething, then through the
// report that the Ui module builds during a step.
TEST(UiDrawnCheck, AButtonDrawsWhenAPictureOrAWordOfItsOwnOrAChildsShowsInsideIt) {
    struct Case {
        const char* name;
        std::function<void(ButtonWorld&, SceneObject*)> dress;
        bool draws;
    } cases[] = {
        {"bare", [](ButtonWorld&, SceneObject*) {}, false},
        {"image without a sprite", [](ButtonWorld&, SceneObject* b) { b->addComponent<Image>(); }, false},
        {"image with a sprite", [](ButtonWorld&, SceneObject* b) { b->addComponent<Image>("button"); }, true},
        {"image with a colour only",
         [](ButtonWorld&, SceneObject* b) {
             // Differs from the sprite-less image above only in its colour, and that alone is
             // enough to count as drawing.
             b->addComponent<Image>()->color = {0.2f, 0.3f, 0.4f, 1};
         },
         true},
        {"invisible image", [](ButtonWorld&, SceneObject* b) { b->addComponent<Image>("button")->color.a = 0; }, false},
        {"disabled image", [](ButtonWorld&, SceneObject* b) { b->addComponent<Image>("button")->setEnabled(false); }, false},
        {"empty fill",
         [](ButtonWorld&, SceneObject* b) {
             // The image has a sprite and stays enabled, so the zero fill amount is what leaves
             // nothing to see.
             auto* i = b->addComponent<Image>("bar_fill");
             i->type = ImageType::Filled;
             i->setFillAmount(0);
         },
         false},
        {"own text", [](ButtonWorld&, SceneObject* b) { b->addComponent<Text>("继续"); }, true},
        {"blank own text", [](ButtonWorld&, SceneObject* b) { b->addComponent<Text>("  "); }, false},
        {"labelled", [](ButtonWorld& w, SceneObject* b) { w.child(b)->addComponent<Text>("继续"); }, true},
        {"grandchild text", [](ButtonWorld& w, SceneObject* b) { w.child(w.child(b))->addComponent<Text>("继续"); }, true},
        {"empty child text", [](ButtonWorld& w, SceneObject* b) { w.child(b)->addComponent<Text>(); }, false},
        {"hidden child text",
         [](ButtonWorld& w, SceneObject* b) {
             SceneObject* c = w.child(b);
             c->addComponent<Text>("继续");
             c->setActive(false);
         },
         false},
        {"child text outside the rectangle",
         [](ButtonWorld& w, SceneObject* b) {
             // The button reaches 60 units above its centre, while this child covers 370 to 430
             // above it, so the two do not overlap.
             w.child(b, {0, 400})->addComponent<Text>("继续");
         },
         false},
    };
    for (const Case& c : cases) {
        // A new world per case keeps the report to this one button, so its size is 0 or 1.
        ButtonWorld w;
        SceneObject* b = w.button(c.name);
        c.dress(w, b);
        EXPECT_EQ(drawsSomething(*b), c.draws) << c.name;
        // Turns the check on by its own flag; the next test gets it through the engine's developer
        // setting.
        w.engine.module<Ui>().checkDrawn = true;
        w.engine.step();
        EXPECT_EQ(w.engine.module<Ui>().undrawnButtons().size(), c.draws ? 0u : 1u) << c.name;
    }
}

TEST(UiDrawnCheck, LogsOncePerObjectAndOnlyForShownPressableButtonsWhileOn) {
    LogCapture& log = LogCapture::install();
    // Drops lines captured earlier, so the count below sees only this test's messages.
    log.clear();
    ButtonWorld w;
    Ui& ui = w.engine.module<Ui>();
    // Of the four buttons only this one should be reported: the others are not interactable,
    // inactive or of zero size.
    SceneObject* bare = w.button("BareButton");
    w.button("Idle")->getComponent<Button>()->interactable = false;
    w.button("Hidden")->setActive(false);
    w.button("Shrunk")->getComponent<RectTransform>()->sizeDelta = {0, 0};
    w.engine.step();
    EXPECT_TRUE(ui.undrawnButtons().empty()) << "off without the developer setting";

    w.engine.setDeveloper(true);
    // Three frames with the same fault, so a check that logged on each frame would give three
    // lines instead of one.
    w.engine.run(3);
    ASSERT_EQ(ui.undrawnButtons(), std::vector<std::string>{"BareButton"});
    int lines = 0;
    for (const std::string& line : log.lines()) lines += line.find("\"BareButton\" draws nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // Given a word it passes; a second bare button is its own report.
    w.child(bare)->addComponent<Text>("开始");
    w.button("Another");
    w.engine.run(2);
    // The list keeps names already reported: BareButton stays in it after getting its text, and
    // the new name is appended.
    EXPECT_EQ(ui.undrawnButtons(), (std::vector<std::string>{"BareButton", "Another"}));
}

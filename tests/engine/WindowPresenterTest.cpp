// The window's pure parts: where the game's space meets OpenGL's, the window's size, its portrait
// view and the mouse as the engine sees them, the application pause, the frame limiter's deadlines,
// and the screenshot check of the smoke test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/present/FramePacer.h"
#include "engine/present/ScreenshotCheck.h"
#include "engine/present/ViewSpace.h"
#include "engine/present/WindowInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

Camera* cameraAt(Engine& engine, Vec3 position, Vec3 euler, float fov) {
    SceneObject* o = engine.createObject("Main Camera");
    o->setTag(Camera::kMainTag);
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    auto* c = o->addComponent<Camera>();
    c->fieldOfView = fov;
    return c;
}

}  // namespace

TEST(WindowSpace, ForwardIsIntoTheScreenAndRightAndUpStayRightAndUp) {
    Engine engine;
    engine.module<CameraRig>().setScreenSize(1000, 1000);
    Camera* camera = cameraAt(engine, {0, 0, 0}, {0, 0, 0}, 90);
    const glm::mat4 vp = view::viewProjection(*camera, 1);
    // tan(45°) = 1: at 10 ahead the view is 20 wide, so 5 to a side is halfway to the edge.
    const glm::vec4 ahead = view::toClip(vp, {0, 0, 10});
    EXPECT_GT(ahead.w, 0);
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_NEAR(view::toClip(vp, {5, 0, 10}).x, 0.5, 1e-5);
    EXPECT_NEAR(view::toClip(vp, {0, 5, 10}).y, 0.5, 1e-5);
    EXPECT_LT(view::toClip(vp, {0, 0, 10}).z, view::toClip(vp, {0, 0, 50}).z);  // nearer is in front
    EXPECT_LT(view::toClip(vp, {0, 0, -10}).w, 0);                              // behind the camera
}

TEST(WindowSpace, ATurnedCameraDrawsWhereItsPickingRaysLook) {
    Engine engine;
    engine.module<CameraRig>().setScreenSize(1000, 1000);
    // Turned 90° about y in a left-handed space, the camera looks down +x and its right is -z.
    Camera* camera = cameraAt(engine, {0, 0, 0}, {0, 90, 0}, 90);
    const glm::mat4 vp = view::viewProjection(*camera, 1);
    EXPECT_NEAR(view::toClip(vp, {10, 0, 0}).x, 0, 1e-5);
    EXPECT_NEAR(view::toClip(vp, {10, 0, -5}).x, 0.5, 1e-5);
    EXPECT_NEAR(camera->worldToViewportPoint({10, 0, -5}).x, 0.75, 1e-5);  // the same place, 0..1
}

TEST(WindowSpace, AWorldMatrixScalesThenTurnsThenMoves) {
    const glm::mat4 m = view::worldMatrix({1, 2, 3}, math::fromEuler({0, 90, 0}), {2, 2, 2});
    const glm::vec4 p = m * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);  // +x turned 90° about y points down -z
}

TEST(WindowSize, TheScreenTheCamerasAndTheCanvasFollowTheDrawableSize) {
    Engine engine;
    // A high-density display: 450 × 800 points, 900 × 1600 pixels.
    applyWindowSize(engine, {450, 800, 900, 1600});
    EXPECT_EQ(engine.module<Screen>().width(), 900);
    EXPECT_EQ(engine.module<CameraRig>().screenHeight(), 1600);

    applyWindowSize(engine, {540, 960, 540, 960});
    SceneObject* canvas = engine.createObject("Canvas");
    auto* c = canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    SceneObject* button = engine.createObject("Button", canvas);
    button->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {300, 120});
    button->addComponent<Button>();
    // Half the reference size: every canvas unit is half a pixel.
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.5f);
    EXPECT_EQ(button->getComponent<RectTransform>()->screenRect(), (Rect{195, 450, 150, 60}));
}

TEST(WindowMouse, TheLeftButtonIsTouchZeroInScreenPixelsFromTheBottom) {
    Engine engine;
    Input& input = engine.module<Input>();
    const WindowMetrics window{450, 800, 900, 1600};
    MouseFinger finger;
    using K = MouseEvent::Kind;
    using B = MouseEvent::Button;

    finger.feed(input, window, {K::ButtonDown, B::Right, 100, 50});
    engine.step();
    EXPECT_EQ(input.touchCount(), 0);  // other buttons are not the finger

    finger.feed(input, window, {K::ButtonDown, B::Left, 100, 50});
    engine.step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).position, Vec2(200, 1500));
    EXPECT_TRUE(input.pointerPressed());

    finger.feed(input, window, {K::Motion, B::Left, 110, 60});  // right and down on the window
    engine.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(20, -20));

    finger.feed(input, window, {K::ButtonUp, B::Left, 110, 60});
    engine.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.pointerReleased());
    engine.step();
    EXPECT_EQ(input.touchCount(), 0);

    finger.feed(input, window, {K::ButtonDown, B::Left, 10, 10});
    engine.step();
    finger.feed(input, window, {K::FocusLost, B::Left, 10, 10});
    engine.step();
    EXPECT_TRUE(input.pointerCanceled());
    EXPECT_FALSE(finger.held());
}

// Whatever the window's shape, the game sees the largest portrait 9:16 area centred in it, and a
// window point maps into that area's pixels (from its lower left), or falls in the filled margin.
TEST(WindowView, EveryShapeOfWindowGetsACentredPortraitViewThatThePointerMapsInto) {
    struct Case {
        const char* shape;
        WindowMetrics window;
        PixelArea view;
        Vec2 point;  // window points, from the top left
        bool inside;
        Vec2 screen;  // where it lands, kept inside the view
    };
    const Case cases[] = {
        {"portrait", {540, 960, 540, 960}, {0, 0, 540, 960}, {270, 480}, true, {270, 480}},
        {"portrait, top left", {540, 960, 540, 960}, {0, 0, 540, 960}, {0, 0}, true, {0, 960}},
        // 720 high is 405 wide; (1280 - 405) / 2 = 437 on the left.
        {"landscape", {1280, 720, 1280, 720}, {437, 0, 405, 720}, {640, 360}, true, {203, 360}},
        {"landscape, left margin", {1280, 720, 1280, 720}, {437, 0, 405, 720}, {100, 360}, false, {0, 360}},
        {"landscape, high density", {640, 360, 1280, 720}, {437, 0, 405, 720}, {320, 180}, true, {203, 360}},
        {"square, view's top left", {800, 800, 800, 800}, {175, 0, 450, 800}, {175, 0}, true, {0, 800}},
        {"square, right margin", {800, 800, 800, 800}, {175, 0, 450, 800}, {700, 400}, false, {450, 400}},
        {"320x480, view's bottom right", {320, 480, 320, 480}, {25, 0, 270, 480}, {295, 480}, true, {270, 0}},
        {"320x480, left margin", {320, 480, 320, 480}, {25, 0, 270, 480}, {10, 100}, false, {0, 380}},
        // Taller than 9:16: 540 wide is 960 high, 120 above and below.
        {"tall, middle", {540, 1200, 540, 1200}, {0, 120, 540, 960}, {270, 600}, true, {270, 480}},
        {"tall, top margin", {540, 1200, 540, 1200}, {0, 120, 540, 960}, {270, 100}, false, {270, 960}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.window.view(), c.view) << c.shape;
        EXPECT_EQ(inView(c.window, c.point.x, c.point.y), c.inside) << c.shape;
        EXPECT_EQ(screenPointFromWindow(c.window, c.point.x, c.point.y), c.screen) << c.shape;
    }
}

TEST(WindowView, TheScreenAndTheCanvasesAreTheViewsSoALandscapeWindowKeepsThePortraitLayout) {
    Engine engine;
    applyWindowSize(engine, {1280, 720, 1280, 720});
    EXPECT_EQ(engine.module<Screen>().width(), 405);
    EXPECT_EQ(engine.module<Screen>().height(), 720);
    EXPECT_EQ(engine.module<CameraRig>().screenHeight(), 720);
    SceneObject* canvas = engine.createObject("Canvas");
    auto* c = canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    SceneObject* corner = engine.createObject("Coins", canvas);
    // The top right corner of the reference layout, 200 by 100 units.
    corner->addComponent<RectTransform>()->place({1, 1}, {-100, -50}, {200, 100});
    EXPECT_FLOAT_EQ(c->scaleFactor(), 0.375f);  // 405 / 1080 = 720 / 1920
    EXPECT_EQ(corner->getComponent<RectTransform>()->screenRect(), (Rect{330, 682.5f, 75, 37.5f}));
}

TEST(WindowMouse, APressInTheFilledMarginHitsNothingAndAHeldDragStaysInTheView) {
    Engine engine;
    Input& input = engine.module<Input>();
    const WindowMetrics window{1280, 720, 1280, 720};  // the view is x 437..842
    MouseFinger finger;
    using K = MouseEvent::Kind;
    using B = MouseEvent::Button;

    finger.feed(input, window, {K::ButtonDown, B::Left, 100, 360});
    engine.step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(finger.held());
    finger.feed(input, window, {K::ButtonUp, B::Left, 100, 360});
    engine.step();
    EXPECT_FALSE(input.pointerReleased());

    finger.feed(input, window, {K::ButtonDown, B::Left, 500, 360});
    engine.step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).position, Vec2(63, 360));
    finger.feed(input, window, {K::Motion, B::Left, 300, 360});  // dragged out over the left margin
    engine.step();
    EXPECT_EQ(input.touch(0).position, Vec2(0, 360));
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(-63, 0));
    finger.feed(input, window, {K::ButtonUp, B::Left, 300, 360});
    engine.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
}

// Minimised or out of focus, the game pauses; minimised, it draws nothing. Each step of a table is
// an event and what holds after it.
TEST(WindowPause, LosingTheFocusOrMinimisingPausesAndOnlyMinimisingStopsTheDrawing) {
    using E = WindowPresence::Event;
    struct Step {
        E event;
        bool changed, paused, drawing;
    };
    const Step steps[] = {
        {E::FocusLost, true, true, true},     {E::FocusGained, true, false, true}, {E::Minimised, true, true, false},
        {E::FocusLost, false, true, false},   {E::Restored, false, true, true},  // still without the focus
        {E::FocusGained, true, false, true},  {E::Hidden, true, true, false},      {E::Shown, true, false, true},
        {E::FocusGained, false, false, true},
    };
    WindowPresence presence;
    EXPECT_FALSE(presence.paused());  // a window just opened plays
    int i = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(presence.feed(s.event), s.changed) << "step " << i;
        EXPECT_EQ(presence.paused(), s.paused) << "step " << i;
        EXPECT_EQ(presence.drawing(), s.drawing) << "step " << i;
        ++i;
    }
}

namespace {
struct FrameCounter : Component {
    ENG_COMPONENT(FrameCounter)
    int updates = 0;
    void update() override { ++updates; }
};
}  // namespace

TEST(WindowPause, ThePausedApplicationGetsNoFramesSoNothingPlaysOnUnattended) {
    Engine engine({.headless = false});
    auto* counter = engine.createObject("Counter")->addComponent<FrameCounter>();
    engine.stepSeconds(0.05);
    ASSERT_EQ(counter->updates, 1);
    const double before = engine.time().unscaledTime;

    engine.setApplicationPaused(true);
    for (int i = 0; i < 30; ++i) engine.stepSeconds(1.0 / 60);
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(engine.time().unscaledTime, before);

    engine.setApplicationPaused(false);
    engine.stepSeconds(0.05);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime, before + 0.05);
}

// The limiter's deadlines from given clock readings: one frame after the last deadline, whatever
// the sleep's rounding, so sixty frames take one second.
TEST(WindowFramePacing, DeadlinesKeepTheBeatCatchUpOnALateFrameAndStartAgainAfterAStall) {
    FramePacer pacer;
    const double frame = 1.0 / 60;
    EXPECT_DOUBLE_EQ(pacer.deadline(10.0, 60), 10.0);  // the first frame shows at once
    double deadline = 10.0;
    for (int i = 1; i <= 60; ++i) {
        // Each frame is ready 5 ms after the last was shown, and the sleep overshoots by 0.4 ms.
        deadline = pacer.deadline(deadline + 0.0004 + 0.005, 60);
    }
    EXPECT_NEAR(deadline, 11.0, 1e-9);

    // Ready 10 ms late: shown at once (the deadline has passed), and the next keeps the beat.
    EXPECT_NEAR(pacer.deadline(11.0 + frame + 0.010, 60), 11.0 + frame, 1e-9);
    EXPECT_NEAR(pacer.deadline(11.0 + frame + 0.012, 60), 11.0 + 2 * frame, 1e-9);
    // A half-second stall: the beat starts again from its end instead of rushing frames out.
    EXPECT_DOUBLE_EQ(pacer.deadline(12.0, 60), 12.0);
    EXPECT_NEAR(pacer.deadline(12.001, 60), 12.0 + frame, 1e-9);
    // Another rate, and a rate out of range held to its bounds.
    EXPECT_NEAR(pacer.deadline(12.0 + frame, 30), 12.0 + frame + 1.0 / 30, 1e-9);
    pacer.restart();
    EXPECT_DOUBLE_EQ(pacer.deadline(13.0, 1000), 13.0);
    EXPECT_NEAR(pacer.deadline(13.0, 1000), 13.0 + 1.0 / FramePacer::kMaxRate, 1e-9);
    EXPECT_NEAR(pacer.deadline(13.0 + 1.0 / 240, 0), 13.0 + 1.0 / 240 + 1.0 / 60, 1e-9);  // 0: sixty a second
}

namespace {
struct Picture {
    int width = 200, height = 100;
    std::vector<uint8_t> rgb = std::vector<uint8_t>(200 * 100 * 3, 30);
    void set(int x, int y, uint8_t v) {
        uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        p[0] = p[1] = p[2] = v;
    }
    ScreenshotVerdict look() const { return inspectScreenshot(rgb, width, height); }
};
}  // namespace

TEST(WindowScreenshot, OneColourIsBlankAGradientIsNotAndThinLightStrokesAreText) {
    Picture flat;
    EXPECT_TRUE(flat.look().blank);
    EXPECT_FALSE(flat.look().showsText());

    Picture gradient;
    for (int y = 0; y < gradient.height; ++y)
        for (int x = 0; x < gradient.width; ++x) gradient.set(x, y, static_cast<uint8_t>(x + y / 4));
    EXPECT_FALSE(gradient.look().blank);
    EXPECT_FALSE(gradient.look().showsText());

    // A wide light box on the gradient is a shape, not text.
    Picture box = gradient;
    for (int y = 20; y < 80; ++y)
        for (int x = 40; x < 160; ++x) box.set(x, y, 250);
    EXPECT_FALSE(box.look().showsText());

    // Columns of 2-pixel light strokes, as glyphs make them.
    Picture glyphs = gradient;
    for (int y = 30; y < 70; ++y)
        for (int x = 20; x < 180; x += 6) {
            glyphs.set(x, y, 250);
            glyphs.set(x + 1, y, 250);
        }
    EXPECT_FALSE(glyphs.look().blank);
    EXPECT_TRUE(glyphs.look().showsText()) << glyphs.look().describe();
}

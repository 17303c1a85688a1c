// The window's pure parts: where the game's space meets OpenGL's, the window's size and the mouse
// as the engine sees them, and the screenshot check of the smoke test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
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
    EXPECT_LT(view::toClip(vp, {0, 0, -10}).w, 0);                               // behind the camera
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

TEST(WindowMouse, PointsOutsideTheWindowStayOnTheScreen) {
    const WindowMetrics window{100, 200, 100, 200};
    EXPECT_EQ(screenPointFromWindow(window, -5, 250), Vec2(0, 0));
    EXPECT_EQ(screenPointFromWindow(window, 150, -1), Vec2(100, 200));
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

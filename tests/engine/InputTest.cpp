/*
 * Plays scripted gestures and hand-fed pointer and key events through the engine's Input module
 * and checks what one frame after another reports. A test queues its events first and then calls
 * engine.step(); the queries describe the frame just stepped, so the order of feeding, stepping
 * and checking matters. Steering sits on an object in the fixture, samples the same input during
 * the step and keeps totals that the tests compare with the gesture. The last test leaves input
 * aside and checks the headless screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using namespace eng;

namespace {

// Steers the way the swarm does: from touch 0's movement while the pointer is held.
class Steering : public Component {
    ENG_COMPONENT(Steering)
public:
    float MouseX = 0;
    float steered = 0, steeredY = 0;
    std::vector<TouchPhase> phases;
    int releases = 0;

protected:
    void update() override {
        const Input& in = engine().module<Input>();
        // Recorded outside the held check, one entry for each frame with a touch, so the list's
        // length counts the frames from press to release.
        if (in.touchCount() > 0) phases.push_back(in.touch(0).phase);
        if (in.pointerHeld()) {
            // Cleared first, so a held frame whose touch is Stationary steers by 0 instead of
            // repeating the last movement.
            MouseX = 0;
            if (in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Moved) {
                MouseX = in.touch(0).deltaPosition.x;
                steered += MouseX;
                steeredY += in.touch(0).deltaPosition.y;
            }
        }
        if (in.pointerReleased()) {
            MouseX = 0;
            ++releases;
        }
    }
};

struct InputTest : ::testing::Test {
    Engine engine;
    // Members are initialised in the order they are declared, and this one and steering both use
    // engine, so engine has to stay first.
    Input& input = engine.module<Input>();
    Steering* steering = engine.createObject("Swarm")->addComponent<Steering>();

    // The script is already idle after the step that shows the release. The extra step lets the
    // ended touch go away, so touchCount() is 0 afterwards.
    void runScript() {
        while (!input.script().idle()) engine.step();
        engine.step();
    }
};

struct DragCase {
    float dx, dy;
    double seconds;
    // Frames run at 60 a second, so 0.5 s gives 30 moves. The press and the release take one frame
    // each on top, which makes 32 in all.
    int moveFrames;
};

TEST_F(InputTest, AScriptedDragGivesTouchDeltasThatAddUpExactly) {
    const DragCase cases[] = {
        {120, 0, 0.5, 30},
        {100, -45, 7.0 / 60.0, 7},  // does not divide evenly
        {-37, 13, 0.25, 15},
        {120.5f, 0, 0.1, 6},  // the fraction lands on the last move
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " over " << c.seconds << " s");
        // The cases share one engine and one Steering, so totals left from the case before would
        // be added to this one.
        steering->steered = steering->steeredY = 0;
        steering->phases.clear();
        input.script().drag({c.dx, c.dy}, c.seconds);
        EXPECT_EQ(input.script().framesLeft(), c.moveFrames + 2);
        runScript();

        // Exact comparison of floats holds because the moves go by whole pixels, with a fraction
        // only in the last one, and such sums do not round.
        EXPECT_EQ(steering->steered, c.dx);
        EXPECT_EQ(steering->steeredY, c.dy);
        // This has to stop the test on a mismatch, because front(), back() and the indexing below
        // need the entries to exist.
        ASSERT_EQ(steering->phases.size(), static_cast<size_t>(c.moveFrames + 2));
        EXPECT_EQ(steering->phases.front(), TouchPhase::Began);
        EXPECT_EQ(steering->phases.back(), TouchPhase::Ended);
        for (int i = 1; i <= c.moveFrames; ++i) EXPECT_EQ(steering->phases[i], TouchPhase::Moved) << "frame " << i;
        EXPECT_EQ(steering->MouseX, 0) << "released";
        EXPECT_EQ(input.touchCount(), 0);
    }
}

TEST_F(InputTest, ASlowDragStillAddsUpAndRestsBetweenWholePixels) {
    // Ten move frames for 3 pixels: three frames carry a pixel each and are Moved, the other seven
    // are Stationary.
    input.script().drag({3, 0}, 10.0 / 60.0);
    runScript();
    EXPECT_EQ(steering->steered, 3);
    EXPECT_EQ(std::count(steering->phases.begin(), steering->phases.end(), TouchPhase::Moved), 3);
    EXPECT_EQ(std::count(steering->phases.begin(), steering->phases.end(), TouchPhase::Stationary), 7);
}

TEST_F(InputTest, ADragStartsWhereThePointerIsAndTheNextOneGoesOnFromThere) {
    input.script().tap({0.25f, 0.5f});
    input.script().drag({100, 0}, 0.1);
    input.script().drag({-30, 20}, 0.1);
    runScript();
    // The tap at a quarter and a half of 1080 by 1920 leaves the pointer at (270, 960). The drags
    // then add up to (340, 980).
    EXPECT_EQ(input.pointerPosition(), Vec2(270 + 100 - 30, 960 + 20));
    EXPECT_EQ(steering->releases, 3);
}

TEST_F(InputTest, AHoldKeepsThePointerDownForItsSecondsAndPressAndReleaseShowOnce) {
    int held = 0, pressed = 0, released = 0;
    input.script().hold({0.25f, 0.75f}, 0.5);
    while (!input.script().idle()) {
        engine.step();
        // Each query adds 0 or 1, so the sums count frames. A press or release that showed in two
        // frames would give 2.
        held += input.pointerHeld();
        pressed += input.pointerPressed();
        released += input.pointerReleased();
        if (input.pointerHeld()) {
            EXPECT_EQ(input.touch(0).deltaPosition, Vec2(0, 0));
        }
    }
    EXPECT_EQ(held, 30);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(input.pointerPosition(), Vec2(270, 1440));
    EXPECT_EQ(steering->phases.front(), TouchPhase::Began);
    EXPECT_EQ(steering->phases[1], TouchPhase::Stationary);
    EXPECT_EQ(steering->phases.back(), TouchPhase::Ended);
}

TEST_F(InputTest, EventsFedBetweenTwoFramesNeverLoseAPressOrARelease) {
    // A quick click in the window: down, a move and up before the next frame.
    input.feedPointer(PointerAction::Down, {100, 100});
    input.feedPointer(PointerAction::Move, {110, 100});
    // All three events wait for one step. A release applied in the same frame as its press would
    // hide the click from code that looks once a frame.
    input.feedPointer(PointerAction::Up, {115, 100});
    engine.step();
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_FALSE(input.pointerReleased());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(0, 0));
    engine.step();
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    // The touch went down at x 100 and came up at 115, so the 10 and the 5 pixels arrive together.
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(15, 0)) << "the moves after the press arrive with the release";
    engine.step();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.pointerReleased());

    // A release without a press, and a second press while held, change nothing.
    input.feedPointer(PointerAction::Up, {0, 0});
    engine.step();
    EXPECT_FALSE(input.pointerReleased());
    input.feedPointer(PointerAction::Down, {10, 10});
    engine.step();
    // The second Down lies 10 pixels to the right of the first, so it counts as movement of the
    // touch already held, not as a new press.
    input.feedPointer(PointerAction::Down, {20, 10});
    engine.step();
    EXPECT_FALSE(input.pointerPressed());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);

    input.feedPointer(PointerAction::Cancel, {20, 10});
    engine.step();
    // A cancel also reports as a release, so code that only watches for releases, as Steering
    // does, still lets go.
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_TRUE(input.pointerCanceled());
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ThePointerAxisFollowsMovementWithOrWithoutAPress) {
    input.feedPointer(PointerAction::Move, {600, 960});
    engine.step();
    EXPECT_EQ(input.touchCount(), 0) << "hovering is no touch";
    // The axis is a tenth of the pixels moved: 60 pixels from the middle of the 1080 wide screen,
    // x 540, give 6, and 20 to the left give -2 below.
    EXPECT_FLOAT_EQ(input.pointerAxisX(), 6);
    // Nothing was fed before this step, so the axis falls back to 0; it holds one frame's
    // movement, not a position.
    engine.step();
    EXPECT_EQ(input.pointerAxisX(), 0);
    input.feedPointer(PointerAction::Down, {600, 960});
    engine.step();
    input.feedPointer(PointerAction::Move, {580, 960});
    engine.step();
    EXPECT_FLOAT_EQ(input.pointerAxisX(), -2);
}

TEST_F(InputTest, AKeyPressShowsDownForOneFrameThenUp) {
    input.script().key("N");
    engine.step();
    EXPECT_TRUE(input.keyDown("N"));
    // Key names match without regard to case.
    EXPECT_TRUE(input.keyDown("n"));
    EXPECT_TRUE(input.keyHeld("N"));
    EXPECT_FALSE(input.keyDown("B"));
    engine.step();
    EXPECT_FALSE(input.keyDown("N"));
    EXPECT_FALSE(input.keyHeld("N"));
    EXPECT_TRUE(input.keyUp("N"));
    engine.step();
    EXPECT_FALSE(input.keyUp("N"));

    // The window may deliver a press and its release together: still one frame down.
    input.feedKey("Escape", true);
    input.feedKey("Escape", false);
    // R goes down after Escape's release in the queue, yet shows in the same frame: putting off
    // one key's release does not hold back another key.
    input.feedKey("R", true);
    engine.step();
    EXPECT_TRUE(input.backKeyDown());
    EXPECT_TRUE(input.keyDown("R"));
    engine.step();
    EXPECT_FALSE(input.backKeyDown());
    EXPECT_TRUE(input.keyUp("Escape"));
    EXPECT_TRUE(input.keyHeld("R"));
}

TEST(Screen, IsAPortraitPhoneHeadlessAndKeepsItsSafeAreaOnScreen) {
    Engine engine;
    Screen& screen = engine.module<Screen>();
    EXPECT_EQ(screen.width(), 1080);
    EXPECT_EQ(screen.height(), 1920);
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 1920}));
    // The area is cut to the screen: the left edge -10 becomes 0 and the right edge 1190 becomes
    // 1080. The bottom at 60 + 1800 = 1860 already fits, so the height stays.
    screen.setSafeArea({-10, 60, 1200, 1800});
    EXPECT_EQ(screen.safeArea(), (Rect{0, 60, 1080, 1800}));
    // A new size drops the area set before; otherwise the top inset of 60 would still show.
    screen.setSize(720, 1280);
    EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(screen.fromFraction({0.5f, 0.25f}), Vec2(360, 320));
}

}  // namespace

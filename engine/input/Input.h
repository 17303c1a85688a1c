#pragma once
// Touches, the primary pointer and the keyboard, as the game reads them each frame.
// The state is worked out once a frame in step 4 (before start and update) from the events fed
// since the last frame: by the window (feedPointer / feedKey) or by the scripted source (script()).
//
// The primary pointer is the finger, and on a desktop the left mouse button: while it is down it
// is also touch 0. A frame takes in moves up to and including one press, release or cancel of the
// pointer (and one change per key); later events wait for the next frame, so a press and a release
// fed between the same two frames still show as two frames and nothing is lost.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/input/ScriptedInput.h"

namespace eng {

class Screen;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class PointerAction { Down, Move, Up, Cancel };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position{0, 0};       // pixels from the lower-left corner
    Vec2 deltaPosition{0, 0};  // pixels moved this frame; zero on the frame it began
};

class Input : public EngineModule {
public:
    explicit Input(Engine& engine);

    // Touches: 1 from the frame the pointer goes down to the frame it comes up, then 0.
    int touchCount() const { return touchActive_ ? 1 : 0; }
    // An index without a touch gives a default (canceled) touch.
    Touch touch(int index) const { return index == 0 && touchActive_ ? touch_ : Touch{}; }

    bool pointerHeld() const { return held_; }
    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerReleased() const { return released_; }  // came up (or was canceled) this frame
    bool pointerCanceled() const { return canceled_; }
    Vec2 pointerPosition() const { return position_; }
    Vec2 pointerDelta() const { return pointerDelta_; }  // moved this frame, held or not
    // The horizontal pointer axis, as a mouse axis gives it: this frame's movement times the sensitivity.
    float pointerAxisX() const { return pointerDelta_.x * axisSensitivity; }
    float axisSensitivity = 0.1f;

    // Keys by name ("N", "B", "R", "Escape"; letters in either case).
    bool keyDown(std::string_view name) const;  // went down this frame
    bool keyHeld(std::string_view name) const;
    bool keyUp(std::string_view name) const;  // came up this frame
    // The phone's back key arrives as Escape.
    bool backKeyDown() const { return keyDown("Escape"); }

    // The hook for real events: positions in pixels from the lower-left corner.
    void feedPointer(PointerAction action, Vec2 position);
    void feedKey(std::string_view name, bool down);
    // Told of each event fed from outside a frame (the window's), so a session can be recorded.
    std::function<void(PointerAction, Vec2)> onPointerFed;
    std::function<void(std::string_view, bool)> onKeyFed;

    // Where the pointer rests, without a move (a recorded session resumed in the middle).
    void placePointer(Vec2 position) { position_ = position; }

    ScriptedInput& script() { return script_; }
    Screen& screen() const;

    void readInput() override;

private:
    friend class ScriptedInput;
    // Where the pointer is once the events fed so far are taken in.
    Vec2 fedPosition() const { return pointerQueue_.empty() ? position_ : pointerQueue_.back().position; }

    struct PointerEvent {
        PointerAction action;
        Vec2 position;
    };
    struct KeyEvent {
        std::string key;
        bool down;
    };
    void takePointerEvents();
    void takeKeyEvents();

    ScriptedInput script_;
    bool readingInput_ = false;
    std::vector<PointerEvent> pointerQueue_;
    std::vector<KeyEvent> keyQueue_;

    bool held_ = false, pressed_ = false, released_ = false, canceled_ = false;
    Vec2 position_{0, 0};
    Vec2 pointerDelta_{0, 0};
    bool touchActive_ = false;
    Touch touch_;

    std::vector<std::string> keysHeld_, keysDown_, keysUp_;
};

}  // namespace eng

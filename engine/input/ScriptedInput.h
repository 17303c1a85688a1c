#pragma once
// The scripted input source behind tests and the scenario runner's tap, drag, hold and key steps.
// Actions run one after another, one frame at a time, through the same feed as the window's
// events, so the game cannot tell them from a player. Positions are whole pixels.
//
//   tap(f)            down at fraction f of the screen, up the next frame
//   hold(f, s)        down at f, held for s seconds of frames, then up
//   drag(d, s)        down where the pointer is, then moves that add up to exactly d pixels spread
//                     over s seconds of frames (one move a frame), then up the frame after the last move
//   key(name)         down for one frame, up the next
#include <deque>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Input;

class ScriptedInput {
public:
    explicit ScriptedInput(double frameSeconds) : frameSeconds_(frameSeconds) {}

    void tap(Vec2 fraction);
    void hold(Vec2 fraction, double seconds);
    void drag(Vec2 deltaPixels, double seconds);
    void key(std::string name);

    bool idle() const { return actions_.empty(); }
    // Frames until the queue is done, counting from the next frame.
    int framesLeft() const;
    void clear() { actions_.clear(); }

private:
    friend class Input;
    enum class Kind { Hold, Drag, Key };  // a tap is the shortest hold
    struct Action {
        Kind kind = Kind::Hold;
        Vec2 fraction{0, 0};
        Vec2 delta{0, 0};
        double seconds = 0;
        std::string key;
        int frame = 0;     // frames of it already fed
        Vec2 start{0, 0};  // where the pointer starts, in pixels
    };
    void queue(Kind kind, Vec2 fraction, Vec2 delta, double seconds, std::string key);
    // Feeds this frame's events of the current action.
    void feedFrame(Input& input);
    int framesFor(double seconds) const;
    int length(const Action& a) const;

    std::deque<Action> actions_;
    double frameSeconds_;
};

}  // namespace eng

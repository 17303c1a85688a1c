/*
 * Turns queued taps, holds, drags and key presses into the same pointer and key events that Input
 * takes from outside. The public calls only append an Action. Input::readInput then calls
 * feedFrame once a frame, which feeds the step of the front action that its frame counter names
 * and drops the action after its last step. Actions therefore never overlap, and length() must
 * agree with the steps feedFrame plays.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace eng {

namespace {
Vec2 wholePixels(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

// The i-th of n partial sums of a move by d: whole pixels until the last, which is d itself,
// so the moves add up to d without rounding loss.
double partial(double d, int i, int n) { return i >= n ? d : std::floor(d * i / n); }
}  // namespace

void ScriptedInput::tap(Vec2 fraction) { hold(fraction, 0); }

void ScriptedInput::hold(Vec2 fraction, double seconds) { queue(Kind::Hold, fraction, {0, 0}, seconds, {}); }

void ScriptedInput::drag(Vec2 deltaPixels, double seconds) { queue(Kind::Drag, {0, 0}, deltaPixels, seconds, {}); }

void ScriptedInput::key(std::string name) { queue(Kind::Key, {0, 0}, {0, 0}, 0, std::move(name)); }

void ScriptedInput::queue(Kind kind, Vec2 fraction, Vec2 delta, double seconds, std::string key) {
    Action a;
    a.kind = kind;
    a.fraction = fraction;
    a.delta = delta;
    a.seconds = seconds;
    a.key = std::move(key);
    actions_.push_back(std::move(a));
}

int ScriptedInput::framesFor(double seconds) const {
    if (!(seconds > 0) || !(frameSeconds_ > 0)) return 1;
    // Rounds up, so 0.25 s at 0.1 s a frame is 3 frames. The small subtraction keeps a quotient a
    // hair above 6 from becoming 7.
    return std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-6)));
}

int ScriptedInput::length(const Action& a) const {
    switch (a.kind) {
        case Kind::Key: return 2;
        case Kind::Hold: return framesFor(a.seconds) + 1;
        case Kind::Drag: return framesFor(a.seconds) + 2;
    }
    return 1;
}

int ScriptedInput::framesLeft() const {
    int n = 0;
    for (const Action& a : actions_) n += length(a) - a.frame;
    return n;
}

void ScriptedInput::feedFrame(Input& input) {
    if (actions_.empty()) return;
    Action& a = actions_.front();
    const int last = length(a) - 1;
    const int f = a.frame++;
    if (f == 0) {
        // Worked out on the first step, not when queued, so a drag starts where the action before
        // it left the pointer.
        a.start = a.kind == Kind::Drag ? wholePixels(input.fedPosition()) : wholePixels(input.screen().fromFraction(a.fraction));
    }
    switch (a.kind) {
        case Kind::Key: input.feedKey(a.key, f == 0); break;
        case Kind::Hold:
            if (f == 0) input.feedPointer(PointerAction::Down, a.start);
            if (f == last) input.feedPointer(PointerAction::Up, a.start);
            break;
        case Kind::Drag: {
            const int moves = last - 1;
            if (f == 0) {
                input.feedPointer(PointerAction::Down, a.start);
            } else if (f <= moves) {
                // A drag of 10 pixels in 4 moves has offsets 2, 5, 7 and 10, each counted from the
                // start.
                const Vec2 offset{static_cast<float>(partial(a.delta.x, f, moves)),
                                  static_cast<float>(partial(a.delta.y, f, moves))};
                input.feedPointer(PointerAction::Move, a.start + offset);
            } else {
                input.feedPointer(PointerAction::Up, a.start + a.delta);
            }
            break;
        }
    }
    // Stays last, because a refers to the front element.
    if (f >= last) actions_.pop_front();
}

}  // namespace eng

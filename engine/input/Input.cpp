#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"

namespace eng {

namespace {
// Key names compare without regard to case: "n" and "N" are one key.
std::string keyName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool has(const std::vector<std::string>& keys, std::string_view name) {
    return std::find(keys.begin(), keys.end(), keyName(name)) != keys.end();
}
}  // namespace

Input::Input(Engine& engine) : EngineModule(engine), script_(engine.config().frameSeconds) { position_ = screen().size() * 0.5f; }

Screen& Input::screen() const { return engine().module<Screen>(); }

bool Input::keyDown(std::string_view name) const { return has(keysDown_, name); }
bool Input::keyHeld(std::string_view name) const { return has(keysHeld_, name); }
bool Input::keyUp(std::string_view name) const { return has(keysUp_, name); }

void Input::feedPointer(PointerAction action, Vec2 position) {
    if (onPointerFed && !readingInput_) onPointerFed(action, position);
    pointerQueue_.push_back({action, position});
}

void Input::feedKey(std::string_view name, bool down) {
    if (onKeyFed && !readingInput_) onKeyFed(name, down);
    keyQueue_.push_back({keyName(name), down});
}

void Input::readInput() {
    // The script feeds inside the frame; a recording replays it from its own steps.
    readingInput_ = true;
    script_.feedFrame(*this);
    readingInput_ = false;
    takePointerEvents();
    takeKeyEvents();
}

void Input::takePointerEvents() {
    pressed_ = released_ = canceled_ = false;
    pointerDelta_ = {0, 0};
    Vec2 touchDelta{0, 0};

    size_t used = 0;
    for (; used < pointerQueue_.size(); ++used) {
        const PointerEvent& e = pointerQueue_[used];
        const Vec2 move = e.position - position_;
        if (e.action == PointerAction::Down && held_) {
            // A second press without a release: only its movement counts.
        } else if (e.action != PointerAction::Move && !held_ && e.action != PointerAction::Down) {
            // A release without a press: only its movement counts.
        } else if (e.action != PointerAction::Move) {
            position_ = e.position;
            pointerDelta_ += move;
            if (e.action == PointerAction::Down) {
                held_ = pressed_ = true;
            } else {
                touchDelta += move;
                held_ = false;
                released_ = true;
                canceled_ = e.action == PointerAction::Cancel;
            }
            ++used;
            break;  // one change a frame; the rest waits
        }
        position_ = e.position;
        pointerDelta_ += move;
        if (held_) touchDelta += move;
    }
    pointerQueue_.erase(pointerQueue_.begin(), pointerQueue_.begin() + static_cast<std::ptrdiff_t>(used));

    touchActive_ = held_ || released_;
    touch_.position = position_;
    touch_.deltaPosition = pressed_ ? Vec2{0, 0} : touchDelta;
    if (pressed_) touch_.phase = TouchPhase::Began;
    else if (released_) touch_.phase = canceled_ ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (held_) touch_.phase = touchDelta == Vec2{0, 0} ? TouchPhase::Stationary : TouchPhase::Moved;
}

void Input::takeKeyEvents() {
    keysDown_.clear();
    keysUp_.clear();
    // A key changes once a frame, so a press and release fed together show as two frames;
    // the later events of that key wait, the other keys go on.
    std::vector<KeyEvent> waiting;
    for (KeyEvent& e : keyQueue_) {
        const bool changed = has(keysDown_, e.key) || has(keysUp_, e.key);
        const bool queued = std::any_of(waiting.begin(), waiting.end(), [&](const KeyEvent& w) { return w.key == e.key; });
        if (changed || queued) {
            waiting.push_back(std::move(e));
            continue;
        }
        const bool held = has(keysHeld_, e.key);
        if (e.down && !held) {
            keysHeld_.push_back(e.key);
            keysDown_.push_back(e.key);
        } else if (!e.down && held) {
            std::erase(keysHeld_, e.key);
            keysUp_.push_back(e.key);
        }
    }
    keyQueue_ = std::move(waiting);
}

}  // namespace eng

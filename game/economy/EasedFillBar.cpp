/*
 * Keeps the shown fill apart from the requested one: SetNewFill sets the target, fixed steps close
 * the gap, and place turns the shown fill into a width.
 */
#include "game/economy/EasedFillBar.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

EasedFillBar::EasedFillBar() = default;

// Begins at the target, so a fill requested before start appears without easing.
void EasedFillBar::start() {
    _currentFill = desiredFill;
    place();
}

void EasedFillBar::fixedUpdate() { stepFill(static_cast<float>(time().deltaTime)); }

void EasedFillBar::stepFill(float dt) {
    const float gap = desiredFill - _currentFill;
    if (std::abs(gap) > kSettle) {
        float step = gap * lerpSpeed * dt;
        // At speed 1 and 0.02 s steps, a gap of 0.05 would move 0.001 and is raised to 0.002,
        // keeping the gap's sign.
        if (std::abs(step) < kSmallestStep) step = std::copysign(kSmallestStep, gap);
        _currentFill = gap > 0 ? std::min(_currentFill + step, desiredFill) : std::max(_currentFill + step, desiredFill);
    } else {
        _currentFill = desiredFill;
    }
    place();
}

void EasedFillBar::SetNewFill(float fillValue, bool moveInstant) {
    desiredFill = std::clamp(fillValue, 0.0f, 1.0f);
    if (moveInstant) _currentFill = desiredFill;
    place();
}

void EasedFillBar::place() {
    if (!barFill || !barBackground) return;
    const float width = barBackground->sizeDelta.x;
    // A background 200 wide at fill 0.25 gives -150; a full bar gives 0.
    barFill->sizeDelta.x = width * _currentFill - width;
}

bool EasedFillBar::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, desiredFill);
    ENG_STATE(out, _currentFill);
    return true;
}

/*
 * Eases a stored value toward the base's total progress each frame, then draws that one value as
 * both the bar's width and the percentage, so the two move together.
 */
#include "game/base/BaseTotalProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/Base.h"

void BaseTotalProgressBar::update() {
    const Base* base = _targetBase.get();
    if (!base) return;
    // The share of the remaining gap closed this frame. A frame of 0.1 s closes 30 % of it, and
    // the clamp makes one longer than a third of a second land on the target instead of
    // overshooting.
    const float k = std::clamp(kLerpSpeed * static_cast<float>(time().deltaTime), 0.0f, 1.0f);
    _currentDisplayedProgress += (base->TotalBaseProgress() - _currentDisplayedProgress) * k;
    if (eng::RectTransform* bar = _progressBarImage.get())
        bar->setSizeAlong(0, std::clamp(_currentDisplayedProgress, 0.0f, 1.0f) * kBarWidth);
    if (eng::Text* label = _progressLabel.get())
        // A hair over a whole percent from float steps (0.6f is 0.60000002) still reads as that percent.
        label->setText(std::to_string(static_cast<int>(std::ceil(static_cast<double>(_currentDisplayedProgress) * 100 - 1e-3))) +
                       "%");
}

bool BaseTotalProgressBar::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, _currentDisplayedProgress);
    out["barWidth"] = _progressBarImage ? _progressBarImage->size().x : 0.0f;
    out["label"] = _progressLabel ? _progressLabel->text() : std::string{};
    return true;
}

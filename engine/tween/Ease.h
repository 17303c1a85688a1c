#pragma once
// Easing curves: progress 0..1 in, eased progress out; every curve starts at 0 and ends at 1,
// the back curves overshoot in between. OutQuad is the default of the value tweens.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease { Linear, OutQuad, OutSine, InBack, OutBack, InOutBack, OutBounce, InOutBounce };

constexpr Ease kDefaultEase = Ease::OutQuad;

float applyEase(Ease ease, float t);
std::string_view easeName(Ease ease);
// By the name easeName gives ("OutBack"), for authored content.
std::optional<Ease> easeByName(std::string_view name);

}  // namespace eng

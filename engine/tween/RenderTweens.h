#pragma once
// The colour of a renderer's own material (its first slot) as a tween, keyed on the renderer's
// object and dying with the renderer.
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class Renderer;

namespace tween {

// `property` is the shader's colour name ("_Color" is the main colour).
TweenHandle color(Renderer& renderer, const Color& end, double seconds, TweenOptions options = {},
                  std::string property = "_Color");

}  // namespace tween

}  // namespace eng

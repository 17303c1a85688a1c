#pragma once
// The simple shaders the window draws with, chosen by a material's shader name. Each reads the
// material's named values and changes a model part before it is drawn (heights are the model's own):
//   "RevealByHeight" - the part shows up to _BotPos + (_TopPos - _BotPos) * _Cutout, cut off at that
//       height, so a building rises storey by storey; until _IsDone is 1 its walls look unfinished.
//   "Crumble" - with _IsDamaged, a part not marked _KeepWhole sinks, leans and darkens as _Treshold
//       falls toward 0; parts kept whole stay put.
//   "ShieldBand" - the part fades with _Reveal and shows only between _BottomPos and _TopPos.
// Every other shader draws the part as it is.
#include "engine/core/Math.h"

namespace eng {

class Material;
struct ModelPart;

inline constexpr const char* kRevealShader = "RevealByHeight";
inline constexpr const char* kCrumbleShader = "Crumble";
inline constexpr const char* kShieldShader = "ShieldBand";

// The part to draw: `part` itself, `scratch` holding a changed copy, or null when nothing of it
// shows. `color` is the part's drawn colour, changed in place.
const ModelPart* shadePart(const Material* material, const ModelPart& part, ModelPart& scratch, Color& color);

}  // namespace eng

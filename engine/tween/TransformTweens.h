#pragma once
// Tweens of a transform: position (world or local, all axes or one), rotation, scale, and the
// punch and shake that go back to where they started. Each is keyed on the transform's object.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace eng {

enum class Axis { X, Y, Z };

namespace tween {

TweenHandle move(Transform& target, const Vec3& end, double seconds, TweenOptions options = {});
TweenHandle moveLocal(Transform& target, const Vec3& end, double seconds, TweenOptions options = {});
// One coordinate only; the others stay free for other movers.
TweenHandle moveAxis(Transform& target, Axis axis, float end, double seconds, Space space = Space::World,
                     TweenOptions options = {});

// To Euler angles (degrees) the short way round.
TweenHandle rotate(Transform& target, const Vec3& eulerEnd, double seconds, TweenOptions options = {});
TweenHandle rotateLocal(Transform& target, const Vec3& eulerEnd, double seconds, TweenOptions options = {});
// By local Euler angles the whole way round, so a turn of 360 is a full turn.
TweenHandle rotateBy(Transform& target, const Vec3& eulerDelta, double seconds, TweenOptions options = {});

TweenHandle scale(Transform& target, const Vec3& end, double seconds, TweenOptions options = {});
TweenHandle scale(Transform& target, float uniformEnd, double seconds, TweenOptions options = {});
TweenHandle scaleAxis(Transform& target, Axis axis, float end, double seconds, TweenOptions options = {});

// The local scale swings out by `punch` and back, `vibrato` times, with the swings past the start
// scaled by `elasticity` (0: never past it, 1: as far past as out), dying away to exactly the start.
TweenHandle punchScale(Transform& target, const Vec3& punch, double seconds, int vibrato = 10, float elasticity = 1,
                       TweenOptions options = {});
// Local position (units) or local rotation (degrees) jolted `vibrato` times in random directions of
// dying strength (presentation randomness), back to exactly the start.
TweenHandle shakePosition(Transform& target, double seconds, float strength = 1, int vibrato = 10, TweenOptions options = {});
TweenHandle shakeRotation(Transform& target, double seconds, float strength = 90, int vibrato = 10, TweenOptions options = {});
// Local scale jolted the same way, back to exactly the start; `randomness` (0 to 180 degrees) is how
// far a jolt may stray from swinging straight back against the one before.
TweenHandle shakeScale(Transform& target, double seconds, float strength = 1, int vibrato = 10, float randomness = 90,
                       TweenOptions options = {});

}  // namespace tween

}  // namespace eng

/*
 * Builds tweens that move, turn and scale a Transform and hands them to the engine's TweenRunner.
 * The plain movers wrap a getter and a setter in the generic value tween, which reads its start
 * when it begins and then writes a blend of start and end. Punch and shake have no end value to
 * blend towards, so they are Tween subclasses that remember the starting state and write it plus a
 * fading offset. Closures and subclasses hold the Transform by reference, relying on the runner to
 * leave a tween alone once its target object is gone.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/ValueTween.h"

namespace eng::tween {

namespace {

constexpr const char* kAxisNames[] = {"X", "Y", "Z"};

// Relies on Axis counting X, Y, Z from 0, since the result indexes both kAxisNames and the
// components of a Vec3.
int index(Axis axis) { return static_cast<int>(axis); }

// `get` and `set` are plain function pointers, so callers can pass only lambdas that capture
// nothing; the Transform is captured here instead.
TweenHandle vec3(Transform& t, const char* kind, Vec3 (*get)(const Transform&), void (*set)(Transform&, const Vec3&),
                 const Vec3& end, double seconds, TweenOptions options) {
    return value<Vec3>(
        t.object(), kind, [&t, get] { return get(t); }, [&t, set](const Vec3& v) { set(t, v); }, end, seconds,
        std::move(options));
}

// The Euler end becomes a quaternion once, here, and the blend is a slerp along the shorter arc.
// An end 360 degrees away from the start is the same orientation, so it shows no turn.
TweenHandle quat(Transform& t, const char* kind, bool local, const Vec3& eulerEnd, double seconds, TweenOptions options) {
    auto get = [&t, local] { return local ? t.localRotation() : t.rotation(); };
    auto set = [&t, local](const Quat& q) { local ? t.setLocalRotation(q) : t.setRotation(q); };
    return value<Quat>(t.object(), kind, get, set, math::fromEuler(eulerEnd), seconds, std::move(options));
}

// Out and back `vibrato` times over t in [0, 1], dying away linearly to exactly 0.
float punchWave(float t, int vibrato, float elasticity) {
    // Above 0 the sine is the swing out, below 0 the swing past the start. With vibrato 1 and
    // elasticity 0.5, t = 0.25 gives 0.75 * 1 = 0.75 and t = 0.75 gives 0.25 * -0.5 = -0.125.
    const float s = std::sin(2 * math::kPi * static_cast<float>(vibrato) * t);
    return (1 - t) * (s >= 0 ? s : s * elasticity);
}

// Each step is computed from start_, not from the current scale, so errors don't add up, but
// whatever else writes the local scale meanwhile is overwritten. The `relative` option changes
// nothing here.
class PunchScaleTween : public Tween {
public:
    PunchScaleTween(Transform& t, const Vec3& punch, double seconds, int vibrato, float elasticity, TweenOptions options)
        : Tween(t.object(), "punchScale", seconds, std::move(options)),
          t_(t),
          punch_(punch),
          vibrato_(std::max(1, vibrato)),
          elasticity_(math::clamp01(elasticity)) {}

protected:
    Ease defaultEase() const override { return Ease::Linear; }
    // Runs once per tween, not per loop, so later loops swing around this same scale.
    void begin() override { start_ = t_.localScale(); }
    void apply(float eased) override { t_.setLocalScale(start_ + punch_ * punchWave(eased, vibrato_, elasticity_)); }
    // The wave is 0 at both ends of a loop, so either end means the start scale. A kill without
    // completing skips this and leaves the scale mid-swing.
    void settle(bool) override { t_.setLocalScale(start_); }
    void describe(Json& args) const override {
        args["end"] = recordValue(punch_);
        args["vibrato"] = vibrato_;
        args["elasticity"] = recordValue(elasticity_);
    }

private:
    Transform& t_;
    Vec3 punch_;
    int vibrato_;
    float elasticity_;
    Vec3 start_{1, 1, 1};
};

enum class Shaken { Position, Rotation, Scale };

const char* shakeName(Shaken what) {
    switch (what) {
        case Shaken::Position: return "shakePosition";
        case Shaken::Rotation: return "shakeRotation";
        case Shaken::Scale: return "shakeScale";
    }
    return "shake";
}

// Jolts to random offsets of dying strength, drawn when it begins, joined by straight lines. With
// less than full randomness each jolt mostly swings back against the one before, so it reads as a
// wobble rather than a drift.
class ShakeTween : public Tween {
public:
    // `randomness` comes in degrees and is kept as a fraction: 90 becomes 0.5, and 180 or more
    // becomes 1. A vibrato below 1 still gives one jolt.
    ShakeTween(Transform& t, Shaken what, double seconds, float strength, int vibrato, float randomness, TweenOptions options)
        : Tween(t.object(), shakeName(what), seconds, std::move(options)),
          t_(t),
          what_(what),
          strength_(strength),
          vibrato_(std::max(1, vibrato)),
          randomness_(std::clamp(randomness, 0.0f, 180.0f) / 180.0f) {}

protected:
    Ease defaultEase() const override { return Ease::Linear; }
    // Draws the whole path up front, so further loops replay the same jolts, a yoyo backwards
    // every other time. points_ ends up with vibrato_ + 2 entries: zero, the jolts, zero.
    void begin() override {
        startPosition_ = t_.localPosition();
        startRotation_ = t_.localRotation();
        startScale_ = t_.localScale();
        Rng& rng = t_.object().engine().presentationRng();
        points_.assign(1, Vec3(0));
        Vec3 last(1, 1, 1);
        for (int k = 0; k < vibrato_; ++k) {
            const Vec3 random(rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f));
            // Randomness 0 gives the exact opposite of the last jolt, 1 gives the random vector
            // alone, and 0.5 lies halfway between them.
            Vec3 d = tweening::mix(-last, random, randomness_);
            const float len = glm::length(d);
            // The two vectors can nearly cancel out, and dividing by a length near 0 would give no
            // usable direction, so the X axis stands in.
            d = len > 1e-3f ? d / len : Vec3(1, 0, 0);
            last = d;
            // Strength falls in equal steps: with strength 1 and vibrato 4 the jolts reach 1,
            // 0.75, 0.5 and 0.25.
            points_.push_back(d * strength_ * static_cast<float>(vibrato_ - k) / static_cast<float>(vibrato_));
        }
        points_.push_back(Vec3(0));
    }
    void apply(float eased) override {
        const float segments = static_cast<float>(points_.size() - 1);
        // An overshooting ease can leave the range 0 to 1, and a negative x must not reach the
        // cast to size_t.
        const float x = std::clamp(eased, 0.0f, 1.0f) * segments;
        // The cap keeps i + 1 inside points_ when eased is 1. With vibrato 4 there are 5 segments:
        // eased 0.5 gives x = 2.5 and i = 2, halfway from the second jolt to the third.
        const size_t i = std::min(static_cast<size_t>(x), points_.size() - 2);
        place(tweening::mix(points_[i], points_[i + 1], x - static_cast<float>(i)));
    }
    void settle(bool) override { place(Vec3(0)); }
    void describe(Json& args) const override {
        args["end"] = recordValue(strength_);
        args["vibrato"] = vibrato_;
    }

private:
    // Offsets are added to the state saved in begin(), so a zero offset restores it. The rotation
    // offset multiplies on the right, which turns it within the frame of the start orientation.
    void place(const Vec3& offset) {
        switch (what_) {
            case Shaken::Position: t_.setLocalPosition(startPosition_ + offset); break;
            case Shaken::Rotation: t_.setLocalRotation(startRotation_ * math::fromEuler(offset)); break;
            case Shaken::Scale: t_.setLocalScale(startScale_ + offset); break;
        }
    }
    Transform& t_;
    Shaken what_;
    float strength_;
    int vibrato_;
    float randomness_;
    Vec3 startPosition_{0};
    Quat startRotation_{1, 0, 0, 0};
    Vec3 startScale_{1, 1, 1};
    std::vector<Vec3> points_;
};

}  // namespace

TweenHandle move(Transform& target, const Vec3& end, double seconds, TweenOptions options) {
    return vec3(
        target, "move", [](const Transform& t) { return t.position(); }, [](Transform& t, const Vec3& v) { t.setPosition(v); },
        end, seconds, std::move(options));
}

TweenHandle moveLocal(Transform& target, const Vec3& end, double seconds, TweenOptions options) {
    return vec3(
        target, "moveLocal", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.setLocalPosition(v); }, end, seconds, std::move(options));
}

TweenHandle moveAxis(Transform& target, Axis axis, float end, double seconds, Space space, TweenOptions options) {
    const int i = index(axis);
    const bool world = space == Space::World;
    auto get = [&target, i, world] { return (world ? target.position() : target.localPosition())[i]; };
    // Rereading the position at every step is what leaves the other two coordinates alone; a
    // position saved at the start would drag them back.
    auto set = [&target, i, world](const float& v) {
        Vec3 p = world ? target.position() : target.localPosition();
        p[i] = v;
        world ? target.setPosition(p) : target.setLocalPosition(p);
    };
    const std::string kind = std::string(world ? "move" : "moveLocal") + kAxisNames[i];
    return value<float>(target.object(), kind, get, set, end, seconds, std::move(options));
}

TweenHandle rotate(Transform& target, const Vec3& eulerEnd, double seconds, TweenOptions options) {
    return quat(target, "rotate", false, eulerEnd, seconds, std::move(options));
}

TweenHandle rotateLocal(Transform& target, const Vec3& eulerEnd, double seconds, TweenOptions options) {
    return quat(target, "rotateLocal", true, eulerEnd, seconds, std::move(options));
}

TweenHandle rotateBy(Transform& target, const Vec3& eulerDelta, double seconds, TweenOptions options) {
    // Forced on, whatever the caller passed: the end becomes the start angles plus eulerDelta,
    // blended as plain numbers. From 30 by 360 runs from 30 to 390, where a quaternion blend would
    // stand still.
    options.relative = true;
    return vec3(
        target, "rotateBy", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vec3& v) { t.setLocalEulerAngles(v); }, eulerDelta, seconds, std::move(options));
}

TweenHandle scale(Transform& target, const Vec3& end, double seconds, TweenOptions options) {
    return vec3(
        target, "scale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.setLocalScale(v); }, end, seconds, std::move(options));
}

TweenHandle scale(Transform& target, float uniformEnd, double seconds, TweenOptions options) {
    return scale(target, Vec3(uniformEnd), seconds, std::move(options));
}

TweenHandle scaleAxis(Transform& target, Axis axis, float end, double seconds, TweenOptions options) {
    const int i = index(axis);
    auto get = [&target, i] { return target.localScale()[i]; };
    auto set = [&target, i](const float& v) {
        // Reads, changes one component and writes back, as in moveAxis, so tweens on different
        // axes can overlap.
        Vec3 s = target.localScale();
        s[i] = v;
        target.setLocalScale(s);
    };
    return value<float>(target.object(), std::string("scale") + kAxisNames[i], get, set, end, seconds, std::move(options));
}

TweenHandle punchScale(Transform& target, const Vec3& punch, double seconds, int vibrato, float elasticity,
                       TweenOptions options) {
    return start(std::make_unique<PunchScaleTween>(target, punch, seconds, vibrato, elasticity, std::move(options)));
}

TweenHandle shakePosition(Transform& target, double seconds, float strength, int vibrato, TweenOptions options) {
    // 180 makes the direction of each jolt fully random, with no pull back against the one before.
    return start(std::make_unique<ShakeTween>(target, Shaken::Position, seconds, strength, vibrato, 180.0f, std::move(options)));
}

TweenHandle shakeRotation(Transform& target, double seconds, float strength, int vibrato, TweenOptions options) {
    return start(std::make_unique<ShakeTween>(target, Shaken::Rotation, seconds, strength, vibrato, 180.0f, std::move(options)));
}

TweenHandle shakeScale(Transform& target, double seconds, float strength, int vibrato, float randomness, TweenOptions options) {
    return start(std::make_unique<ShakeTween>(target, Shaken::Scale, seconds, strength, vibrato, randomness, std::move(options)));
}

}  // namespace eng::tween

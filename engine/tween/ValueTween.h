#pragma once
// The generic tween: any float, Vec2, Vec3, Vec4, Color or Quat reached through a getter and a
// setter, keyed on a target object (kill by target, dies with it). The typed tweens (transform,
// UI, audio) are thin makers of these.
//
//     tween::value<float>(source.object(), "volume", [&] { return source.volume; },
//                         [&](const float& v) { source.volume = v; }, 0.1f, 1.0);
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/present/RecordValues.h"
#include "engine/tween/Tween.h"

namespace eng {

namespace tweening {
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 mix(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
inline Vec3 mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Vec4 mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }
inline Color mix(const Color& a, const Color& b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
inline Quat mix(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }  // the short way

// The end of a relative tween.
template <class T>
T offset(const T& start, const T& by) {
    return start + by;
}
inline Color offset(const Color& s, const Color& by) { return {s.r + by.r, s.g + by.g, s.b + by.b, s.a + by.a}; }
inline Quat offset(const Quat& s, const Quat& by) { return glm::normalize(by * s); }
}  // namespace tweening

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(SceneObject& target, std::string kind, Getter get, Setter set, T end, double duration, TweenOptions options)
        : Tween(target, std::move(kind), duration, std::move(options)),
          get_(std::move(get)),
          set_(std::move(set)),
          end_(end),
          to_(end) {}

protected:
    void begin() override {
        start_ = get_();
        to_ = options().relative ? tweening::offset(start_, end_) : end_;
    }
    void apply(float eased) override { set_(tweening::mix(start_, to_, eased)); }
    void settle(bool atEnd) override { set_(atEnd ? to_ : start_); }
    void describe(Json& args) const override { args["end"] = recordValue(end_); }

private:
    Getter get_;
    Setter set_;
    T end_;  // as given (an offset when relative)
    T start_{};
    T to_;
};

namespace tween {

template <class T>
TweenHandle value(SceneObject& target, std::string kind, std::type_identity_t<std::function<T()>> get,
                  std::type_identity_t<std::function<void(const T&)>> set, T end, double seconds, TweenOptions options = {}) {
    return start(std::make_unique<ValueTween<T>>(target, std::move(kind), std::move(get), std::move(set), end, seconds,
                                                 std::move(options)));
}

// Keyed on the component's object, and dies with the component too.
template <class T>
TweenHandle value(Component& target, std::string kind, std::type_identity_t<std::function<T()>> get,
                  std::type_identity_t<std::function<void(const T&)>> set, T end, double seconds, TweenOptions options = {}) {
    auto t = std::make_unique<ValueTween<T>>(target.object(), std::move(kind), std::move(get), std::move(set), end, seconds,
                                             std::move(options));
    t->guardWith(target);
    return start(std::move(t));
}

}  // namespace tween

}  // namespace eng

#pragma once
// A coin burst: coins (or bricks) spring from a point of the screen and fly into a counter. The
// amount was credited before the burst starts; the burst only moves the counter's display, coin by
// coin, up to it, and the display gets the rest at the end whatever arrived, so nothing is lost to
// rounding or to coins cut short. Bursts of one source overlap freely, each with its own clock.
//
// Order of one burst: emit the coins at once, let them spread for 0.5 s, then each frame move every
// coin toward the counter (each covers its distance in pTime), and hand out a coin's share the frame
// after it got there, with a medium tap on every second coin; after about a second of frames the
// burst ends. Positions are screen pixels; the coins' particle system simulates in that space.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class ParticleSystem;
class RectTransform;
}  // namespace eng

class ParticleControlScript : public eng::Component {
    ENG_COMPONENT(ParticleControlScript)
public:
    float particleSpeed = 3000;
    float speedIncrement = 0;
    int coinsCount = 30;  // the meter and the jackpot set it before a burst
    float speed = 0;
    float timer = 0;     // the clock of the latest burst
    float pTime = 0.4f;  // seconds a coin takes to reach the counter
    eng::Ref<eng::ParticleSystem> ps;

    void PlayControlledParticles(eng::Vec3 pos, eng::RectTransform* targetUI, float value, bool isDaily, bool isBrick);

    int running() const { return running_; }
    bool writeState(nlohmann::ordered_json& out) const override;

private:
    eng::Routine Burst(eng::Vec3 pos, eng::Ref<eng::RectTransform> target, float value, bool isBrick);
    void deliver(int amount, bool isBrick);

    int running_ = 0;
    bool isShaking = false;
    float lastValue_ = 0;  // the amount of the latest burst
    int lastShown_ = 0;    // how much of it the display has got so far
};

/*
 * PlayControlledParticles starts Burst as a routine, and Burst does the rest: it emits into the
 * particle system ps, moves its own stretch of the particle list by hand and passes whole units to
 * deliver, which feeds the IngameUI counter. Start points and arrival flags are locals of each
 * burst, while running_, timer, lastValue_ and lastShown_ are shared by bursts that overlap.
 * running_ tells the last burst to end that it must stop the system.
 */
#include "game/run/ParticleControlScript.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/run/IngameUI.h"
#include "game/run/VibrationManager.h"

namespace {
constexpr double kSpreadSeconds = 0.5;
// A coin within its last step is put exactly on the target, so this margin needs to absorb no more
// than rounding.
constexpr float kArrivedWithin = 0.05f;
constexpr float kBurstSteps = 0.5f;  // half frame times summed: about a second of frames

// With no target left the coins head for the fallback, which Burst sets to the point they sprang
// from.
eng::Vec3 screenPoint(const eng::Ref<eng::RectTransform>& target, eng::Vec3 fallback) {
    if (!target) return fallback;
    const eng::Vec2 c = target->screenRect().center();
    return {c.x, c.y, 0};
}

// The share of `value` that the first `coins` of `total` coins stand for, in whole units.
int shareOf(float value, int coins, int total) {
    // Callers hand out differences of this running share, so rounding never adds up: 100 over 30
    // coins gives 3, 6, 10 after one, two and three coins, paid as 3, 3 and 4.
    return static_cast<int>(std::floor(static_cast<double>(value) * coins / total));
}
}  // namespace

void ParticleControlScript::PlayControlledParticles(eng::Vec3 pos, eng::RectTransform* targetUI, float value, bool /*isDaily*/,
                                                    bool isBrick) {
    speed = particleSpeed * static_cast<float>(engine().module<eng::Screen>().width()) / 1080.0f;
    // The negated test also catches NaN, which fails every comparison.
    if (!(value > 0)) value = 0;  // a bad amount still shows its coins, worth nothing
    startRoutine(Burst(pos, eng::Ref<eng::RectTransform>(targetUI), value, isBrick));
}

eng::Routine ParticleControlScript::Burst(eng::Vec3 pos, eng::Ref<eng::RectTransform> target, float value, bool isBrick) {
    // At least one coin, because shareOf divides by this count.
    const int coins = std::max(1, coinsCount);
    ++running_;
    lastValue_ = value;
    lastShown_ = 0;
    int shown = 0;
    size_t first = 0;
    if (eng::ParticleSystem* p = ps.get()) {
        p->transform().setPosition(pos);
        // The index of this burst's first coin; those before it were alive before the emit.
        first = p->particleCount();
        p->emit(coins);
        p->play();
    }
    co_await eng::waitSeconds(kSpreadSeconds);

    std::vector<eng::Vec3> from(static_cast<size_t>(coins));
    std::vector<bool> live(static_cast<size_t>(coins), false), arrived(static_cast<size_t>(coins), false);
    if (eng::ParticleSystem* p = ps.get()) {
        std::vector<eng::Particle> parts = p->particles();
        // If fewer particles exist than were asked for, the missing ones stay not live, and the
        // final deliver pays their share.
        for (size_t i = 0; i < from.size() && first + i < parts.size(); ++i) {
            eng::Particle& c = parts[first + i];
            c.velocity = {0, 0, 0};  // from here on the burst moves them
            from[i] = c.position;
            live[i] = true;
        }
        p->setParticles(std::move(parts));
    }
    int credited = 0;
    float clock = 0;
    const bool anyLive = std::find(live.begin(), live.end(), true) != live.end();
    while (anyLive && ps) {
        eng::ParticleSystem& p = *ps;
        // Read anew every frame, so the coins follow a counter that moves.
        const eng::Vec3 to = screenPoint(target, pos);
        const float dt = static_cast<float>(time().deltaTime);
        std::vector<eng::Particle> parts = p.particles();
        for (size_t i = 0; i < from.size(); ++i) {
            if (!live[i] || first + i >= parts.size()) continue;
            eng::Particle& c = parts[first + i];
            const bool wasThere = glm::distance(c.position, to) < kArrivedWithin;
            // The full distance over pTime: 800 pixels in 0.4 s at a dt of 0.02 is a step of 40
            // pixels.
            const float stepLength = glm::distance(from[i], to) / std::max(pTime, 1e-3f) * dt;
            const eng::Vec3 gap = to - c.position;
            const float left = glm::length(gap);
            // A coin already on the target takes the first case, so the division by left never
            // meets zero.
            c.position = left <= stepLength ? to : c.position + gap / left * stepLength;
            if (!wasThere) continue;
            c.color.a = 0;
            // An arrived coin stays in the list, invisible, and passes the distance test again
            // each frame; the flag pays it once.
            if (arrived[i]) continue;
            arrived[i] = true;
            ++credited;
            const int now = shareOf(value, credited, coins);
            deliver(now - shown, isBrick);
            shown = now;
            if (credited % 2 == 0)
                if (VibrationManager* vM = VibrationManager::instance.get()) vM->ShopVibrate();
            isShaking = !isShaking;
        }
        p.setParticles(std::move(parts));
        clock += dt * 0.5f;
        timer = clock;
        if (clock > kBurstSteps) break;
        co_await eng::waitFrame();
    }
    // Whatever did not arrive still shows: the amount was credited before the burst began.
    deliver(static_cast<int>(std::floor(value)) - shown, isBrick);
    --running_;
    timer = 0;
    // An earlier stop would cut off coins of bursts still running.
    if (running_ == 0)
        if (eng::ParticleSystem* p = ps.get()) p->stop(true);
}

void ParticleControlScript::deliver(int amount, bool isBrick) {
    if (amount <= 0) return;
    // Counted before the UI check, so the shown total is right even without a counter.
    lastShown_ += amount;
    IngameUI* UI = IngameUI::Instance.get();
    if (!UI) return;
    if (isBrick) UI->AddBrick(amount);
    else UI->AddCashParticle(static_cast<float>(amount));
}

bool ParticleControlScript::writeState(nlohmann::ordered_json& out) const {
    out["running"] = running_;
    ENG_STATE(out, coinsCount);
    out["credited"] = lastValue_;
    out["shown"] = lastShown_;
    return true;
}

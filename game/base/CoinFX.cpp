/*
 * Flies coin images across the screen to a counter. SpawnCoins works out the start and end points,
 * creates the coins and hands each its values through Build. From then on a coin moves itself: an
 * optional drift under gravity, then a straight half-second flight, after which it destroys its
 * own object.
 */
#include "game/base/CoinFX.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Rng.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/input/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

eng::Ref<CoinSpawner> CoinSpawner::Instance;

namespace {
constexpr float kCoinSize = 64;
constexpr float kGravity = 5.5f;
}  // namespace

void CoinFX::Build(eng::Vec2 start, eng::Vec2 to, int carries, bool spread, bool gravity) {
    target = to;
    amount = carries;
    useGravity = gravity;
    eng::Rng& rng = engine().presentationRng();
    const float s = spread ? 2.0f : 1.0f;
    velocity = eng::Vec2(rng.range(-s, s), rng.range(-s, s)) * 2.0f;
    delay = rng.range(0.5f, 1.5f);
    // A zero delay sends the first update straight into the flight. The random values are drawn
    // either way, so the generator advances by the same three draws with or without gravity.
    if (!gravity) {
        delay = 0;
        velocity = {0, 0};
    }
    if (auto* r = object().getComponent<eng::RectTransform>()) r->anchoredPosition = start;
}

void CoinFX::update() {
    auto* r = object().getComponent<eng::RectTransform>();
    if (!r) return;
    const float dt = static_cast<float>(time().deltaTime);
    if (delay > 0) {
        delay -= dt;
        velocity.y -= kGravity * dt;
        r->anchoredPosition += velocity;
        return;
    }
    // The flight starts where the drift ended. That point is kept once, because the line below
    // interpolates from a fixed start and would curve the timing if it restarted from the moving
    // position.
    if (!latchedOnce_) {
        latchedOnce_ = true;
        latched_ = r->anchoredPosition;
    }
    timer_ += 2 * dt;
    const float t = std::min(timer_, 1.0f);
    r->anchoredPosition = latched_ + (target - latched_) * t;
    // Full size up to 0.85 of the flight, then down to nothing at its end: at 0.925 the factor is
    // 0.5 and the coin is 32 wide.
    const float shrink = timer_ < 0.85f ? 1.0f : std::clamp(1 - (timer_ - 0.85f) / 0.15f, 0.0f, 1.0f);
    r->sizeDelta = eng::Vec2(kCoinSize * shrink);
    if (timer_ > 1) engine().destroy(object());
}

void CoinSpawner::onCreate() { eng::claimInstance(Instance, this); }

void CoinSpawner::start() {
    for (eng::Camera* c : engine().findComponents<eng::Camera>())
        if (c->object().compareTag(eng::Camera::kMainTag)) camera_ = &c->object();
}

void CoinSpawner::SpawnCoins(eng::Vec3 WorldPos, int count, int overwriteCount, bool UseWorldPos, bool useGravity) {
    eng::Vec2 start{0, 0};
    if (UseWorldPos) {
        if (!CoinWorldFX.empty()) engine().templates().instantiate(engine(), CoinWorldFX, WorldPos, eng::Quat(1, 0, 0, 0));
        const eng::Camera* cam = camera_ ? camera_->getComponent<eng::Camera>() : nullptr;
        const auto* own = object().getComponent<eng::RectTransform>();
        if (cam && own) {
            const eng::Vec3 p = cam->worldToScreenPoint(WorldPos);
            const eng::Rect screen = own->screenRect();
            // Measured from the centre of the spawner's own rectangle. Without a camera or
            // rectangle the start stays at 0, 0.
            start = eng::Vec2(p.x, p.y) - screen.center();
        }
    }
    eng::Vec2 to{0, 0};
    if (eng::SceneObject* t = CoinUITargetPos.get())
        if (auto* tr = t->getComponent<eng::RectTransform>()) to = tr->anchoredPosition;
    int left = std::max(count, 0);
    const int coins = overwriteCount == -1 ? left : std::max(overwriteCount, 0);
    auto spawn = [&](int carries) {
        eng::SceneObject* o = engine().createObject("CoinFX", &object());
        o->addComponent<eng::RectTransform>()->sizeDelta = eng::Vec2(kCoinSize);
        o->addComponent<eng::Image>(coinSprite);
        o->addComponent<CoinFX>()->Build(start, to, carries, UseWorldPos, useGravity);
    };
    // With a count of 10 and 4 coins, four carry 1 and a fifth carries the other 6. With a count
    // of 2 and 5 coins, the last three carry 0.
    for (int i = 0; i < coins; ++i) {
        const int carries = left > 0 ? 1 : 0;
        left -= carries;
        spawn(carries);
    }
    if (left > 0) spawn(left);
}

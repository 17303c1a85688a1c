#pragma once
// Coins flying to a counter on screen. Only an animation: whatever a coin "carries" is for the
// counter's display; the coins themselves were credited before the flight (a coin that never
// arrives loses nothing).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class CoinFX : public eng::Component {
    ENG_COMPONENT(CoinFX)
public:
    eng::Vec2 target{0, 0};  // the counter, in the spawner's coordinates
    int amount = 0;
    eng::Vec2 velocity{0, 0};
    float delay = 0;
    bool useGravity = true;

    void Build(eng::Vec2 start, eng::Vec2 to, int carries, bool spread, bool gravity);

protected:
    void update() override;

private:
    eng::Vec2 latched_{0, 0};
    bool latchedOnce_ = false;
    float timer_ = 0;
};

class CoinSpawner : public eng::Component {
    ENG_COMPONENT(CoinSpawner)
public:
    static eng::Ref<CoinSpawner> Instance;

    std::string coinSprite = "coin";
    std::string CoinWorldFX;  // a template spawned where world coins start; none: nothing
    eng::Ref<eng::SceneObject> CoinUITargetPos;

    // `overwriteCount` coins (all `count` with -1) fly to the target, each carrying 1 while any of
    // `count` is left and one more coin the rest.
    void SpawnCoins(eng::Vec3 WorldPos, int count, int overwriteCount, bool UseWorldPos, bool useGravity);

protected:
    void onCreate() override;
    void start() override;

private:
    eng::Ref<eng::SceneObject> camera_;
};

#pragma once
// The autopilot: plays the game as a player would, from what the screen shows (ScreenView) and only
// through the scripted input (taps on buttons where they are drawn, drags of touch 0, holds).
// It calls no game operation and reads no game field.
//
// Each frame, before the engine steps, act() looks at the screen unless its last input is still
// being fed, and then, in this order:
//   1. a shown button it wants (declining the trial offer, the loot box, the boss fight offer, the
//      win panel's multiplier when multiplying, next level, revive, skip, replay, the armory when
//      its dot shows and the coin level-ups inside it, start; in the home base the next base, back,
//      and the way back to the levels) is tapped once it has been seen for a reaction time; each
//      button once per scene
//   2. on the run, toward the gate it picks in the nearest row ahead of the swarm: a short drag; a
//      gate behind a drawn blocker is shut, and obstacles in front of a gate cost it missiles
//   3. in the boss stage, toward the drawn target nearest the crosshair: a short drag, or a hold to
//      fire once its aim point is under it; the good strategy aims at the target itself, the random
//      one a little off it and the bad one well off it, each burst at a target nearer than the last
// It owns nothing of the game; its only state is what it remembers of the current scene.
#include <cstdint>
#include <map>
#include <string>

#include "app/autopilot/ScreenView.h"
#include "engine/core/Rng.h"

namespace eng {
class Engine;
}

namespace autopilot {

enum class Strategy { Good, Bad, Random };

struct Options {
    Strategy strategy = Strategy::Good;
    bool revive = true;    // revive by video when the plane is lost (once a scene)
    bool skip = true;      // skip a failed level by video
    bool multiply = true;  // take the win panel's multiplier video
    uint64_t seed = 1;     // the random strategy's own stream, apart from the game's
};

bool parseStrategy(const std::string& text, Strategy& out);
const char* strategyName(Strategy s);

class Autopilot {
public:
    explicit Autopilot(Options options);

    // Looks and queues this frame's input; call once before every engine step.
    void act(eng::Engine& engine);

    const Options& options() const { return options_; }

private:
    bool pressButton(eng::Engine& engine, const ScreenView& view);
    bool steer(eng::Engine& engine, const ScreenView& view);
    bool aim(eng::Engine& engine, const ScreenView& view);
    float gateWorth(const SeenGate& gate, float halfWidth, const ScreenView& view) const;
    void newMiss();
    eng::Vec2 aimMiss(int burstsBefore) const;
    void newScene();

    Options options_;
    Eyes eyes_;
    eng::Rng rng_;
    eng::Rng offerRng_;  // its own, so taking offers leaves the gate choices as they were
    int64_t frame_ = 0;
    int sceneLoads_ = -1;
    int64_t quietUntil_ = 0;                    // no button is pressed before this frame
    std::map<std::string, int64_t> seenSince_;  // button name to the frame it was first seen
    std::map<std::string, bool> pressed_;
    bool takeOffer_ = false;
    float rowDepth_ = 0;  // the gate row it picked for, to keep a random pick through the row
    int rowPick_ = -1;
    std::map<uintptr_t, int> bursts_;  // bursts fired at each drawn target of this scene
    eng::Rng aimRng_;                  // the aim's misses, apart from the random strategy's picks
    eng::Vec2 missDirection_{0, 0};    // which way this burst lands beside its target
};

}  // namespace autopilot

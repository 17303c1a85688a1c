#pragma once
// One level layout: reward thresholds, background, where the plane drops the swarm, and the gate
// groups of the track in order. Authored as JSON under content/run/levels/.
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Math.h"

struct ringvalues {
    enum class ActionKind { add = 0, sub = 1, multiply = 2, divide = 3 };
    enum class Func { Levels = 0, Count = 1, FireRate = 2, FireRange = 3 };
    enum class AddOn { wood = 0, gate = 1 };

    ActionKind Action = ActionKind::add;
    Func variations = Func::Levels;
    int Value = 0;
    float DeciVal = 0;
    float SingleRingPos = 0;
    bool isAddon = false;
    AddOn addOns = AddOn::wood;
    int addonHealth = 3;
};

struct smallObsValues {
    int obsNo = 0;
    int obsCount = 1;
    float obsPos = 0;
    float radius = 1;
    float vertDis = 0;
};

struct ringsaction {
    std::string name = "Rings";
    int spawnDistance = 60;
    int yDistance = 0;
    bool isAnim = false;
    bool isRev = false;
    bool isRotate = false;
    bool upRing = false;
    std::vector<ringvalues> count;
    bool isObs = false;
    smallObsValues smallObs;
    bool isRocket = false;
    float rocketPos = 0;
    bool isDrones = false;
    float dronePos = 0;
    bool isArmed = false;
    bool isMultiplier = false;
    eng::Vec2 MultiplierPos{0, 0};
};

// What a layout's numbers are checked against when it is read: the scene's backgrounds and the
// track's templates. A kind limit left at kAny is not checked.
struct LayoutLimits {
    static constexpr size_t kAny = static_cast<size_t>(-1);
    LayoutLimits(size_t backgrounds) : backgrounds(backgrounds) {}  // NOLINT: a count of backgrounds reads as limits
    size_t backgrounds;
    size_t obstacleKinds = kAny;  // small obstacle templates
    size_t addOnKinds = kAny;     // gate blockers
    size_t gateSlots = kAny;      // gates a group template holds
    bool attack = false;          // an attack layout: no drop group
};

struct levelmanager {
    std::string id;  // the file it came from, for messages
    float minPower = 0;
    float maxPower = 0;
    int bgNo = 0;
    int BombDropNo = 0;
    bool StartRocket = false;
    int startDistance = 100;
    std::vector<ringsaction> rings;

    // Reads one layout, checking its indices and kinds against what the scene has.
    static levelmanager load(const eng::ContentNode& node, const LayoutLimits& limits);
};

// The layouts of missile runs and of attack levels, in the order the level counters index them.
struct LevelLayouts {
    std::vector<levelmanager> levels;
    std::vector<levelmanager> attacklevels;
    // Each pass through the repeated missile-run layouts raises their power targets by this share
    // of their own, up to `repeatTargetMost` times them (0 and 1: the repeat plays as authored).
    float repeatTargetRise = 0;
    float repeatTargetMost = 1;

    static constexpr const char* kIndexFile = "run/levels.json";
    static LevelLayouts load(eng::Content& content, LayoutLimits limits);
};

#pragma once
// `skyswarm-sim play`: the game's own level flow from its first scene, played by the autopilot, one
// row per level played (a replay is a row of its own). The rows are measured from the game's state
// after the fact; the autopilot decides from the screen alone.
//
// Each frame: the autopilot acts, the row in play is closed if a scene load is queued from a level
// scene, the engine steps, and a row opens when a level scene (run level or boss stage) was built.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/autopilot/Autopilot.h"

namespace sim {

class Session;

struct LevelRow {
    int level = 0;       // shown as the player sees it, from 1
    int scene = 0;       // 1 the run level, 2 the boss stage
    std::string layout;  // the run's layout file, or the boss stage's boss
    std::string result;  // "win", "skip" (skipped by video), "fail", "stuck"
    int stars = 0;
    bool revived = false;
    bool reachedEnd = false;  // the swarm reached the end zone (run level)
    int power = 0;            // at the end zone
    int missiles = 0;         // at the end zone
    double minPower = 0, maxPower = 0;
    int coins = 0, bricks = 0;  // earned in this level
    int coinsTotal = 0, bricksTotal = 0;
    int coinsSpent = 0;      // what the item levels held cost in coins, all told
    std::string itemLevels;  // the unlocked items' levels: missiles, planes, guns
    int skinsOwned = 0;      // common and epic skins held
    int skinCoins = 0;       // coins paid for skins so far in this play
    std::string cause;       // why it failed: "plane destroyed", "out of missiles", "too little power"
    int64_t frames = 0;
};

struct PlayOptions {
    int levels = 1;
    autopilot::Options pilot;
    // Benchmarks only: once the swarm falls, missiles are added up to this count (0: as played).
    int forceMissiles = 0;
    // Game seconds a level may take before the run gives up on it as stuck.
    double levelTimeout = 600;
    std::function<void(const LevelRow&, int played)> onRow;  // progress
};

struct PlayMeasure {
    int64_t frames = 0;
    double gameSeconds = 0;  // scaled
    double wallSeconds = 0;
    long peakKb = 0;          // the process's peak resident memory
    std::vector<long> rssKb;  // resident memory after each level
};

struct PlayResult {
    std::vector<LevelRow> rows;
    PlayMeasure measure;
    bool stuck = false;
    std::string error;  // the session could not start
};

// Plays on a session whose first scene is loaded (Session::setUp).
PlayResult playLevels(Session& session, const PlayOptions& options);

// The whole thing for other tools: a session on `dataDir` (empty: a fresh temporary folder) with
// this seed, the first scene loaded, and the levels played.
PlayResult playLevels(const std::string& dataDir, uint64_t seed, const PlayOptions& options, const std::string& contentDir = {});

long residentKb();
long peakResidentKb();

}  // namespace sim

#pragma once
// The tuning asset of the base metagame, read from content/base/MetaConfig.json (defaults of a new
// asset where a value is absent). The opponents are drawn from its names and flags (flags are
// sprite names).
#include <string>
#include <vector>

namespace eng {
class Content;
}

struct MetaConfig {
    static constexpr const char* kFile = "base/MetaConfig.json";

    int BaseUnlockLevel = 7;
    int attackLevelUnlockLevel = 8;
    float attackLevelTimer = 30;
    float baseAttackTimer = 10;
    int repairLevelCount = 4;
    int startbrickReward = 70;
    std::vector<std::string> enemyNames;
    std::vector<std::string> enemyFlags;

    // Throws ContentError for a value out of its range.
    static MetaConfig load(eng::Content& content);
};

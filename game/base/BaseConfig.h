#pragma once
// The tuning of the home base's attack waves, read from content/base/BaseConfig.json (defaults of a
// new asset where a value is absent). The attacker and bomb lists name templates; the scene
// registers them, and the check refuses a name it does not know.
#include <string>
#include <vector>

namespace eng {
class Content;
}

struct BaseConfig {
    static constexpr const char* kFile = "base/BaseConfig.json";

    float upgradeBuildingAmount = 0.1f;
    std::vector<std::string> attackerPrefabs;
    float attackDelay = 0.2f;
    float attackerSpawnRotationMin = -30, attackerSpawnRotationMax = 45;
    float attackerSpawnPositionMin = -2, attackerSpawnPositionMax = 3;
    std::vector<std::string> projectilePrefabs;

    // Throws ContentError for an empty list, a name outside `templates`, or a range upside down.
    static BaseConfig load(eng::Content& content, const std::vector<std::string>& attackers,
                           const std::vector<std::string>& bombs);
};

/*
 * Fills a config that starts with the struct's defaults, checking the values as they are read.
 * Both template lists go through one helper, each against its own set of known names from the
 * caller.
 */
#include "game/base/BaseConfig.h"

#include <algorithm>

#include "engine/content/Content.h"

namespace {

std::vector<std::string> templateList(const eng::ContentNode& n, const char* key, const std::vector<std::string>& known) {
    const eng::ContentNode list = n[key];
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string name = list[i].asString();
        // The failure is raised on the entry itself, so the error concerns that name and not the
        // whole list.
        if (std::find(known.begin(), known.end(), name) == known.end())
            list[i].fail("\"" + name + "\" is no template of the base");
        out.push_back(std::move(name));
    }
    if (out.empty()) list.fail("needs at least one template");
    return out;
}

}  // namespace

BaseConfig BaseConfig::load(eng::Content& content, const std::vector<std::string>& attackers,
                            const std::vector<std::string>& bombs) {
    const eng::ContentNode n = content.load(kFile);
    BaseConfig c;
    c.upgradeBuildingAmount = n.getFloat("upgradeBuildingAmount", c.upgradeBuildingAmount);
    c.attackerPrefabs = templateList(n, "attackerPrefabs", attackers);
    c.projectilePrefabs = templateList(n, "projectilePrefabs", bombs);
    c.attackDelay = n.getFloat("attackDelay", c.attackDelay);
    // The negated comparison also refuses NaN, for which >= is false; zero passes.
    if (!(c.attackDelay >= 0)) n["attackDelay"].fail("cannot be negative");
    c.attackerSpawnRotationMin = n.getFloat("attackerSpawnRotationMin", c.attackerSpawnRotationMin);
    c.attackerSpawnRotationMax = n.getFloat("attackerSpawnRotationMax", c.attackerSpawnRotationMax);
    // Equal ends pass and fix the rotation to one value. The check runs after defaults are
    // applied, so a file that sets only the minimum to 50 fails against the default maximum of 45.
    if (c.attackerSpawnRotationMax < c.attackerSpawnRotationMin) n["attackerSpawnRotationMax"].fail("is below the minimum");
    c.attackerSpawnPositionMin = n.getFloat("attackerSpawnPositionMin", c.attackerSpawnPositionMin);
    c.attackerSpawnPositionMax = n.getFloat("attackerSpawnPositionMax", c.attackerSpawnPositionMax);
    if (c.attackerSpawnPositionMax < c.attackerSpawnPositionMin) n["attackerSpawnPositionMax"].fail("is below the minimum");
    return c;
}

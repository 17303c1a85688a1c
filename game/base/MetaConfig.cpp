/*
 * Reads the metagame's tuning from its content file and checks each value before it is kept. load
 * starts from a default MetaConfig, whose own members serve as the fallbacks for the numbers, and
 * a value that breaks a rule is reported through the node it came from, so the error points at its
 * key.
 */
#include "game/base/MetaConfig.h"

#include "engine/content/Content.h"

namespace {

int levelAt(const eng::ContentNode& n, const char* key, int fallback) {
    const int v = n.getInt(key, fallback);
    if (v < 1) n[key].fail("a level is 1 or more");
    return v;
}

float intervalSeconds(const eng::ContentNode& n, const char* key, float fallback) {
    const float v = n.getFloat(key, fallback);
    // Written as a negation so that NaN, for which every comparison is false, is refused along
    // with 0 and negative values.
    if (!(v > 0)) n[key].fail("an interval is more than 0 seconds");
    return v;
}

// A list the opponents are drawn from: never empty, no blank entry, no entry twice.
std::vector<std::string> drawList(const eng::ContentNode& n, const char* key) {
    const eng::ContentNode list = n[key];
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string v = list[i].asString();
        if (v.empty()) list[i].fail("cannot be empty");
        // Compared exactly, so entries that differ only in letter case count as two.
        for (const std::string& seen : out)
            if (seen == v) list[i].fail("\"" + v + "\" is listed twice");
        out.push_back(std::move(v));
    }
    if (out.empty()) list.fail("needs at least one entry");
    return out;
}

}  // namespace

MetaConfig MetaConfig::load(eng::Content& content) {
    const eng::ContentNode n = content.load(kFile);
    MetaConfig c;
    c.BaseUnlockLevel = levelAt(n, "BaseUnlockLevel", c.BaseUnlockLevel);
    c.attackLevelUnlockLevel = levelAt(n, "attackLevelUnlockLevel", c.attackLevelUnlockLevel);
    c.attackLevelTimer = intervalSeconds(n, "attackLevelTimer", c.attackLevelTimer);
    c.baseAttackTimer = intervalSeconds(n, "baseAttackTimer", c.baseAttackTimer);
    c.repairLevelCount = n.getInt("repairLevelCount", c.repairLevelCount);
    if (c.repairLevelCount < 0) n["repairLevelCount"].fail("cannot be negative");
    c.startbrickReward = n.getInt("startbrickReward", c.startbrickReward);
    if (c.startbrickReward < 0) n["startbrickReward"].fail("cannot be negative");
    // Unlike the numbers, the lists have no fallback, so the file has to supply both.
    c.enemyNames = drawList(n, "enemyNames");
    c.enemyFlags = drawList(n, "enemyFlags");
    return c;
}

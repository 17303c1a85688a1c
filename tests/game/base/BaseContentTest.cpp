/*
 * Loads the shipped opponent, base and wave-tuning content, checks its sizes, then proves that the
 * loaders reject damaged copies of it. Each test first loads the files as they are, so a refusal
 * later on comes from the one value a table row changes. The rows go through a shared helper that
 * edits the JSON, puts it back into a world's content and runs the loader on it. The tuning loader
 * also needs the attacker and bomb names from the loaded bases, so the bases come first.
 */
#include <functional>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "game/base/BaseConfig.h"
#include "game/base/MetaConfig.h"
#include "scenes/base/HomeBaseContent.h"
#include "scenes/base/HomeBaseScene.h"

using eng::Json;

namespace {

// Content a builder would index unchecked is refused where it is, by file and JSON path.
void expectRefused(const char* file, const char* what, const std::function<void(Json&)>& breakIt, const char* path,
                   const std::function<void(eng::Content&)>& load) {
    // A new world for each call keeps one row's damage out of the next row's content.
    testing_support::TestWorld w;
    Json j = w.content.load(file).json();
    breakIt(j);
    w.content.replace(file, j);
    try {
        load(w.content);
        // This failure is not fatal, so the remaining rows still run and each accepted breakage is
        // reported by its own label.
        ADD_FAILURE() << what << " was accepted";
    } catch (const eng::ContentError& e) {
        // Comparing the path shows that the intended check fired: a blank fifth name must be
        // refused at /enemyNames/4, not merely somewhere in the file.
        EXPECT_EQ(e.jsonPath(), path) << what << ": " << e.what();
    }
}

// One way to break a file, and where the refusal must point.
struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    // Indexes count from 0. A wrong value is reported at itself, a missing member at the object
    // that should hold it.
    const char* path;
};

}  // namespace

TEST(BaseContent, TheOpponentListsAreShippedAndChecked) {
    testing_support::TestWorld w;
    const MetaConfig c = MetaConfig::load(w.content);
    // Names may be added freely, but the flag count is exact, so a new flag means changing this
    // test too.
    EXPECT_GE(c.enemyNames.size(), 30u);
    EXPECT_EQ(c.enemyFlags.size(), 12u);

    // For a duplicate the later entry is blamed: entry 5 copies entry 0, and the path is
    // /enemyNames/5.
    const Case cases[] = {
        {"no names", [](Json& j) { j["enemyNames"] = Json::array(); }, "/enemyNames"},
        {"a blank name", [](Json& j) { j["enemyNames"][4] = ""; }, "/enemyNames/4"},
        {"a name twice", [](Json& j) { j["enemyNames"][5] = j["enemyNames"][0]; }, "/enemyNames/5"},
        {"no flags", [](Json& j) { j.erase("enemyFlags"); }, "/"},
        {"a flag that is no text", [](Json& j) { j["enemyFlags"][2] = 7; }, "/enemyFlags/2"},
    };
    for (const Case& c : cases)
        expectRefused(MetaConfig::kFile, c.what, c.breakIt, c.path, [](eng::Content& k) { MetaConfig::load(k); });
}

// The bases and the wave's tuning: every list the scene indexes has entries, every segment the
// building it grows from, the waterfall a segment, the templates the tuning names exist.
TEST(BaseContent, TheBasesAndTheWaveTuningAreChecked) {
    testing_support::TestWorld w;
    const scenes::HomeBaseContent c = scenes::HomeBaseContent::load(w.content);
    ASSERT_GE(c.bases.size(), 5u);
    int waterfalls = 0;
    for (const scenes::BaseLook& b : c.bases) {
        EXPECT_GE(b.buildings.size(), 5u) << b.name;
        EXPECT_LE(b.buildings.size(), 8u) << b.name;
        // A negative number means the base has no waterfall; the sum must come to one over all
        // bases.
        waterfalls += b.waterFallNo >= 0 ? 1 : 0;
    }
    EXPECT_EQ(waterfalls, 1);
    EXPECT_EQ(c.shields.size(), 3u);
    EXPECT_GE(c.attackers.size(), 2u);
    EXPECT_GE(c.bombs.size(), 2u);
    EXPECT_NO_THROW(BaseConfig::load(w.content, c.attackerNames(), c.bombNames()));

    // Three shields ship, so appending a copy of the first makes the refused fourth.
    const Case bases[] = {
        {"no base", [](Json& j) { j["bases"] = Json::array(); }, "/bases"},
        {"a base without buildings", [](Json& j) { j["bases"][1]["buildings"] = Json::array(); }, "/bases/1/buildings"},
        {"a segment past the buildings", [](Json& j) { j["bases"][0]["segments"][2]["partNo"] = 6; },
         "/bases/0/segments/2/partNo"},
        {"a segment without its building", [](Json& j) { j["bases"][0]["segments"][0].erase("partNo"); }, "/bases/0/segments/0"},
        {"a waterfall on no segment", [](Json& j) { j["bases"][1]["waterFall"] = 6; }, "/bases/1/waterFall"},
        {"no ground point", [](Json& j) { j["emptyAttackPoints"] = Json::array(); }, "/emptyAttackPoints"},
        {"no attacker", [](Json& j) { j["attackers"] = Json::array(); }, "/attackers"},
        {"no bomb", [](Json& j) { j["bombs"] = Json::array(); }, "/bombs"},
        {"four shields", [](Json& j) { j["shields"].push_back(j["shields"][0]); }, "/shields"},
        {"a drop after the flight", [](Json& j) { j["attackers"][0]["dropBombAt"] = 9; }, "/attackers/0/dropBombAt"},
        {"a first building for free", [](Json& j) { j["playerBase"]["prevBaseHealthpref"] = 0; },
         "/playerBase/prevBaseHealthpref"},
        {"an unknown roof", [](Json& j) { j["bases"][2]["buildings"][0]["roof"] = "onion"; }, "/bases/2/buildings/0/roof"},
    };
    for (const Case& k : bases)
        expectRefused(scenes::kBasesFile, k.what, k.breakIt, k.path, [](eng::Content& n) { scenes::HomeBaseContent::load(n); });
    const Case tuning[] = {
        {"no attacker template", [](Json& j) { j["attackerPrefabs"] = Json::array(); }, "/attackerPrefabs"},
        {"an unknown bomb", [](Json& j) { j["projectilePrefabs"][1] = "anvil"; }, "/projectilePrefabs/1"},
        {"heights upside down", [](Json& j) { j["attackerSpawnPositionMax"] = -5; }, "/attackerSpawnPositionMax"},
        {"a negative delay", [](Json& j) { j["attackDelay"] = -1; }, "/attackDelay"},
    };
    // The names come from the undamaged bases loaded above, so "anvil" is refused because no
    // shipped bomb has that name.
    for (const Case& k : tuning)
        expectRefused(BaseConfig::kFile, k.what, k.breakIt, k.path,
                      [&](eng::Content& n) { BaseConfig::load(n, c.attackerNames(), c.bombNames()); });
}

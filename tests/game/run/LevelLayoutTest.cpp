/*
 * Checks how level layouts are read from content and which one a level scene then picks. The first
 * tests pass shipped and hand-written JSON through the loaders and look at the parsed fields or
 * the error text. The later ones play whole scenes through LevelSequence, whose prefs and content
 * outlive each scene load. A level picks its layout from the stored counters, and SaveParts()
 * moves them on, so the order of play() and SaveParts() calls decides what the next level gets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/store/Files.h"
#include "game/SceneIndex.h"
#include "game/run/RocketAbs.h"
#include "game/run/levelmanager.h"
#include "game/run/ringmanager.h"
#include "scenes/RunLevelScene.h"

namespace {

// Builds a new Content on each call, so a replace() made by one test or case does not reach the
// next.
eng::Content shipped() { return eng::Content(eng::Folders::findContentFolder("", "")); }

TEST(LevelLayouts, TheShippedLayoutsLoad) {
    eng::Content content = shipped();
    const LevelLayouts layouts = LevelLayouts::load(content, LayoutLimits(3));
    EXPECT_GT(layouts.levels.size(), 16u);  // the repeat cycle restarts at index 16
    EXPECT_FALSE(layouts.attacklevels.empty());
    for (const levelmanager& l : layouts.levels) {
        EXPECT_LT(l.bgNo, 3) << l.id;
        // BombDropNo counts ring groups from 1, so with one group only 1 is accepted and 2 is
        // refused, as a case below shows. Layouts with StartRocket are exempt and may leave the
        // key out.
        if (!l.StartRocket) {
            EXPECT_GE(l.BombDropNo, 1) << l.id;
            EXPECT_LE(l.BombDropNo, static_cast<int>(l.rings.size())) << l.id;
        }
    }
    const RocketAbs speeds = RocketAbs::load(content.load(RocketAbs::kFile));
    EXPECT_GE(speeds.moveSpeeds.size(), 2u);
}

TEST(LevelLayouts, BadAuthoredValuesAreRejectedWithTheirPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message starts with the JSON path of the offending value, with array positions counted
    // from 0. The cases with StartRocket can omit BombDropNo, so the loader gets as far as the
    // value under test.
    const Case cases[] = {
        {R"({"minPower": 1, "maxPower": 10, "bgNo": 3, "BombDropNo": 1, "rings": [{}]})",
         "at /bgNo: index 3 is outside the 3 entries"},
        {R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 2, "rings": [{}]})",
         "at /BombDropNo: must name one of the 1 gate groups"},
        {R"({"minPower": 1, "maxPower": 0, "bgNo": 0, "StartRocket": true, "rings": []})", "at /maxPower: must be more than 0"},
        {R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "StartRocket": true,
             "rings": [{"count": [{"Action": "power", "variations": "Count", "Value": 1}]}]})",
         "at /rings/0/count/0/Action: \"power\" is not one of add, sub, multiply, divide"},
        {R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "StartRocket": true,
             "rings": [{"count": [{"Action": 2, "variations": 7, "Value": 1}]}]})",
         "at /rings/0/count/0/variations: must be 0 to 3"},
        {R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "StartRocket": true,
             "rings": [{"count": [{"Action": "add", "variations": "Count", "Value": -5}]}]})",
         "at /rings/0/count/0/Value: must be 0 or more"},
    };
    for (const Case& c : cases) {
        eng::Content content = shipped();
        content.replace("run/levels/bad.json", eng::Json::parse(c.json));
        try {
            levelmanager::load(content.load("run/levels/bad.json"), 3);
            // A non-fatal failure, so the remaining cases still run when one bad layout is
            // accepted.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const eng::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelLayouts, GatesReadNamesOrNumbersAndDefaults) {
    eng::Content content = shipped();
    // The first gate gives its enums by name and the second by number: Action 3 is divide and
    // variations 0 is Levels. The keys left out here must come back as defaults: spawnDistance 60,
    // name "Rings", addonHealth 3 and startDistance 100.
    content.replace("run/levels/x.json", eng::Json::parse(R"({"minPower": 1, "maxPower": 10, "bgNo": 1, "BombDropNo": 1,
        "rings": [{"isAnim": true, "count": [{"Action": "multiply", "variations": "Count", "Value": 2, "DeciVal": 0.5},
                                              {"Action": 3, "variations": 0, "Value": 2, "isAddon": true, "addOns": "gate"}]}]})"));
    const levelmanager l = levelmanager::load(content.load("run/levels/x.json"), 3);
    ASSERT_EQ(l.rings.size(), 1u);
    const ringsaction& g = l.rings[0];
    EXPECT_EQ(g.spawnDistance, 60);
    EXPECT_EQ(g.name, "Rings");
    EXPECT_TRUE(g.isAnim);
    ASSERT_EQ(g.count.size(), 2u);
    EXPECT_EQ(g.count[0].Action, ringvalues::ActionKind::multiply);
    EXPECT_FLOAT_EQ(g.count[0].DeciVal, 0.5f);
    EXPECT_EQ(g.count[1].Action, ringvalues::ActionKind::divide);
    EXPECT_EQ(g.count[1].variations, ringvalues::Func::Levels);
    EXPECT_EQ(g.count[1].addOns, ringvalues::AddOn::gate);
    EXPECT_EQ(g.count[1].addonHealth, 3);
    EXPECT_EQ(l.startDistance, 100);
}

// The run level as the game builds it, and an attack level of the shipped attack layouts, over one
// store, so that a test plays them one after the other as the counters choose.
struct LevelSequence : testing_support::TestWorld {
    static constexpr int kAttackIndex = 4;
    LevelSequence() {
        scenes::registerRunLevel(engine);
        const LevelLayouts layouts = LevelLayouts::load(content, 3);
        // The builder runs at each scene load, after the constructor has returned, so it holds its
        // own copy of the layouts.
        engine.scenes().add(kAttackIndex, "AttackLevel", [layouts](eng::Engine& e) {
            auto* rM = e.createObject("ringmanager")->addComponent<ringmanager>();
            rM->isAttackLevel = true;
            rM->attacklevels = layouts.attacklevels;
        });
    }
    // Loads the scene and steps once so the level has chosen its layout. The reference belongs to
    // that scene, so finish with it before the next play().
    ringmanager& play(int scene) {
        engine.scenes().load(scene);
        engine.step();
        return *engine.findComponent<ringmanager>(true);
    }
};

struct Chosen {
    int layout;
    int savedCounter, savedRandom;  // the keys after the level is won
};

// Once the last shipped layout is played the cycle runs 16, 17, ..., the last, 16, ...; a replay
// writes nothing and gets the same layout again.
TEST(LevelLayouts, OnceAllArePlayedTheRunLayoutsRepeatFromSixteen) {
    LevelSequence world;
    const LevelLayouts shippedLayouts = LevelLayouts::load(world.content, 3);
    const int last = static_cast<int>(shippedLayouts.levels.size()) - 1;
    // Guarantees at least three layouts in the repeat (16, 17, 18), so a step forward and the wrap
    // are both seen.
    ASSERT_GT(last, 17);
    world.prefs.setInt("rocketLevelNoPref", last);
    // If the last index were 18, this would be 18, 16, 17, 18, 16: the final first-time layout,
    // one full repeat and its restart.
    std::vector<int> cycle = {last};
    for (int i = 16; i <= last; ++i) cycle.push_back(i);
    cycle.push_back(16);
    int counter = last;
    for (const int layout : cycle) {
        // This level is left without SaveParts(), so the load after it must find the same keys and
        // choose the same layout.
        ringmanager& replayed = world.play(SceneIndex::kLevel.index);
        EXPECT_EQ(replayed.layoutIndex, layout);
        ringmanager& rM = world.play(SceneIndex::kLevel.index);
        ASSERT_EQ(rM.layoutIndex, layout);
        EXPECT_EQ(rM.l.id, shippedLayouts.levels[static_cast<size_t>(layout)].id);
        rM.SaveParts();
        // The counter keeps growing while the layout key wraps. With a last index of 18, winning
        // layout 18 stores 19 and 16, then winning 16 stores 20 and 17.
        EXPECT_EQ(world.prefs.getInt("rocketLevelNoPref", -1), ++counter) << layout;
        EXPECT_EQ(world.prefs.getInt("randomNoPref", -1), layout == last ? 16 : layout + 1) << layout;
    }
}

// On each pass of the repeat the targets rise by the authored share of their own, up to the most:
// 17 layouts repeat the last alone, so every level past the list is one more pass.
TEST(LevelLayouts, EachPassOfTheRepeatRaisesTheTargets) {
    LevelSequence world;
    eng::Json list = eng::Json::array();
    for (int i = 0; i < 17; ++i) list.push_back("run01");  // maxPower 1050, minPower 210
    world.content.replace(
        "run/levels.json",
        {{"levels", list}, {"attacklevels", {"attack01"}}, {"repeatTargetRise", 0.1}, {"repeatTargetMost", 1.3}});
    struct Case {
        int counter;
        float maxPower, minPower;
    };
    // Level 17 is the first time at index 16; then passes 1, 2, 3 (1.3, the most) and 4 (held at 1.3).
    for (const Case c :
         {Case{16, 1050, 210}, Case{17, 1155, 231}, Case{18, 1260, 252}, Case{19, 1365, 273}, Case{20, 1365, 273}}) {
        world.prefs.setInt("rocketLevelNoPref", c.counter);
        ringmanager& rM = world.play(SceneIndex::kLevel.index);
        EXPECT_EQ(rM.layoutIndex, 16) << c.counter;
        // The rise is added to the authored value, not compounded: pass 2 gives 1050 x 1.2 = 1260,
        // whereas raising 1155 by a tenth again would give 1270.5.
        EXPECT_EQ(rM.l.maxPower, c.maxPower) << c.counter;
        EXPECT_EQ(rM.l.minPower, c.minPower) << c.counter;
    }
}

// 6 shipped attack layouts, all played: the cycle runs 0, 1, ..., 5, 0.
TEST(LevelLayouts, OnceAllArePlayedTheAttackLayoutsCycleFromZero) {
    LevelSequence world;
    // One past the last attack index, 5, so every attack layout counts as played.
    world.prefs.setInt("attackLevelPref", 6);
    for (const Chosen c : {Chosen{0, 7, 1}, Chosen{1, 8, 2}, Chosen{2, 9, 3}, Chosen{3, 10, 4}, Chosen{4, 11, 5},
                           Chosen{5, 12, 0}, Chosen{0, 13, 1}}) {
        ringmanager& rM = world.play(LevelSequence::kAttackIndex);
        ASSERT_EQ(rM.layoutIndex, c.layout);
        // File names count from 1, so layout 0 is attack01.json.
        EXPECT_NE(rM.l.id.find("attack0" + std::to_string(c.layout + 1) + ".json"), std::string::npos) << rM.l.id;
        rM.SaveParts();
        EXPECT_EQ(world.prefs.getInt("attackLevelPref", -1), c.savedCounter) << c.layout;
        EXPECT_EQ(world.prefs.getInt("attackrandomNoPref", -1), c.savedRandom) << c.layout;
    }
}

}  // namespace

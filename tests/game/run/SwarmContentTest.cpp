/*
 * Checks the loader of the swarm's content tables from both sides: the shipped file must load with
 * the expected sizes, and copies with one fault each must throw a ContentError. The faulty copies
 * start from the shipped JSON, so a reported path can be put down to the single edit made.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/TestWorld.h"
#include "engine/render/Model.h"
#include "scenes/run/SwarmBuilder.h"

using eng::Json;
using scenes::SwarmContent;

// The shipped file covers the shipped catalogue: six planes, six missile types.
TEST(SwarmContent, TheShippedFileLoads) {
    testing_support::TestWorld w;
    const SwarmContent c = SwarmContent::load(w.content);
    EXPECT_EQ(c.RocketMaxZ.size(), 6u);
    ASSERT_EQ(c.missiles.size(), 6u);
    for (const auto& m : c.missiles) {
        EXPECT_EQ(m.models.size(), 3u) << m.name;
        // One icon more than there are models, so there is still an icon to show past the last
        // stage.
        EXPECT_EQ(m.icons.size(), 4u) << m.name;
    }
    // Seven entries for six missile types: one more follows the last type.
    EXPECT_EQ(c.upgradeValList.size(), 7u);
}

// What the swarm would index unchecked is rejected at load, naming the file and the JSON path.
TEST(SwarmContent, BrokenTablesAreReportedWhereTheyAre) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* path;
    };
    // A list of the wrong length is reported at the list itself, while a bad element is reported
    // with its index. Erasing one entry tests the length; overwriting one in place keeps the
    // length valid, so the check of the element is what has to catch it.
    const Case cases[] = {
        {"a plane short of anchor limits", [](Json& j) { j["RocketMaxZ"].erase(5); }, "/RocketMaxZ"},
        {"a plane short of wing anchors", [](Json& j) { j["leftRocketPosList"].erase(0); }, "/leftRocketPosList"},
        {"an anchor that is not a point",
         [](Json& j) {
             j["rightRocketPosList"][2] = Json::array({1, 2});
         },
         "/rightRocketPosList/2"},
        {"a missile type missing", [](Json& j) { j["missiles"].erase(5); }, "/missiles"},
        {"a stage without a model", [](Json& j) { j["missiles"][1]["models"].erase(2); }, "/missiles/1/models"},
        {"no icon past the last stage", [](Json& j) { j["missiles"][3]["icons"].erase(3); }, "/missiles/3/icons"},
        {"a malformed model", [](Json& j) { j["missiles"][0]["models"][1] = Json::array(); }, "/missiles/0/models/1"},
        {"a model no file defines", [](Json& j) { j["missiles"][2]["models"][0] = "Missile9_9"; }, "/missiles/2/models/0"},
        {"no upgrade entry after the last type", [](Json& j) { j["upgradeValList"].erase(6); }, "/upgradeValList"},
        {"empty inner ring", [](Json& j) { j["MultiplyBombCount"] = 0; }, "/MultiplyBombCount"},
        {"one text colour", [](Json& j) { j["textColors"].erase(1); }, "/textColors"},
        {"a break burst short", [](Json& j) { j["effects"]["break"].erase(1); }, "/effects/break"},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps one edit from carrying over into the next.
        testing_support::TestWorld w;
        Json swarm = w.content.load(scenes::kSwarmFile).json();
        c.breakIt(swarm);
        w.content.replace(scenes::kSwarmFile, swarm);
        try {
            SwarmContent::load(w.content);
            // Reached when load returns without throwing. It records the failure and lets the loop
            // go on to the remaining cases.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.file(), "content/run/swarm.json") << c.what;
            EXPECT_EQ(e.jsonPath(), c.path) << c.what << ": " << e.what();
        }
    }
}

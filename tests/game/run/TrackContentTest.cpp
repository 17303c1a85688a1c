/*
 * Checks that run-level layouts and the run scene are validated as they load. Broken JSON must
 * raise eng::ContentError with a text that names the place and the reason, and the shipped content
 * must pass. Each test starts from its own copy of the shipped content, may swap a file in it with
 * replace, and runs a loader through errorOf, which turns the outcome into a string to compare.
 * The first test uses the whole run-level check, the second calls the layout loader with limits
 * set by hand, and the third also takes limits from the shipped track.
 */
#include <gtest/gtest.h>

#include "engine/store/Files.h"
#include "game/run/levelmanager.h"
#include "scenes/RunLevelScene.h"
#include "scenes/run/TrackBuilder.h"

namespace {

eng::Content shippedContent() { return eng::Content(eng::Folders::findContentFolder("", "")); }

// Turns both outcomes into one string, so a failed comparison prints the real error text. An
// exception of another type is not caught here and fails the test.
std::string errorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(TrackContent, BadLayoutsAndBackgroundsAreRejectedWithFileAndPath) {
    struct Case {
        const char* file;  // the file replaced
        const char* json;
        // A part of the error text, looked up with find, so a case may leave out the file name in
        // front.
        const char* message;
    };
    const char* layout = "run/levels/run01.json";
    const char* scene = "run/scene.json";
    // Gate groups are numbered from 1 in BombDropNo but from 0 in the error paths: with a single
    // group, BombDropNo 0 is refused, while the path to that group reads /rings/0.
    const Case cases[] = {
        {layout, R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 1, "rings": [{"isObs": true,
             "smallObs": {"obsNo": 2}, "count": [{"Action": "add", "variations": "Count", "Value": 1}]}]})",
         "content/run/levels/run01.json at /rings/0/smallObs/obsNo: obstacle kind 2 has no template"},
        {layout, R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 1, "rings": [{"isObs": true,
             "smallObs": {"obsNo": -1}, "count": [{"Action": "add", "variations": "Count", "Value": 1}]}]})",
         "at /rings/0/smallObs/obsNo: obstacle kind -1 has no template"},
        {layout, R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 1, "rings": [{"count": [
             {"Action": "divide", "variations": "Count", "Value": 0}]}]})",
         "at /rings/0/count/0/Value: a divide gate needs a divisor of 1 or more"},
        {layout, R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 1, "rings": [{"count": [
             {"Action": "add", "variations": "Count", "Value": 1}, {"Action": "add", "variations": "Count", "Value": 1},
             {"Action": "add", "variations": "Count", "Value": 1}]}]})",
         "at /rings/0/count: has 3 gates but a group holds at most 2"},
        {layout, R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 0, "rings": [{}]})",
         "at /BombDropNo: must name one of the 1 gate groups"},
        {scene, R"({"backgrounds": [{"name": "day", "sky": [1, 1, 1], "fog": [1, 1, 1], "fogEnd": [1, 1, 1],
             "fogHeight": -40, "fogMaterial": [1, 1, 1]}]})",
         "content/run/scene.json at /backgrounds/0: missing member \"piece\""},
        {scene, R"({"backgrounds": [{"name": "day", "sky": [1, 1, 1], "fog": [1, 1, 1], "fogEnd": [1, 1, 1],
             "piece": "BgCity", "fogMaterial": [1, 1, 1]}]})",
         "at /backgrounds/0: missing member \"fogHeight\""},
        {scene, R"({"backgrounds": [{"name": "day", "sky": [1, 1, 1], "fog": [1, 1, 1], "fogEnd": [1, 1, 1],
             "piece": "BgCity", "fogHeight": -40}]})",
         "at /backgrounds/0: missing member \"fogMaterial\""},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since a file broken by one case would otherwise still be
        // broken in the next and could raise its error first.
        eng::Content content = shippedContent();
        eng::Json json = eng::Json::parse(c.json);
        // Both are char pointers; without the std::string, == would compare addresses instead of
        // text.
        if (std::string(c.file) == scene) {
            // Only the backgrounds are wrong; the rest of the shipped scene stays.
            eng::Json whole = eng::Json::parse(eng::files::readText(content.root() / scene).value());
            whole["backgrounds"] = json["backgrounds"];
            json = whole;
        }
        content.replace(c.file, json);
        const std::string error = errorOf([&] { scenes::checkRunLevelContent(content); });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n got: " << error;
    }
}

TEST(TrackContent, AKindPastTheTrackTemplatesIsRejectedAndAttackLayoutsNeedNoDrop) {
    eng::Content content = shippedContent();
    content.replace("run/levels/x.json", eng::Json::parse(R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "BombDropNo": 1,
        "rings": [{"count": [{"Action": "add", "variations": "Count", "Value": 1, "isAddon": true, "addOns": "gate"}]}]})"));
    // The loader is called directly here, so the limits can be tighter than the shipped track
    // allows.
    LayoutLimits oneBlocker(3);
    // With one template the valid kinds stop at index 0. The loader reads "gate" as kind 1, one
    // past the end.
    oneBlocker.addOnKinds = 1;
    EXPECT_NE(errorOf([&] {
                  levelmanager::load(content.load("run/levels/x.json"), oneBlocker);
              }).find("at /rings/0/count/0/addOns: add-on kind 1 has no template"),
              std::string::npos);
    content.replace("run/levels/a.json", eng::Json::parse(R"({"minPower": 1, "maxPower": 10, "bgNo": 0, "rings": [{}]})"));
    LayoutLimits attack(3);
    // This layout has no BombDropNo at all, and with attack set the loader takes it.
    attack.attack = true;
    EXPECT_EQ(errorOf([&] { levelmanager::load(content.load("run/levels/a.json"), attack); }), "accepted");
}

TEST(TrackContent, EveryShippedLayoutLoadsAgainstTheShippedTrack) {
    eng::Content content = shippedContent();
    EXPECT_EQ(errorOf([&] { scenes::checkRunLevelContent(content); }), "accepted");
    const scenes::TrackContent track = scenes::TrackContent::load(content);
    LayoutLimits limits(3);
    // The limits are the sizes of the template lists, so a template added to the shipped track
    // widens what layouts may name without a change here.
    limits.obstacleKinds = track.obstacles.size();
    limits.addOnKinds = track.addOns.size();
    limits.gateSlots = track.gateSlots.size();
    const LevelLayouts layouts = LevelLayouts::load(content, limits);
    // Lower bounds, so that new shipped layouts do not break the test.
    EXPECT_GE(layouts.levels.size(), 24u);
    EXPECT_GE(layouts.attacklevels.size(), 6u);
    // Every kind of hazard and helper is played somewhere.
    bool addon = false, drones = false, multiplier = false, turning = false, rocket = false, obstacle = false;
    // The flags gather over the levels list alone. A kind that appears just in attack layouts
    // would leave its flag false.
    for (const levelmanager& l : layouts.levels)
        for (const ringsaction& g : l.rings) {
            for (const ringvalues& v : g.count) addon = addon || v.isAddon;
            drones = drones || g.isDrones;
            multiplier = multiplier || g.isMultiplier;
            turning = turning || g.isRotate;
            rocket = rocket || g.isRocket;
            obstacle = obstacle || g.isObs;
        }
    // One expectation for six flags: a failure does not say which kind is missing.
    EXPECT_TRUE(addon && drones && multiplier && turning && rocket && obstacle);
}

}  // namespace
